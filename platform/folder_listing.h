// The names in an open folder, read through a descriptor of its own so the caller's stays
// usable (and positioned) for the *at() calls and listings that follow.
#pragma once

#include <string>
#include <vector>

class FolderListing {
 public:
  // Every name in the folder but "." and ".."; none when it cannot be read.
  static std::vector<std::string> NamesIn(int folder_fd);
};
