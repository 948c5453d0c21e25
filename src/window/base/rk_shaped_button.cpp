/*
 * Implements the event handling the shaped buttons share: pointer and focus events set state_ and
 * repaint, while drawing and the release are left to the subclass's Render and OnLeftUp.
 * CreateShaped needs the normal picture in slot 0 first, since both the size and the outline come
 * from it. Mouse events pass the shape filter in TryBefore before any handler runs.
 */
#include <window/base/rk_shaped_button.h>

#include <wx/dcclient.h>

wxBEGIN_EVENT_TABLE(RkShapedButton, wxControl)
  EVT_PAINT(RkShapedButton::OnPaint)
  EVT_SET_FOCUS(RkShapedButton::OnFocus)
  EVT_KILL_FOCUS(RkShapedButton::OnFocus)
  EVT_ENTER_WINDOW(RkShapedButton::OnEnterWindow)
  EVT_LEAVE_WINDOW(RkShapedButton::OnLeaveWindow)
  EVT_LEFT_DOWN(RkShapedButton::OnLeftDown)
  // GTK drops the plain press that precedes a double-click: the second press of a fast
  // double-click arrives only as this.
  EVT_LEFT_DCLICK(RkShapedButton::OnLeftDown)
  EVT_LEFT_UP(RkShapedButton::OnLeftUp)
wxEND_EVENT_TABLE()

bool RkShapedButton::CreateShaped(wxWindow* parent, wxWindowID id, const wxPoint& pos, long style,
                                  const wxValidator& validator) {
  wxBitmap* normal = bitmaps_.Get(0);
  const wxSize size = normal ? normal->GetSize() : wxDefaultSize;
  if (!wxControl::Create(parent, id, pos, size, style, validator, wxControlNameStr)) return false;
  SetShape(normal);
  return true;
}

void RkShapedButton::Clear() {
  state_ = STATE_NORMAL;
  for (int i = 0; i < bitmaps_.GetCount(); ++i) bitmaps_.Set(i, nullptr);
}

void RkShapedButton::SetShape(wxBitmap* bitmap) { shape_.ShapeWindow(this, bitmap); }

bool RkShapedButton::EnableAndRepaint(bool enable) {
  // Qualified call, so the base Enable runs even if a class in between overrides Enable.
  const bool changed = wxWindowBase::Enable(enable);
  Update();
  Refresh(true);
  return changed;
}

void RkShapedButton::Repaint() {
  // Refresh only marks the window for repainting; Update then paints it at once, so the new state
  // shows before the handler returns.
  Refresh(true);
  Update();
}

wxSize RkShapedButton::DoGetBestSize() const {
  wxBitmap* normal = bitmaps_.Get(0);
  // With no normal picture the current size is reported, so layout keeps the button as it is.
  return normal ? normal->GetSize() : GetSize();
}

bool RkShapedButton::TryBefore(wxEvent& event) {
  if (shape_.FilterMouse(this, event)) return true;
  return wxControl::TryBefore(event);
}

void RkShapedButton::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  // GTK3 keeps only what is drawn while painting, so the background is drawn here too.
  Render(dc);
}

void RkShapedButton::OnFocus(wxFocusEvent&) { Repaint(); }

void RkShapedButton::OnEnterWindow(wxMouseEvent&) {
  // Entering shows the hover state the subclass chose at construction, not a fixed one.
  state_ = current_state_;
  Repaint();
}

void RkShapedButton::OnLeaveWindow(wxMouseEvent&) {
  state_ = STATE_NORMAL;
  Repaint();
}

void RkShapedButton::OnLeftDown(wxMouseEvent&) {
  state_ = STATE_PRESSED;
  Repaint();
}
