// A radio button drawn from two images over the piece of its parent's background under
// it, its label beside the image. A click on an unchecked button asks first: it sends
// EVT_PN_RADIO_CLICKED, and its group selects it only when a handler processed that.
#pragma once

#include <wx/bitmap.h>
#include <wx/control.h>

class PnRadioGroup;

// Command event: id = the button's id, integer = its index in its group (-1: none).
wxDECLARE_EVENT(EVT_PN_RADIO_CLICKED, wxCommandEvent);

class PnRadioButton : public wxControl {
 public:
  PnRadioButton() = default;
  PnRadioButton(wxWindow* parent, wxWindowID id, const wxBitmap& unchecked, const wxBitmap& checked,
                const wxBitmap& background, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxBORDER_NONE,
                const wxValidator& validator = wxDefaultValidator);

  bool Create(wxWindow* parent, wxWindowID id, const wxBitmap& unchecked, const wxBitmap& checked,
              const wxBitmap& background, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxBORDER_NONE,
              const wxValidator& validator = wxDefaultValidator);

  // under 0: the label right of the image, the button sized to both; otherwise the
  // label under the image.
  void SetLabel(const wxString& label, int under);
  // The toolkit's SetLabel: the same, keeping the current layout.
  void SetLabel(const wxString& label) override;
  wxString GetLabel() const override { return label_; }

  // In a group this selects the button whatever the value.
  void SetChecked(bool value);
  bool IsChecked() const { return checked_; }

  void SetGroup(PnRadioGroup* group) { group_ = group; }
  void SetIndex(int index) { index_ = index; }
  int GetIndex() const { return index_; }
  void SetSpacing(int spacing) { spacing_ = spacing; }
  int GetSpacing() const { return spacing_; }

  // Paints the whole button on any device context.
  void Render(wxDC& dc);

 private:
  void OnPaint(wxPaintEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void CutBackgroundPiece();

  PnRadioGroup* group_ = nullptr;
  int index_ = -1;
  wxBitmap unchecked_bitmap_;
  wxBitmap checked_bitmap_;
  wxBitmap background_[2];
  wxRect background_rect_;
  wxString label_;
  bool checked_ = false;
  int spacing_ = 6;
  int label_under_ = 0;
  int label_under_y_ = 0;

  // The group checks and unchecks its buttons directly, without events.
  friend class PnRadioGroup;

  wxDECLARE_DYNAMIC_CLASS(PnRadioButton);
  wxDECLARE_EVENT_TABLE();
};
