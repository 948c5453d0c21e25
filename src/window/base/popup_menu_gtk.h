// The one thing the skinned menu bar needs from GTK itself.
#pragma once

class wxMenu;

class PopupMenuGtk {
 public:
  // Closes the popup menu as a click outside it would, so that PopupMenu returns. Does
  // nothing when the menu is not shown.
  static void Cancel(wxMenu* menu);
};
