// Pointer helpers the library's buttons share.
#pragma once

#include <wx/control.h>
#include <wx/event.h>

class PushButtonEvents {
 public:
  // True when the event's position lies inside the window's client area.
  static bool IsInside(const wxWindow* window, const wxMouseEvent& event);

  // The toolkit's button click with the button's id and the button as event object,
  // processed at once by the button's own handler (and on up to its parents).
  static void SendClick(wxControl* button);
};
