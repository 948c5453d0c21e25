#include <platform/folder_listing.h>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

std::vector<std::string> FolderListing::NamesIn(int folder_fd) {
  std::vector<std::string> names;
  const int copy = fcntl(folder_fd, F_DUPFD_CLOEXEC, 0);
  DIR* listing = copy < 0 ? nullptr : fdopendir(copy);
  if (listing == nullptr) {
    if (copy >= 0) close(copy);
    return names;
  }
  while (const dirent* entry = readdir(listing)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(listing);
  return names;
}
