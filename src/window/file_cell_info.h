// The record of one edit of a file-list cell, sent with NOTIFY_CELL_CHANGING. An observer
// may clear accept_ to refuse the edit; the list applies it only while it stays true.
#pragma once

#include <wx/arrstr.h>
#include <wx/object.h>
#include <wx/string.h>

class FileCellInfo : public wxObject {
 public:
  FileCellInfo();
  ~FileCellInfo() override;

  bool accept_ = true;
  int row_ = 0;
  int col_ = 0;
  wxString text_;        // the new text
  wxArrayString cells_;  // the row's texts before the edit, in column order
};
