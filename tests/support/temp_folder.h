// A fresh folder for one test (or suite) under the temporary folder ($TMPDIR, else
// /tmp), removed with everything in it when the object goes.
#pragma once

#include <string>

class TempFolder {
 public:
  // The folder's name starts with prefix. Throws when no folder can be made.
  explicit TempFolder(const std::string& prefix = "qbx-test");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder, without a final "/".
  const std::string& path() const { return path_; }
  // A path inside the folder: path() + "/" + relative (a folder with a final "/" when
  // relative is empty).
  std::string operator/(const std::string& relative) const { return path_ + "/" + relative; }
  // Writes a file inside the folder (WriteFile) and gives its path.
  std::string Write(const std::string& relative, const std::string& bytes) const;

 private:
  std::string path_;
};
