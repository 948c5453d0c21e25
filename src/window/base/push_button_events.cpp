/*
 * Two stateless helpers for the skinned buttons: a test of whether a mouse position lies in the
 * client area, and a click dispatched at once.
 */
#include <window/base/push_button_events.h>

bool PushButtonEvents::IsInside(const wxWindow* window, const wxMouseEvent& event) {
  // The client rectangle starts at 0,0, so a position left of or above the window, or one at its
  // width or height, is outside.
  return wxRect(window->GetClientSize()).Contains(event.GetPosition());
}

void PushButtonEvents::SendClick(wxControl* button) {
  wxCommandEvent click(wxEVT_BUTTON, button->GetId());
  click.SetEventObject(button);
  button->GetEventHandler()->ProcessEvent(click);
}
