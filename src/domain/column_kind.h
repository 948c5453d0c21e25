// The kind of a file-list column, given when the column is added: it decides what a new
// row puts into the column's cell.
#pragma once

enum ColumnKind {
  COLUMN_EDITABLE = 0,   // the row's text; the user can edit it in place
  COLUMN_CHOICE = 1,     // a closed drop-down over the output types; the text is the index
  COLUMN_READ_ONLY = 2,  // the row's text, read-only
  COLUMN_STATUS = 3,     // read-only; the row's text drawn with the progress bar
};
