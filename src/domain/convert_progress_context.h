// What the engine hands back to every progress report of one book: made on the
// stack for the book, its address passed as the engine's progress context.
#pragma once

class DomainConvert;
class wxEvtHandler;

struct ConvertProgressContext {
  DomainConvert* converter = nullptr;  // posts the row events
  wxEvtHandler* window = nullptr;      // the converter's window
  int row = 0;                         // the book's grid row
  int status_column = 0;               // the grid column of the status cell
};
