// The command ids of the main window's menus: the items of the menu bar panel's File,
// Edit and Help menus (Exit and About are the toolkit's wxID_EXIT and wxID_ABOUT, each
// Language item's id is the language number it selects, and the title ids are
// TmMenuBar's), and the items of the file list's context menu, whose commands reach the
// list's event table.
#pragma once

enum MenuCommandId {
  ID_HELP = 235,
  ID_SUPPORT = 238,
  ID_CHECK_UPDATE = 239,
  ID_DELETE = 240,
  ID_CLEAR_ALL = 241,
  ID_SELECT_ALL = 242,
  ID_SELECT_INVERT = 243,
  ID_PREFERENCE = 244,
  ID_ADD_FILES = 249,
  ID_ADD_FOLDER = 250,
  ID_OPEN_LOG_FOLDER = 251,
};

enum ContextMenuId {
  MENU_ADD_FILE = 2,
  MENU_ADD_FOLDER = 3,
  MENU_DELETE = 4,
  MENU_CLEAR_ALL = 5,
  MENU_CONVERT_SELECTED = 6,
};
