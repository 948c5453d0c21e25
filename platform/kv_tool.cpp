#include "kv_tool.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

FILE* KVfopen(const char* path, const char* mode) {
  if (path == nullptr || mode == nullptr) return nullptr;
  return std::fopen(path, mode);
}

int KVMkdir(const char* path) {
  if (path == nullptr || *path == '\0') return -1;
  std::error_code ec;
  fs::create_directory(fs::u8path(path), ec);
  return ec ? -1 : 0;
}

int KVDeleteDir(const char* path) {
  if (path == nullptr || *path == '\0') return -1;
  std::error_code ec;
  fs::remove_all(fs::u8path(path), ec);  // never follows symbolic links out of the tree
  return ec ? -1 : 0;
}

int KVIsFileExists(const char* path) {
  if (path == nullptr || *path == '\0') return 0;
  std::error_code ec;
  return fs::is_regular_file(fs::u8path(path), ec) ? 1 : 0;
}

int KVIsFileOrDirExists(const char* path) {
  if (path == nullptr || *path == '\0') return 0;
  std::error_code ec;
  return fs::exists(fs::u8path(path), ec) ? 1 : 0;
}
