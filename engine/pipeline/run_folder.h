// The folder of one conversion under the work folder's "qbx_temp_dir/", locked while the
// conversion works, so that conversions sharing a work folder (two program windows, the
// program and a tool) never remove each other's files. Run folders that no running
// conversion holds were left by a crash or kill; the next conversion removes them.
#pragma once

#include <string>

class RunFolder {
 public:
  // base: the work folder's "qbx_temp_dir/" (ends with "/").
  explicit RunFolder(std::string base);
  // Removes the folder with everything in it, then lets go of it.
  virtual ~RunFolder();
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;

  // Makes the base when it is missing, removes the abandoned run folders in it (and
  // nothing else), and makes and locks a new run folder named by the time stamp. False
  // when none could be made.
  bool Claim();
  // True for a name Claim gives a run folder: the time stamp, or it with "-" and the
  // attempt number when two conversions started within one millisecond.
  static bool IsRunFolderName(const std::string& name);
  // The run folder, ending with "/"; empty until claimed.
  const std::string& path() const { return path_; }

 private:
  void RemoveAbandoned(int base_fd) const;
  bool MakeOwn(int base_fd);

  std::string base_;
  std::string path_;
  int lock_fd_ = -1;
};
