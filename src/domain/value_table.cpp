#include <domain/value_table.h>

namespace {
// Every key exists before any task can start, so tasks never add one.
ValueTable MakeValueTable() {
  ValueTable table(100);
  for (int key : {VALUE_LAST_CONVERT_DIR, VALUE_OUTPUT_DIR, VALUE_MERGE, VALUE_MERGE_AVAILABLE,
                  VALUE_MERGE_NAME, VALUE_OUTPUT_TYPE, VALUE_STATUS_COLUMN})
    table[key] = wxString();
  table[VALUE_SAVE_IN_SOURCE_DIR] = "0";
  return table;
}
}  // namespace

ValueTable TheValueTable = MakeValueTable();

ValueTable::ValueTable(size_t size_hint) { values_.reserve(size_hint); }

wxString ValueTable::Get(int key) const {
  const auto found = values_.find(key);
  return found == values_.end() ? wxString() : found->second;
}
