/*
 * A check box drawn by the native renderer over an optional piece of its parent's background, with
 * its label beside it. A press and release inside the control flips the value and sends
 * EVT_PN_CHECK_BOX_CLICKED with the new value in its int. SetValue changes the value without
 * sending that event.
 */
#include <window/base/pn_check_box.h>

#include <algorithm>
#include <cstdlib>

#include <wx/dcclient.h>
#include <wx/renderer.h>

#include <window/base/skin_piece.h>

wxDEFINE_EVENT(EVT_PN_CHECK_BOX_CLICKED, wxCommandEvent);

wxIMPLEMENT_DYNAMIC_CLASS(PnCheckBox, wxControl);

wxBEGIN_EVENT_TABLE(PnCheckBox, wxControl)
  EVT_PAINT(PnCheckBox::OnPaint)
  EVT_LEFT_DOWN(PnCheckBox::OnLeftDown)
  EVT_LEFT_DCLICK(PnCheckBox::OnLeftDClick)
  EVT_LEFT_UP(PnCheckBox::OnLeftUp)
wxEND_EVENT_TABLE()

namespace {
const int kDisabledBits = 10;
}

PnCheckBox::PnCheckBox(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                       long style, const wxValidator& validator) {
  Create(parent, id, pos, size, style, validator);
}

bool PnCheckBox::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                        long style, const wxValidator& validator) {
  if (!wxControl::Create(parent, id, pos, size, style, validator, wxControlNameStr)) return false;
  // The paint handler draws the whole area, background included, so the toolkit need not erase it
  // first.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  check_size_ = wxRendererNative::Get().GetCheckBoxSize(this);
  state_ = CHECK_BOX_UNCHECKED;
  checked_ = pressed_ = false;
  spacing_ = 6;
  return true;
}

void PnCheckBox::SetLabel(const wxString& label) {
  label_ = label;
  const wxSize text = GetTextExtent(label_);
  // Example: a 16x16 box, 6 pixels of spacing and a 50x15 label make the control 72 by 16.
  SetSize(check_size_.x + spacing_ + text.x, std::max(text.y, check_size_.y));
}

PnCheckBox* PnCheckBox::SetValue(bool value) {
  checked_ = value;
  state_ = checked_ ? CHECK_BOX_CHECKED : CHECK_BOX_UNCHECKED;
  // A disabled box keeps its disabled bits, so the new value still paints greyed.
  if (!IsEnabled()) state_ |= kDisabledBits;
  Refresh();
  return this;
}

PnCheckBox* PnCheckBox::SetBackground(const wxBitmap& background, int no_background) {
  background_[0] = background;
  no_background_ = no_background;
  return this;
}

bool PnCheckBox::Enable(bool enable) {
  if (enable) {
    state_ = checked_ ? CHECK_BOX_CHECKED : CHECK_BOX_UNCHECKED;
  } else {
    state_ |= kDisabledBits;
  }
  Refresh(false);
  Update();
  return wxWindowBase::Enable(enable);
}

void PnCheckBox::OnLeftDown(wxMouseEvent&) { pressed_ = true; }

// The second press of a double click arrives as this event instead of a left-down; setting
// pressed_ here lets that second release flip the box again.
void PnCheckBox::OnLeftDClick(wxMouseEvent&) { pressed_ = true; }

void PnCheckBox::OnLeftUp(wxMouseEvent& event) {
  if (!pressed_) return;
  pressed_ = false;
  // GTK hands the release to the control that had the press even when the pointer has
  // left it; only a release over the control is a click.
  if (!wxRect(GetClientSize()).Contains(event.GetPosition())) return;
  checked_ = !checked_;
  state_ = checked_ ? CHECK_BOX_CHECKED : CHECK_BOX_UNCHECKED;
  Refresh(true);
  wxCommandEvent click(EVT_PN_CHECK_BOX_CLICKED, GetId());
  click.SetInt(checked_ ? 1 : 0);
  // The event goes through the control's own handler; as a command event it then propagates to the
  // parents.
  GetEventHandler()->ProcessEvent(click);
}

void PnCheckBox::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  Render(dc);
}

void PnCheckBox::Render(wxDC& dc) {
  // A nonzero no_background_ skips the parent's piece; otherwise the piece is recut against the
  // control's current rectangle on every paint.
  if (!no_background_) {
    CutBackgroundPiece();
    if (background_[1].IsOk()) {
      dc.DrawBitmap(background_[1], SkinPiece::Offset(background_rect_), true);
    }
  }
  const int height = GetSize().y;
  const wxSize box = wxRendererNative::Get().GetCheckBoxSize(this);
  int flags = 0;
  if (state_ == CHECK_BOX_CHECKED || state_ == CHECK_BOX_CHECKED_DISABLED) {
    flags |= wxCONTROL_CHECKED;
  }
  const bool disabled = state_ >= CHECK_BOX_UNCHECKED_DISABLED;
  if (disabled) flags |= wxCONTROL_DISABLED;
  // The box is centred vertically: a 20-pixel-high control with a 16-pixel box places it at y = 2,
  // and the label is centred the same way.
  wxRendererNative::Get().DrawCheckBox(
      this, dc, wxRect(0, std::abs(height - box.y) / 2, box.x, box.y), flags);

  dc.SetFont(GetFont());
  dc.SetTextForeground(disabled ? wxColour(128, 128, 128) : *wxBLACK);
  const wxSize text = dc.GetTextExtent(label_);
  dc.DrawText(label_, box.x + spacing_, std::abs(height - text.y) / 2);
}

void PnCheckBox::CutBackgroundPiece() {
  SkinPiece::Recut(background_, background_rect_, GetRect());
}
