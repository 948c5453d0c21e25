/*
 * Reads a gettext catalogue into PoFile::entries one line at a time, building one PoEntry and
 * handing it to `finish` when a blank line, a flags line, a new msgid or the end of the file
 * closes it. `target` points at the string that continuation lines extend, and is null while text
 * that is not kept (context, plural id, plural forms after the first) is being read. Unquote takes
 * the text between a line's first and last quote and unescapes it.
 */
#include "po_file.h"

#include <fstream>

namespace {
// The text between the quotes of a PO string line, unescaped.
bool Unquote(const std::string& line, std::string* text) {
  const size_t open = line.find('"');
  const size_t close = line.rfind('"');
  // With a single quote, close equals open and the line is refused.
  if (open == std::string::npos || close <= open) return false;
  for (size_t i = open + 1; i < close; ++i) {
    char c = line[i];
    if (c == '\\' && i + 1 < close) {
      const char e = line[++i];
      c = e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e;
    }
    *text += c;
  }
  return true;
}

// rfind from position 0 can only match at the start, so this is a prefix test.
bool StartsWith(const std::string& line, const char* prefix) { return line.rfind(prefix, 0) == 0; }
}  // namespace

bool PoFile::Read(const std::string& path) {
  std::ifstream in(path);
  if (!in) return false;
  entries.clear();
  PoEntry entry;
  std::string* target = nullptr;
  bool started = false;
  auto finish = [&] {
    // An empty msgid, such as the catalogue's header, is not kept.
    if (started && !entry.msgid.empty()) entries.push_back(entry);
    entry = PoEntry();
    target = nullptr;
    started = false;
  };
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || StartsWith(line, "#~")) {
      if (line.empty()) finish();
      continue;
    }
    // A flags line comes before its msgid, so it closes any entry still open before marking the
    // next one.
    if (StartsWith(line, "#,")) {
      if (started) finish();
      entry.fuzzy = line.find("fuzzy") != std::string::npos;
    } else if (line[0] == '#') {
      continue;
    } else if (StartsWith(line, "msgctxt ")) {
      target = nullptr;  // the context is not compared
    } else if (StartsWith(line, "msgid ")) {
      // Entries not separated by a blank line are still closed here.
      if (started) finish();
      started = true;
      target = &entry.msgid;
      if (!Unquote(line, target)) return false;
    } else if (StartsWith(line, "msgid_plural ")) {
      target = nullptr;
    } else if (StartsWith(line, "msgstr ") || StartsWith(line, "msgstr[0] ")) {
      target = &entry.msgstr;
      if (!Unquote(line, target)) return false;
    } else if (StartsWith(line, "msgstr[")) {
      target = nullptr;
    } else if (line[0] == '"') {
      std::string part;
      if (!Unquote(line, &part)) return false;
      // Continuations of dropped text (null target) are read but discarded.
      if (target) *target += part;
    } else {
      // The read fails here, with the entries gathered so far left in place.
      return false;
    }
  }
  // The last entry may have no blank line after it.
  finish();
  return true;
}
