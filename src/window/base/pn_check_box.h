// A check box whose box is drawn by the native renderer over the piece of its parent's
// background under it, the label right of the box. A click (press and release over the
// control) toggles the value, then sends EVT_PN_CHECK_BOX_CLICKED with the new value.
#pragma once

#include <wx/bitmap.h>
#include <wx/control.h>

// Command event: id = the check box's id, integer = the new value (1 or 0).
wxDECLARE_EVENT(EVT_PN_CHECK_BOX_CLICKED, wxCommandEvent);

enum CheckBoxState {
  CHECK_BOX_UNCHECKED = 0,
  CHECK_BOX_CHECKED = 1,
  CHECK_BOX_UNCHECKED_DISABLED = 10,
  CHECK_BOX_CHECKED_DISABLED = 11,
};

class PnCheckBox : public wxControl {
 public:
  PnCheckBox() = default;
  PnCheckBox(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
             const wxSize& size = wxDefaultSize, long style = wxBORDER_NONE,
             const wxValidator& validator = wxDefaultValidator);

  bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxBORDER_NONE,
              const wxValidator& validator = wxDefaultValidator);

  // Stores the label and sizes the control to the box, the spacing and the label. It is
  // the toolkit's own SetLabel, so it returns nothing.
  void SetLabel(const wxString& label) override;
  wxString GetLabel() const override { return label_; }

  // Sends no event.
  PnCheckBox* SetValue(bool value);
  bool GetValue() const { return checked_; }

  // no_background non-zero: no background piece is painted.
  PnCheckBox* SetBackground(const wxBitmap& background, int no_background);

  bool Enable(bool enable = true) override;
  // Hides the toolkit's non-virtual Disable so that Enable runs through the vtable.
  bool Disable() { return Enable(false); }

  // Paints the whole control on any device context.
  void Render(wxDC& dc);

 private:
  void OnPaint(wxPaintEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnLeftDClick(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void CutBackgroundPiece();

  wxString label_;
  wxSize check_size_;
  int spacing_ = 6;
  bool checked_ = false;
  bool pressed_ = false;
  wxBitmap background_[2];
  wxRect background_rect_;
  int no_background_ = 0;
  int state_ = CHECK_BOX_UNCHECKED;

  wxDECLARE_DYNAMIC_CLASS(PnCheckBox);
  wxDECLARE_EVENT_TABLE();
};
