// Mouse handling shared by the image and the text push buttons: state changes with an
// immediate repaint, and the click sent on a release over the button.
#pragma once

#include <wx/control.h>
#include <wx/event.h>

#include "window/base/button_state.h"

class PushButtonEvents {
 public:
  // Stores the state, then Refresh(erase) and an immediate Update().
  static void ChangeState(wxControl* button, ButtonState* state, ButtonState value, bool erase);

  // The left button went up. A press released over the button is a click: the state
  // becomes BUTTON_RELEASED, the button repaints and the click is sent. GTK delivers the
  // release to the pressed window even when the pointer left it; such a release sends
  // nothing and leaves the button in BUTTON_EXITED. Any other state: nothing.
  static void LeftUp(wxControl* button, ButtonState* state, const wxMouseEvent& event);

  // True when the event's position lies inside the window's client area.
  static bool IsInside(const wxWindow* window, const wxMouseEvent& event);

  // The toolkit's button click with the button's id and the button as event object,
  // processed at once by the button's own handler (and on up to its parents).
  static void SendClick(wxControl* button);
};
