/*
 * Sends fake pointer and key events through XTest over the display connection opened by the
 * constructor. Each action ends with XSync, so the server has handled the events before the call
 * returns.
 */
#include "x_input.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

XInput::XInput() : display_(XOpenDisplay(nullptr)) {}

XInput::~XInput() {
  if (display_) XCloseDisplay(display_);
}

void XInput::MoveTo(int x, int y) {
  // A screen number of -1 places the motion on the current screen.
  XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
  XSync(display_, False);
}

void XInput::Press() {
  XTestFakeButtonEvent(display_, 1, True, CurrentTime);
  XSync(display_, False);
}

void XInput::Release() {
  XTestFakeButtonEvent(display_, 1, False, CurrentTime);
  XSync(display_, False);
}

void XInput::Click() {
  Press();
  Release();
}

void XInput::Key(unsigned long keysym) {
  const KeyCode code = XKeysymToKeycode(display_, keysym);
  XTestFakeKeyEvent(display_, code, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, False, CurrentTime);
  XSync(display_, False);
}
