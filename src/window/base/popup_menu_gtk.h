// What the skinned menu bar needs from GTK itself.
#pragma once

class wxMenu;
class wxMenuItem;

class PopupMenuGtk {
 public:
  // Closes the popup menu as a click outside it would, so that PopupMenu returns. Does
  // nothing when the menu is not shown.
  static void Cancel(wxMenu* menu);

  // Removes every accelerator GTK gave the item. A popup menu of the skinned bar never
  // receives accelerator keys, yet GTK gives its stock items (wxID_EXIT: Ctrl+Q) their
  // stock accelerator, which the menu would show.
  static void DropAccelerators(wxMenuItem* item);
};
