/*
 * A shaped push button painted in two layers. The first is the piece of the parent's image under
 * the button, or the parent's colour outside the outline when no usable image is set. The second
 * is the normal face with at most one state face over it. Erase events and Render share the
 * background step. A left release always returns the button to the current state.
 */
#include <window/base/rk_button.h>

#include <wx/dcclient.h>

#include <window/base/push_button_events.h>
#include <window/base/skin_piece.h>

// Registered, as the class factory knows it, with wxControl as its base.
wxIMPLEMENT_DYNAMIC_CLASS(RkButton, wxControl);

wxBEGIN_EVENT_TABLE(RkButton, RkShapedButton)
  EVT_ERASE_BACKGROUND(RkButton::OnEraseBackground)
wxEND_EVENT_TABLE()

RkButton::RkButton(wxBitmap* parent_background, wxBitmap* normal, wxBitmap* current,
                   wxBitmap* pressed, wxWindow* parent, wxWindowID id, const wxPoint& pos,
                   wxBitmap* focused, wxBitmap* disabled)
    : RkShapedButton(SLOT_COUNT, STATE_CURRENT) {
  Init();
  // This must come after Init, which resets background_ to null.
  background_ = parent_background;
  SetSlot(SLOT_NORMAL, normal);
  SetSlot(SLOT_CURRENT, current);
  SetSlot(SLOT_PRESSED, pressed);
  SetSlot(SLOT_FOCUSED, focused);
  SetSlot(SLOT_DISABLED, disabled);
  Create(parent, id, pos);
}

void RkButton::Init() {
  background_ = nullptr;
  Clear();
}

bool RkButton::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos) {
  return CreateShaped(parent, id, pos, wxBORDER_NONE, wxDefaultValidator);
}

bool RkButton::Enable(bool enable) { return EnableAndRepaint(enable); }

void RkButton::OnEraseBackground(wxEraseEvent& event) {
  // Skipping lets the default erase run when there is no image to draw.
  if (!background_ || !background_->IsOk()) {
    event.Skip();
    return;
  }
  // The erase event may carry no device context, so a client DC of this window is used instead.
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
  // The rectangle is clipped to the image first, so a button lying partly past the image's edge
  // gets only the overlapping part.
  const wxBitmap piece = SkinPiece::Cut(*background_, SkinPiece::Clip(rect, *background_));
  if (piece.IsOk()) dc.DrawBitmap(piece, SkinPiece::Offset(rect), false);
}

void RkButton::Render(wxDC& dc) {
  if (background_ && background_->IsOk()) {
    DrawParentBackground(dc);
  } else if (GetParent()) {
    GetShape().PaintOutside(dc, GetSize(), GetParent()->GetBackgroundColour());
  }
  GetShape().DrawFaces(dc, GetBitmap(SLOT_NORMAL), StateFace());
}

const wxBitmap* RkButton::StateFace() const {
  // Disabled is checked first, so a disabled button shows its disabled face whatever its state.
  if (!IsThisEnabled()) return GetBitmap(SLOT_DISABLED);
  if (GetState() == STATE_CURRENT) return GetBitmap(SLOT_CURRENT);
  if (GetState() == STATE_PRESSED) return GetBitmap(SLOT_PRESSED);
  // Focus shows only at rest; a normal button without focus gets null here.
  if (GetState() == STATE_NORMAL && HasFocus()) return GetBitmap(SLOT_FOCUSED);
  return nullptr;
}

void RkButton::OnLeftUp(wxMouseEvent& event) {
  // GTK delivers the release to the pressed window wherever the pointer is: a release
  // outside the button is no click.
  if (GetState() == STATE_PRESSED && PushButtonEvents::IsInside(this, event)) {
    // The click is processed before the state changes, so click handlers still see STATE_PRESSED.
    PushButtonEvents::SendClick(this);
  }
  // A release outside the button also ends here, lit as current, not at rest.
  SetState(STATE_CURRENT);
  Repaint();
}
