// Path texts of the engine and the program ("/" separated), worked out without the disk.
#pragma once

#include <cstddef>

class PathUtil {
 public:
  // The folder that holds path: everything before its last "/" ("a/b/" gives "a/b"), "/"
  // when that "/" comes first, "." when there is none. FolderOf(path) + "/" + name is
  // always a file beside path. Text is std::string or wxString.
  template <class Text>
  static Text FolderOf(const Text& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == Text::npos) return Text(".");
    return slash == 0 ? Text("/") : path.substr(0, slash);
  }
};
