/*
 * Implements the toggle button's selection and painting. When IsInGroup holds, selection goes
 * through the group; otherwise it sets selected_ directly. A left press on an unselected button
 * sends EVT_TM_BUTTON_SELECTING synchronously and selects only if no handler cleared the integer.
 * Erase and paint events both draw the background, and painting draws the current image over it.
 */
#include <window/base/tm_button.h>

#include <wx/dcclient.h>

#include <window/base/tm_button_group.h>

wxDEFINE_EVENT(EVT_TM_BUTTON_SELECTING, wxCommandEvent);

wxIMPLEMENT_DYNAMIC_CLASS(TmButton, wxControl);

wxBEGIN_EVENT_TABLE(TmButton, wxControl)
  EVT_ERASE_BACKGROUND(TmButton::OnEraseBackground)
  EVT_PAINT(TmButton::OnPaint)
  EVT_LEFT_DOWN(TmButton::OnLeftDown)
wxEND_EVENT_TABLE()

TmButton::TmButton(wxWindow* parent, wxWindowID id, const wxBitmap& normal,
                   const wxBitmap& selected, const wxPoint& pos, const wxSize& size, long style,
                   const wxValidator& validator) {
  Create(parent, id, normal, selected, pos, size, style, validator);
}

bool TmButton::Create(wxWindow* parent, wxWindowID id, const wxBitmap& normal,
                      const wxBitmap& selected, const wxPoint& pos, const wxSize& size, long style,
                      const wxValidator& validator) {
  // Erase style keeps erase events coming, which OnEraseBackground uses to draw background_.
  SetBackgroundStyle(wxBG_STYLE_ERASE);
  if (!wxControl::Create(parent, id, pos, size, style, validator, wxControlNameStr)) return false;
  normal_bitmap_ = normal;
  selected_bitmap_ = selected;
  selected_ = false;
  index_ = -1;
  return true;
}

// A group_ pointer alone is not enough: the index must be in range and the group's slot must hold
// this very button.
bool TmButton::IsInGroup() const { return group_ && index_ >= 0 && group_->GetAt(index_) == this; }

void TmButton::SetSelected(bool selected) {
  if (!IsInGroup()) {
    selected_ = selected;
    Refresh();
    return;
  }
  if (selected) {
    // The group clears the previous choice and sets this flag, repainting both buttons.
    group_->Select(index_);
  } else if (group_->GetSelectedButton() != this && selected_) {
    // Flagged but not the group's choice: only the flag goes.
    selected_ = false;
    Refresh();
  }
}

const wxBitmap& TmButton::GetCurrentBitmap() const {
  return selected_ ? selected_bitmap_ : normal_bitmap_;
}

void TmButton::OnEraseBackground(wxEraseEvent& event) {
  // Never skipped: without a background nothing is erased.
  wxDC* dc = event.GetDC();
  if (dc && background_.IsOk()) dc->DrawBitmap(background_, 0, 0, true);
}

void TmButton::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  // GTK3 keeps only what is drawn while painting, so the background is drawn here too.
  Render(dc);
}

void TmButton::Render(wxDC& dc) {
  if (background_.IsOk()) dc.DrawBitmap(background_, 0, 0, true);
  const wxBitmap& image = GetCurrentBitmap();
  if (image.IsOk()) dc.DrawBitmap(image, 0, 0, true);
}

void TmButton::OnLeftDown(wxMouseEvent&) {
  // A press on the already selected button does nothing and sends no event.
  if (selected_) return;
  wxCommandEvent selecting(EVT_TM_BUTTON_SELECTING, GetId());
  selecting.SetInt(1);
  // ProcessEvent runs the handlers before it returns, so their veto can be read on the next line.
  GetEventHandler()->ProcessEvent(selecting);
  if (selecting.GetInt() != 0 && IsInGroup()) group_->Select(index_);
}
