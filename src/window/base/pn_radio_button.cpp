/*
 * Implements the image radio button. Create stores the two state images and the parent's full
 * background, and SetLabel sizes the window to the image and its label. Render paints the
 * background piece, the image for the current value and the label. A click only sends
 * EVT_PN_RADIO_CLICKED; the group's Select is what sets checked_ on the new button and clears it
 * on the previous one.
 */
#include <window/base/pn_radio_button.h>

#include <algorithm>
#include <cstdlib>

#include <wx/dcbuffer.h>

#include <window/base/pn_radio_group.h>
#include <window/base/skin_piece.h>

wxDEFINE_EVENT(EVT_PN_RADIO_CLICKED, wxCommandEvent);

wxIMPLEMENT_DYNAMIC_CLASS(PnRadioButton, wxControl);

wxBEGIN_EVENT_TABLE(PnRadioButton, wxControl)
  EVT_PAINT(PnRadioButton::OnPaint)
  EVT_LEFT_DOWN(PnRadioButton::OnLeftDown)
wxEND_EVENT_TABLE()

PnRadioButton::PnRadioButton(wxWindow* parent, wxWindowID id, const wxBitmap& unchecked,
                             const wxBitmap& checked, const wxBitmap& background,
                             const wxPoint& pos, const wxSize& size, long style,
                             const wxValidator& validator) {
  Create(parent, id, unchecked, checked, background, pos, size, style, validator);
}

bool PnRadioButton::Create(wxWindow* parent, wxWindowID id, const wxBitmap& unchecked,
                           const wxBitmap& checked, const wxBitmap& background, const wxPoint& pos,
                           const wxSize& size, long style, const wxValidator& validator) {
  if (!wxControl::Create(parent, id, pos, size, style, validator, wxControlNameStr)) return false;
  background_[0] = background;
  unchecked_bitmap_ = unchecked;
  checked_bitmap_ = checked;
  checked_ = false;
  index_ = -1;
  spacing_ = 6;
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  return true;
}

void PnRadioButton::SetLabel(const wxString& label, int under) {
  label_ = label;
  label_under_ = under;
  const wxSize text = GetTextExtent(label_);
  if (under == 0) {
    // Beside the image: width = checked image + spacing + text, height = the taller of text and
    // image; a 16x16 image, spacing 6 and a 40x13 label give 62x16.
    SetSize(checked_bitmap_.GetWidth() + spacing_ + text.x,
            std::max(text.y, checked_bitmap_.GetHeight()));
    return;
  }
  // Under the image: the label goes right below it, and the button grows to hold both.
  label_under_y_ = unchecked_bitmap_.GetHeight();
  // A 16x16 image and a 40x13 label give a 40x29 button, the label starting at y 16.
  SetSize(std::max(unchecked_bitmap_.GetWidth(), text.x), label_under_y_ + text.y);
}

void PnRadioButton::SetLabel(const wxString& label) { SetLabel(label, label_under_); }

void PnRadioButton::SetChecked(bool value) {
  checked_ = value;
  // Outside a group (index_ -1) only the flag changes and nothing is refreshed, so the new image
  // shows at the next repaint.
  if (index_ >= 0) group_->Select(index_);
}

void PnRadioButton::OnLeftDown(wxMouseEvent&) {
  // A checked button ignores presses, so the mouse can never uncheck it and no event is sent.
  if (checked_) return;
  wxCommandEvent click(EVT_PN_RADIO_CLICKED, GetId());
  click.SetInt(index_);
  // A handler that does not process the event refuses the choice.
  const bool accepted = GetEventHandler()->ProcessEvent(click);
  // A button outside any group sends the event but its value stays unchanged.
  if (accepted && index_ >= 0) group_->Select(index_);
}

void PnRadioButton::OnPaint(wxPaintEvent&) {
  wxBufferedPaintDC dc(this);
  Render(dc);
}

void PnRadioButton::Render(wxDC& dc) {
  if (background_[0].IsOk()) {
    // Each paint passes the current GetRect() to the recut; background_[1], tested afterwards, is
    // the piece that gets drawn.
    CutBackgroundPiece();
    if (background_[1].IsOk()) {
      dc.DrawBitmap(background_[1], SkinPiece::Offset(background_rect_), true);
    }
  }
  const wxBitmap& image = checked_ ? checked_bitmap_ : unchecked_bitmap_;
  const int height = GetSize().y;
  // The image is centred vertically in the window's current height.
  if (image.IsOk()) dc.DrawBitmap(image, 0, (height - image.GetHeight()) / 2, true);

  dc.SetFont(GetFont());
  dc.SetTextForeground(GetForegroundColour());
  const wxSize text = dc.GetTextExtent(label_);
  if (label_under_ == 0) {
    dc.DrawText(label_, image.GetWidth() + spacing_, (height - text.y) / 2);
  } else {
    // x is half the absolute difference of image and label widths: a 16-wide image and a 40-wide
    // label give x 12, while the image stays at x 0.
    dc.DrawText(label_, std::abs(image.GetWidth() - text.x) / 2, label_under_y_);
  }
}

void PnRadioButton::CutBackgroundPiece() {
  SkinPiece::Recut(background_, background_rect_, GetRect());
}
