#include "window/base/rk_decoration_button.h"

#include <wx/dcclient.h>

#include "window/base/push_button_events.h"

wxIMPLEMENT_DYNAMIC_CLASS(RKDecorationButton, wxControl);

wxBEGIN_EVENT_TABLE(RKDecorationButton, wxControl)
  EVT_PAINT(RKDecorationButton::OnPaint)
  EVT_SET_FOCUS(RKDecorationButton::OnFocus)
  EVT_KILL_FOCUS(RKDecorationButton::OnFocus)
  EVT_ENTER_WINDOW(RKDecorationButton::OnEnterWindow)
  EVT_LEAVE_WINDOW(RKDecorationButton::OnLeaveWindow)
  EVT_LEFT_DOWN(RKDecorationButton::OnLeftDown)
  // GTK drops the plain press that precedes a double-click: the second press of a fast
  // double-click arrives only as this.
  EVT_LEFT_DCLICK(RKDecorationButton::OnLeftDown)
  EVT_LEFT_UP(RKDecorationButton::OnLeftUp)
wxEND_EVENT_TABLE()

RKDecorationButton::RKDecorationButton(wxBitmap* normal, wxWindow* parent, wxWindowID id,
                                       const wxPoint& pos, long style,
                                       const wxValidator& validator) {
  Init();
  bitmaps_.Set(SLOT_NORMAL, normal);
  Create(parent, id, pos, style, validator);
}

void RKDecorationButton::Init() {
  state_ = STATE_NORMAL;
  for (int i = 0; i < SLOT_COUNT; ++i) bitmaps_.Set(i, nullptr);
}

bool RKDecorationButton::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, long style,
                                const wxValidator& validator) {
  wxBitmap* normal = bitmaps_.Get(SLOT_NORMAL);
  const wxSize size = normal ? normal->GetSize() : wxDefaultSize;
  if (!wxControl::Create(parent, id, pos, size, style, validator, wxControlNameStr)) return false;
  // Everything is painted in Render, the parent's colour outside the outline included.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  SetShape(normal);
  return true;
}

void RKDecorationButton::SetBitmap(int index, wxBitmap* bitmap) { bitmaps_.Set(index, bitmap); }

void RKDecorationButton::SetBitmaps(wxBitmap* normal, wxBitmap* current, wxBitmap* pressed,
                                    wxBitmap* focused) {
  bitmaps_.Set(SLOT_NORMAL, normal);
  bitmaps_.Set(SLOT_CURRENT, current);
  bitmaps_.Set(SLOT_PRESSED, pressed);
  bitmaps_.Set(SLOT_FOCUSED, focused);
}

bool RKDecorationButton::Enable(bool enable) {
  wxWindowBase::Enable(enable);
  Update();
  Refresh(true);
  return true;
}

bool RKDecorationButton::Disable() { return Enable(false); }

void RKDecorationButton::SetShape(wxBitmap* bitmap) {
  if (!bitmap) return;
  shape_.Set(ChildShape::RegionOf(*bitmap));
  Refresh(true);
}

wxSize RKDecorationButton::DoGetBestSize() const {
  wxBitmap* normal = bitmaps_.Get(SLOT_NORMAL);
  return normal ? normal->GetSize() : GetSize();
}

bool RKDecorationButton::TryBefore(wxEvent& event) {
  if (shape_.FilterMouse(this, event)) return true;
  return wxControl::TryBefore(event);
}

void RKDecorationButton::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  Render(dc);
}

void RKDecorationButton::Render(wxDC& dc) {
  if (GetParent()) shape_.PaintOutside(dc, GetSize(), GetParent()->GetBackgroundColour());
  shape_.DrawFaces(dc, bitmaps_.Get(SLOT_NORMAL), StateFace());
}

const wxBitmap* RKDecorationButton::StateFace() const {
  if (!IsThisEnabled()) return bitmaps_.Get(SLOT_DISABLED);
  if (state_ == STATE_PRESSED) return bitmaps_.Get(SLOT_PRESSED);
  if (state_ == STATE_CURRENT) return bitmaps_.Get(SLOT_CURRENT);
  if (state_ == STATE_NORMAL && HasFocus()) return bitmaps_.Get(SLOT_FOCUSED);
  return nullptr;  // released after a click: the normal face alone
}

void RKDecorationButton::Repaint() {
  Refresh(true);
  Update();
}

void RKDecorationButton::OnFocus(wxFocusEvent&) { Repaint(); }

void RKDecorationButton::OnEnterWindow(wxMouseEvent&) {
  state_ = STATE_CURRENT;
  Repaint();
}

void RKDecorationButton::OnLeaveWindow(wxMouseEvent&) {
  state_ = STATE_NORMAL;
  Repaint();
}

void RKDecorationButton::OnLeftDown(wxMouseEvent&) {
  state_ = STATE_PRESSED;
  Repaint();
}

void RKDecorationButton::OnLeftUp(wxMouseEvent& event) {
  // GTK delivers the release to the pressed window wherever the pointer is: a release
  // outside the button is no click.
  if (state_ != STATE_PRESSED || !PushButtonEvents::IsInside(this, event)) return;
  state_ = STATE_RELEASED;
  PushButtonEvents::SendClick(this);
  Repaint();
}
