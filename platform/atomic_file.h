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
  // What becomes of a symbolic link at the path: replaced by the new file, or written
  // through (the file the link leads to gets the content, the link stays).
  enum class Link { kReplace, kWriteThrough };
  // Whether the content is on the disk before the file gets its name: for a file that
  // must outlive a crash of the machine (settings, a PDF), or not, for a work file that
  // goes with its folder anyway (waiting for the disk costs milliseconds a file).
  enum class Sync { kToDisk, kNone };

  // The content goes to a temporary file in path's folder, is flushed and (with
  // Sync::kToDisk) synced, and only then gets path's name: path holds either what it
  // held or the whole new content, and a failure (a full disk too) leaves nothing
  // behind. Where the file system allows, the temporary file has no name until it is
  // complete (O_TMPFILE), so a process killed while writing leaves nothing; elsewhere it
  // is a hidden ".qbx-….tmp", locked while the write lasts (RemoveLeftovers). mode: the
  // permission bits of the new file (less the umask). With Existing::kKeep a file
  // already at path stays and the call fails.
  static bool Write(const std::string& path, const Writer& write, mode_t mode = 0666,
                    Existing existing = Existing::kReplace, Link link = Link::kReplace,
                    Sync sync = Sync::kToDisk);
  static bool Write(const std::string& path, const std::string& bytes, mode_t mode = 0666,
                    Existing existing = Existing::kReplace, Link link = Link::kReplace,
                    Sync sync = Sync::kToDisk);

  // Removes from folder the temporary files of writes whose process ended before they
  // finished (a kill), and nothing else: only regular files of this user named as this
  // class names them and held by no running write.
  static void RemoveLeftovers(const std::string& folder);
  // True for a name this class gives its temporary files.
  static bool IsTemporaryName(const std::string& name);
};
