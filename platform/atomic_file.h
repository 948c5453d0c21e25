// Writing a file whole or not at all, for the engine and the program alike.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <functional>
#include <string>

class AtomicFile {
 public:
  // Writes the new content to stream; false when it could not.
  using Writer = std::function<bool(FILE* stream)>;
  // What becomes of a file already at the path.
  enum class Existing { kReplace, kKeep };

  // The content goes to a temporary file created exclusively in path's folder, is
  // flushed and synced, and is then renamed over path: path holds either what it held
  // or the whole new content, and a failure leaves nothing behind. mode: the permission
  // bits of the new file (less the umask). With Existing::kKeep a file already at path
  // stays and the call fails.
  static bool Write(const std::string& path, const Writer& write, mode_t mode = 0666,
                    Existing existing = Existing::kReplace);
  static bool Write(const std::string& path, const std::string& bytes, mode_t mode = 0666,
                    Existing existing = Existing::kReplace);

 private:
  // An open descriptor of a new, empty file in folder, its path in temp; -1 on failure.
  static int CreateTemporary(const std::string& folder, mode_t mode, std::string* temp);
};
