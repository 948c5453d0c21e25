// A small tmpfs mounted for one test, to see what code does when the disk is full. It is
// mounted in a mount namespace of the test process's own: no other process sees it, and
// it goes with the process however that ends. As root the process only leaves the
// system's mount namespace; otherwise it first enters a user namespace in which it is
// root (as "unshare --user --map-root-user --mount" does). Where neither is allowed,
// Mount says why.
#pragma once

#include <cstddef>
#include <string>

#include "temp_folder.h"

class SmallTmpfs {
 public:
  explicit SmallTmpfs(size_t bytes);
  // Unmounts the file system with everything on it.
  ~SmallTmpfs();
  SmallTmpfs(const SmallTmpfs&) = delete;
  SmallTmpfs& operator=(const SmallTmpfs&) = delete;

  // Mounts it: empty when it is mounted, else why it cannot be here.
  std::string Mount();
  // The mounted folder, without a final "/".
  const std::string& path() const { return mount_point_; }
  std::string operator/(const std::string& relative) const { return mount_point_ + "/" + relative; }

  // Takes all room that is left with one file (its name: kFillerName), so that not one
  // more byte can be written; false when the file system did not fill up.
  bool Fill();
  // Removes that file again.
  void Unfill();
  static constexpr char kFillerName[] = "filler";

 private:
  size_t bytes_;
  TempFolder folder_;
  std::string mount_point_;
  bool mounted_ = false;
};
