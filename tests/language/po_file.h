// A small reader of gettext catalogues (.po, .pot) for the tests: the translated
// entries with their flags; the header and obsolete entries are skipped.
#pragma once

#include <string>
#include <vector>

struct PoEntry {
  std::string msgid;
  std::string msgstr;  // the first form of a plural entry
  bool fuzzy = false;
};

struct PoFile {
  // False when the file cannot be opened or holds a line this reader does not know.
  bool Read(const std::string& path);
  std::vector<PoEntry> entries;
};
