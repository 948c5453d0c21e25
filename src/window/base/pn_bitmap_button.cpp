/*
 * Draws an image push button: Render paints the background, either a cropped parent piece or the
 * background colour, then the face picked by the button's state. Whichever of SetBackgroundBitmap
 * and SetBackgroundColour was called last decides which background is used.
 */
#include <window/base/pn_bitmap_button.h>

#include <wx/dc.h>

// Registered, as the class factory knows it, with wxControl as its base.
wxIMPLEMENT_DYNAMIC_CLASS(PnBitmapButton, wxControl);

PnBitmapButton::PnBitmapButton(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                               const wxSize& size, long style, const wxValidator& validator) {
  Create(parent, id, pos, size, style, validator);
}

PnBitmapButton::~PnBitmapButton() {
  delete normal_bitmap_;
  normal_bitmap_ = nullptr;
  delete current_bitmap_;
  current_bitmap_ = nullptr;
  delete pressed_bitmap_;
  pressed_bitmap_ = nullptr;
}

bool PnBitmapButton::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                            long style, const wxValidator& validator) {
  // The pointers are cleared before the toolkit call, so a failed creation leaves no images to
  // draw or delete.
  normal_bitmap_ = pressed_bitmap_ = current_bitmap_ = disabled_bitmap_ = nullptr;
  if (!CreateButton(parent, id, pos, size, style, validator)) return false;
  // A new button paints its background colour until SetBackgroundBitmap is called.
  use_background_bitmap_ = false;
  return true;
}

PnBitmapButton* PnBitmapButton::SetNormalBitmap(wxBitmap* bitmap) {
  normal_bitmap_ = bitmap;
  return this;
}

PnBitmapButton* PnBitmapButton::SetPressedBitmap(wxBitmap* bitmap) {
  pressed_bitmap_ = bitmap;
  return this;
}

PnBitmapButton* PnBitmapButton::SetCurrentBitmap(wxBitmap* bitmap) {
  current_bitmap_ = bitmap;
  return this;
}

PnBitmapButton* PnBitmapButton::SetDisabledBitmap(wxBitmap* bitmap) {
  disabled_bitmap_ = bitmap;
  return this;
}

PnBitmapButton* PnBitmapButton::SetBackgroundBitmap(const wxBitmap& background) {
  background_ = background;
  use_background_bitmap_ = true;
  return this;
}

bool PnBitmapButton::SetBackgroundColour(const wxColour& colour) {
  use_background_bitmap_ = false;
  return wxControl::SetBackgroundColour(colour);
}

void PnBitmapButton::Render(wxDC& dc) {
  DrawBackground(dc);
  DrawFace(dc);
}

void PnBitmapButton::DrawBackground(wxDC& dc) {
  if (use_background_bitmap_) {
    if (background_.IsOk()) dc.DrawBitmap(background_, 0, 0, true);
    // In bitmap mode an invalid background paints nothing rather than falling back to the colour.
    return;
  }
  const wxColour colour = GetBackgroundColour();
  dc.SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
  // Pen and brush share the colour, so the rectangle's outline does not show.
  dc.SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
  const wxSize size = GetSize();
  dc.DrawRectangle(0, 0, size.x, size.y);
}

void PnBitmapButton::DrawFace(wxDC& dc) {
  const ButtonState state = GetState();
  // Pressed and disabled fall back to the normal image when their own is missing; BUTTON_RELEASED
  // and BUTTON_EXITED show the normal image.
  const wxBitmap* face = normal_bitmap_;
  if (state == BUTTON_CURRENT) {
    face = current_bitmap_;
  } else if (state == BUTTON_PRESSED && pressed_bitmap_) {
    face = pressed_bitmap_;
  } else if (state == BUTTON_DISABLED && disabled_bitmap_) {
    face = disabled_bitmap_;
  }
  // The face is drawn with its mask, so its transparent parts show the background painted first.
  if (face && face->IsOk()) dc.DrawBitmap(*face, 0, 0, true);
  if (state == BUTTON_CURRENT && !current_bitmap_) {
    // Hover without a hover image: a one-pixel red frame along the edges.
    const wxSize size = GetSize();
    dc.SetPen(*wxRED_PEN);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(0, 0, size.x, size.y);
  }
}
