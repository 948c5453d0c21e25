/*
 * Turns the shared push button's mouse and paint events into one state value and a click. Every
 * handler goes through ChangeState, which stores the state and repaints at once. OnLeftUp turns a
 * press released over the button into a click through PushButtonEvents. The face itself comes from
 * the derived class's Render.
 */
#include <window/base/pn_push_button.h>

#include <wx/dcclient.h>

#include <window/base/push_button_events.h>

// The handlers are virtual: a derived button's override is the one that runs.
wxBEGIN_EVENT_TABLE(PnPushButton, wxControl)
  EVT_PAINT(PnPushButton::OnPaint)
  EVT_ENTER_WINDOW(PnPushButton::OnEnterWindow)
  EVT_LEAVE_WINDOW(PnPushButton::OnLeaveWindow)
  EVT_LEFT_DOWN(PnPushButton::OnLeftDown)
  EVT_LEFT_DCLICK(PnPushButton::OnLeftDClick)
  EVT_LEFT_UP(PnPushButton::OnLeftUp)
wxEND_EVENT_TABLE()

bool PnPushButton::CreateButton(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                const wxSize& size, long style, const wxValidator& validator) {
  if (!wxControl::Create(parent, id, pos, size, style, validator, wxControlNameStr)) return false;
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  return true;
}

bool PnPushButton::Enable(bool enable) {
  ChangeState(enable ? BUTTON_NORMAL : BUTTON_DISABLED, false);
  return wxWindowBase::Enable(enable);
}

bool PnPushButton::Disable() { return Enable(false); }

wxSize PnPushButton::DoGetBestSize() const { return GetSize(); }

void PnPushButton::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  Render(dc);
}

// Entering sets BUTTON_CURRENT whether or not the button is enabled; only the leave handler looks
// at IsEnabled.
void PnPushButton::OnEnterWindow(wxMouseEvent&) { ChangeState(BUTTON_CURRENT, true); }

void PnPushButton::OnLeaveWindow(wxMouseEvent&) {
  if (IsEnabled()) ChangeState(BUTTON_EXITED, true);
}

void PnPushButton::OnLeftDown(wxMouseEvent&) { ChangeState(BUTTON_PRESSED, true); }

// A double click counts as a fresh press, repainted without erasing, so the release that follows
// still clicks.
void PnPushButton::OnLeftDClick(wxMouseEvent&) { ChangeState(BUTTON_PRESSED, false); }

void PnPushButton::OnLeftUp(wxMouseEvent& event) {
  // Only a release that follows a press or double click here counts; after a leave, a disable or
  // an earlier release the state is no longer BUTTON_PRESSED and nothing happens.
  if (state_ != BUTTON_PRESSED) return;
  if (!PushButtonEvents::IsInside(this, event)) {
    ChangeState(BUTTON_EXITED, true);
    return;
  }
  ChangeState(BUTTON_RELEASED, true);
  PushButtonEvents::SendClick(this);
}

void PnPushButton::ChangeState(ButtonState state, bool erase) {
  state_ = state;
  Refresh(erase);
  Update();
}
