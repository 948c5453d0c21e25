#include "window/base/rk_button.h"

#include <wx/dcclient.h>

#include "window/base/push_button_events.h"
#include "window/base/skin_piece.h"

wxIMPLEMENT_DYNAMIC_CLASS(RkButton, wxControl);

wxBEGIN_EVENT_TABLE(RkButton, wxControl)
  EVT_PAINT(RkButton::OnPaint)
  EVT_ERASE_BACKGROUND(RkButton::OnEraseBackground)
  EVT_SET_FOCUS(RkButton::OnFocus)
  EVT_KILL_FOCUS(RkButton::OnFocus)
  EVT_ENTER_WINDOW(RkButton::OnEnterWindow)
  EVT_LEAVE_WINDOW(RkButton::OnLeaveWindow)
  EVT_LEFT_DOWN(RkButton::OnLeftDown)
  // GTK drops the plain press that precedes a double-click: the second press of a fast
  // double-click arrives only as this.
  EVT_LEFT_DCLICK(RkButton::OnLeftDown)
  EVT_LEFT_UP(RkButton::OnLeftUp)
wxEND_EVENT_TABLE()

RkButton::RkButton(wxBitmap* parent_background, wxBitmap* normal, wxBitmap* current,
                   wxBitmap* pressed, wxWindow* parent, wxWindowID id, const wxPoint& pos,
                   wxBitmap* focused, wxBitmap* disabled) {
  Init();
  background_ = parent_background;
  bitmaps_.Set(SLOT_NORMAL, normal);
  bitmaps_.Set(SLOT_CURRENT, current);
  bitmaps_.Set(SLOT_PRESSED, pressed);
  bitmaps_.Set(SLOT_FOCUSED, focused);
  bitmaps_.Set(SLOT_DISABLED, disabled);
  Create(parent, id, pos);
}

void RkButton::Init() {
  background_ = nullptr;
  state_ = STATE_NORMAL;
  for (int i = 0; i < SLOT_COUNT; ++i) bitmaps_.Set(i, nullptr);
}

bool RkButton::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos) {
  wxBitmap* normal = bitmaps_.Get(SLOT_NORMAL);
  const wxSize size = normal ? normal->GetSize() : wxDefaultSize;
  if (!wxControl::Create(parent, id, pos, size, wxBORDER_NONE, wxDefaultValidator,
                         wxControlNameStr)) {
    return false;
  }
  SetShape(normal);
  return true;
}

void RkButton::SetStateBitmap(int index, wxBitmap* bitmap) { bitmaps_.Set(index, bitmap); }

bool RkButton::Enable(bool enable) {
  const bool changed = wxWindowBase::Enable(enable);
  Update();
  Refresh(true);
  return changed;
}

void RkButton::SetShape(wxBitmap* bitmap) {
  if (!bitmap) return;
  shape_.Set(ChildShape::RegionOf(*bitmap));
  Refresh(true);
}

wxSize RkButton::DoGetBestSize() const {
  wxBitmap* normal = bitmaps_.Get(SLOT_NORMAL);
  return normal ? normal->GetSize() : GetSize();
}

bool RkButton::TryBefore(wxEvent& event) {
  if (shape_.FilterMouse(this, event)) return true;
  return wxControl::TryBefore(event);
}

void RkButton::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  // GTK3 keeps only what is drawn while painting, so the background is drawn here too.
  Render(dc);
}

void RkButton::OnEraseBackground(wxEraseEvent& event) {
  if (!background_ || !background_->IsOk()) {
    event.Skip();
    return;
  }
  if (event.GetDC()) {
    DrawParentBackground(*event.GetDC());
    return;
  }
  wxClientDC dc(this);
  DrawParentBackground(dc);
}

void RkButton::DrawParentBackground(wxDC& dc) {
  if (!background_ || !background_->IsOk()) return;
  // Only the part of the parent's image that exists under the button.
  const wxRect rect = GetRect();
  const wxBitmap piece = SkinPiece::Cut(*background_, SkinPiece::Clip(rect, *background_));
  if (piece.IsOk()) dc.DrawBitmap(piece, SkinPiece::Offset(rect), false);
}

void RkButton::Render(wxDC& dc) {
  if (background_ && background_->IsOk()) {
    DrawParentBackground(dc);
  } else if (GetParent()) {
    shape_.PaintOutside(dc, GetSize(), GetParent()->GetBackgroundColour());
  }
  shape_.DrawFaces(dc, bitmaps_.Get(SLOT_NORMAL), StateFace());
}

const wxBitmap* RkButton::StateFace() const {
  if (!IsThisEnabled()) return bitmaps_.Get(SLOT_DISABLED);
  if (state_ == STATE_CURRENT) return bitmaps_.Get(SLOT_CURRENT);
  if (state_ == STATE_PRESSED) return bitmaps_.Get(SLOT_PRESSED);
  if (state_ == STATE_NORMAL && HasFocus()) return bitmaps_.Get(SLOT_FOCUSED);
  return nullptr;
}

void RkButton::Repaint() {
  Refresh(true);
  Update();
}

void RkButton::OnFocus(wxFocusEvent&) { Repaint(); }

void RkButton::OnEnterWindow(wxMouseEvent&) {
  state_ = STATE_CURRENT;
  Repaint();
}

void RkButton::OnLeaveWindow(wxMouseEvent&) {
  state_ = STATE_NORMAL;
  Repaint();
}

void RkButton::OnLeftDown(wxMouseEvent&) {
  state_ = STATE_PRESSED;
  Repaint();
}

void RkButton::OnLeftUp(wxMouseEvent& event) {
  // GTK delivers the release to the pressed window wherever the pointer is: a release
  // outside the button is no click.
  if (state_ == STATE_PRESSED && PushButtonEvents::IsInside(this, event)) {
    PushButtonEvents::SendClick(this);
  }
  state_ = STATE_CURRENT;
  Repaint();
}
