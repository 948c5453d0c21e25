// The codes the main window's panels send one another through GvuSubject::Notify. Each
// observer reads the code from the subject and ignores the ones it does not act on.
#pragma once

enum NotifyCode {
  NOTIFY_OPEN_SOURCE_FOLDER = 1,  // open the source folder of the selected file
  NOTIFY_SHOW_START_BUTTON = 2,   // show Start instead of Stop
  NOTIFY_SHOW_STOP_BUTTON = 3,    // show Stop instead of Start
  NOTIFY_CONVERT_BEGIN = 4,       // a conversion begins
  NOTIFY_CONVERT_END = 5,         // the conversion has ended
  NOTIFY_CONVERT_ALL = 6,         // convert every row
  NOTIFY_ADD_BEGIN = 7,           // adding files begins
  NOTIFY_ADD_END = 8,             // adding files has ended
  NOTIFY_ADD_FILES = 9,           // add files
  NOTIFY_ROW_ADDING = 10,         // a row is about to be added; argument: the FileRowInfo*
  NOTIFY_ADD_FOLDER = 11,         // add a folder
  NOTIFY_DELETE_SELECTED = 12,    // delete the selected rows
  NOTIFY_CLEAR_ALL = 13,          // delete every row
  NOTIFY_SELECT_ALL = 14,         // select every row
  NOTIFY_SELECT_INVERT = 17,      // invert the row selection
  NOTIFY_CELL_CHANGING = 18,      // a cell is being edited; argument: the FileCellInfo*
  NOTIFY_USE_CUSTOM_FOLDER = 21,  // write into the chosen output folder
  NOTIFY_PREFERENCE = 22,         // open the Preferences dialog
};
