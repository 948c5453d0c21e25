// Keeps the toolkit's idea of where a top-level window is true once the window manager
// has placed it.
//
// GDK asks the X server where a window is when it handles the window's configure event.
// On a busy machine it can handle the first one before the window manager has moved the
// window's frame into place, and no later event corrects it: a manager tells a window
// nothing of its first placement. The toolkit then keeps a wrong position (0,0 for a
// window without decorations), and dialogs centred on the window, or the window dragged
// by its title bar, go wrong. A window is in place once it is mapped, so its position is
// read again then.
#pragma once

class wxTopLevelWindow;

class WindowPositionGtk {
 public:
  // From now on, whenever window is mapped, its position is read from the window system.
  static void ReadWhenMapped(wxTopLevelWindow* window);
};
