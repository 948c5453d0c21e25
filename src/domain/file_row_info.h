// One file to become a row of the file list, as an add task found it.
#pragma once

#include <cstdint>

#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/object.h>
#include <wx/string.h>

// The seven cells of a row, in column order.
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

class FileRowInfo : public wxObject {
 public:
  FileRowInfo() {}
  FileRowInfo(const FileRowInfo& other) = default;
  FileRowInfo& operator=(const FileRowInfo& other) = default;
  ~FileRowInfo() override {}

  // 1: the file list asks its observers before adding the row (an empty file).
  int ask_ = 0;
  // The row is added only while this is true.
  bool accept_ = false;
  wxString path_;
  uint64_t size_ = 0;
  wxArrayString cells_;
};

// Owning array: adding stores a heap copy, destroying the array destroys the rows.
WX_DECLARE_OBJARRAY(FileRowInfo, FileRowInfoArray);
