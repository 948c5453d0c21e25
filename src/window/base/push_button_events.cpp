#include "window/base/push_button_events.h"

void PushButtonEvents::ChangeState(wxControl* button, ButtonState* state, ButtonState value,
                                   bool erase) {
  *state = value;
  button->Refresh(erase);
  button->Update();
}

void PushButtonEvents::LeftUp(wxControl* button, ButtonState* state, const wxMouseEvent& event) {
  if (*state != BUTTON_PRESSED) return;
  if (!IsInside(button, event)) {
    ChangeState(button, state, BUTTON_EXITED, true);
    return;
  }
  ChangeState(button, state, BUTTON_RELEASED, true);
  SendClick(button);
}

bool PushButtonEvents::IsInside(const wxWindow* window, const wxMouseEvent& event) {
  return wxRect(window->GetClientSize()).Contains(event.GetPosition());
}

void PushButtonEvents::SendClick(wxControl* button) {
  wxCommandEvent click(wxEVT_BUTTON, button->GetId());
  click.SetEventObject(button);
  button->GetEventHandler()->ProcessEvent(click);
}
