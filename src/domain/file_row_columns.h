// The file list's columns, once: the cells of a row (FileRowInfo, the conversion's row
// map) and the grid's columns are in this order. The add task fills the cells by
// FileRowCell, the main frame adds the grid's columns from kFileRowColumns, and the
// conversion finds its texts and the status column by FileRowCell.
#pragma once

#include <wx/intl.h>

#include <domain/column_kind.h>

// The seven cells of a row: each one's position in the row and its column in the grid.
enum FileRowCell {
  CELL_FILE_NAME = 0,    // name with extension
  CELL_SIZE = 1,         // FileUtil::FormatSize text
  CELL_OUTPUT_TYPE = 2,  // the output type value
  CELL_OUTPUT_NAME = 3,  // name without extension; the user may edit it
  CELL_STATUS = 4,       // "Not Converted", translated
  CELL_SOURCE_PATH = 5,  // the full path as given
  CELL_SOURCE_DIR = 6,   // its folder, without a final separator
  FILE_ROW_CELL_COUNT = 7,
};

// One column of the grid.
struct FileRowColumn {
  FileRowCell cell;
  const char* label;  // English; translated where it is shown
  int width;          // in pixels while shown
  ColumnKind kind;
  bool hidden;  // width 0
};

constexpr FileRowColumn kFileRowColumns[FILE_ROW_CELL_COUNT] = {
    {CELL_FILE_NAME, wxTRANSLATE("File Name"), 200, COLUMN_READ_ONLY, false},
    {CELL_SIZE, wxTRANSLATE("Size"), 100, COLUMN_READ_ONLY, false},
    {CELL_OUTPUT_TYPE, wxTRANSLATE("Output Type"), 100, COLUMN_CHOICE, false},
    {CELL_OUTPUT_NAME, wxTRANSLATE("Output Name"), 150, COLUMN_EDITABLE, false},
    {CELL_STATUS, wxTRANSLATE("Status"), 170, COLUMN_STATUS, false},
    {CELL_SOURCE_PATH, wxTRANSLATE("Source Path"), 0, COLUMN_READ_ONLY, true},
    {CELL_SOURCE_DIR, wxTRANSLATE("Source Dir"), 0, COLUMN_READ_ONLY, true},
};

// Each column stands at the position its cell names.
constexpr bool FileRowColumnsInCellOrder() {
  for (int i = 0; i < FILE_ROW_CELL_COUNT; ++i)
    if (kFileRowColumns[i].cell != i) return false;
  return true;
}
static_assert(FileRowColumnsInCellOrder(), "kFileRowColumns must follow FileRowCell");
