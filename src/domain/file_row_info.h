// One file to become a row of the file list, as an add task found it.
#pragma once

#include <cstdint>

#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/object.h>
#include <wx/string.h>

#include <domain/file_row_columns.h>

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
  // One text per column, at the position its FileRowCell gives.
  wxArrayString cells_;
};

// Owning array: adding stores a heap copy, destroying the array destroys the rows.
WX_DECLARE_OBJARRAY(FileRowInfo, FileRowInfoArray);
