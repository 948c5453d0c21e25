// Process-wide table from integer key to text, shared by the settings, the panels
// and the tasks. Every ValueKey exists from start-up, so the tasks only ever read;
// only the GUI thread writes, and only while no task runs.
#pragma once

#include <unordered_map>

#include <wx/string.h>

enum ValueKey {
  VALUE_LAST_CONVERT_DIR = 0,
  VALUE_OUTPUT_DIR = 1,
  VALUE_SAVE_IN_SOURCE_DIR = 2,  // "1": next to each source file; "0" until chosen
  VALUE_MERGE = 3,
  VALUE_MERGE_AVAILABLE = 4,
  VALUE_MERGE_NAME = 5,
  VALUE_OUTPUT_TYPE = 6,
  VALUE_STATUS_COLUMN = 9,
};

class ValueTable {
 public:
  explicit ValueTable(size_t size_hint);

  // The key's text; a missing key is added with the empty text (GUI thread only).
  wxString& operator[](int key) { return values_[key]; }
  // A copy of the key's text, the empty text when missing; never adds a key, so it
  // is the way for worker threads.
  wxString Get(int key) const;
  bool Has(int key) const { return values_.count(key) != 0; }

 private:
  std::unordered_map<int, wxString> values_;
};

extern ValueTable TheValueTable;
