#include <platform/folder_listing.h>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

std::vector<std::string> FolderListing::NamesIn(int folder_fd) {
  std::vector<std::string> names;
  // The folder opened again, not the descriptor duplicated: a duplicate shares the
  // caller's reading position, so the caller's next listing would start at the end.
  const int own = openat(folder_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* listing = own < 0 ? nullptr : fdopendir(own);
  if (listing == nullptr) {
    if (own >= 0) close(own);
    return names;
  }
  while (const dirent* entry = readdir(listing)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(listing);
  return names;
}
