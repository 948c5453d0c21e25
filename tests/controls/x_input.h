// Real pointer and keyboard input for GUI tests: XTest events sent over a display
// connection of its own, so that a test thread can drive windows whose GUI thread is
// busy in a nested loop (a popup menu's tracking, a modal dialog).
#pragma once

struct _XDisplay;

class XInput {
 public:
  // Connects to $DISPLAY; ok() says whether that worked.
  XInput();
  ~XInput();
  XInput(const XInput&) = delete;
  XInput& operator=(const XInput&) = delete;

  bool ok() const { return display_ != nullptr; }
  // Screen coordinates.
  void MoveTo(int x, int y);
  void Press();
  void Release();
  void Click();
  // Presses and releases the key of an X key symbol (XK_Escape, XK_Down ...).
  void Key(unsigned long keysym);

 private:
  _XDisplay* display_ = nullptr;
};
