#include <window/base/rk_decoration_button.h>

#include <wx/dc.h>

#include <window/base/push_button_events.h>

// Registered, as the class factory knows it, with wxControl as its base.
wxIMPLEMENT_DYNAMIC_CLASS(RKDecorationButton, wxControl);

RKDecorationButton::RKDecorationButton(wxBitmap* normal, wxWindow* parent, wxWindowID id,
                                       const wxPoint& pos, long style, const wxValidator& validator)
    : RkShapedButton(SLOT_COUNT, STATE_CURRENT) {
  Init();
  SetSlot(SLOT_NORMAL, normal);
  Create(parent, id, pos, style, validator);
}

bool RKDecorationButton::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, long style,
                                const wxValidator& validator) {
  if (!CreateShaped(parent, id, pos, style, validator)) return false;
  // Everything is painted in Render, the parent's colour outside the outline included.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  return true;
}

void RKDecorationButton::SetBitmaps(wxBitmap* normal, wxBitmap* current, wxBitmap* pressed,
                                    wxBitmap* focused) {
  SetSlot(SLOT_NORMAL, normal);
  SetSlot(SLOT_CURRENT, current);
  SetSlot(SLOT_PRESSED, pressed);
  SetSlot(SLOT_FOCUSED, focused);
}

bool RKDecorationButton::Enable(bool enable) {
  EnableAndRepaint(enable);
  return true;
}

bool RKDecorationButton::Disable() { return Enable(false); }

void RKDecorationButton::Render(wxDC& dc) {
  if (GetParent()) GetShape().PaintOutside(dc, GetSize(), GetParent()->GetBackgroundColour());
  GetShape().DrawFaces(dc, GetBitmap(SLOT_NORMAL), StateFace());
}

const wxBitmap* RKDecorationButton::StateFace() const {
  if (!IsThisEnabled()) return GetBitmap(SLOT_DISABLED);
  if (GetState() == STATE_PRESSED) return GetBitmap(SLOT_PRESSED);
  if (GetState() == STATE_CURRENT) return GetBitmap(SLOT_CURRENT);
  if (GetState() == STATE_NORMAL && HasFocus()) return GetBitmap(SLOT_FOCUSED);
  return nullptr;  // released after a click: the normal face alone
}

void RKDecorationButton::OnLeftUp(wxMouseEvent& event) {
  // GTK delivers the release to the pressed window wherever the pointer is: a release
  // outside the button is no click.
  if (GetState() != STATE_PRESSED || !PushButtonEvents::IsInside(this, event)) return;
  SetState(STATE_RELEASED);
  PushButtonEvents::SendClick(this);
  Repaint();
}
