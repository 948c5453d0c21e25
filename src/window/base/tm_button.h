// A two-image button that stays pressed: one image while not selected, another while
// selected. A click on an unselected button first asks its handlers through
// EVT_TM_BUTTON_SELECTING (they veto by setting the event's integer to 0), then its group
// selects it.
#pragma once

#include <wx/bitmap.h>
#include <wx/control.h>

class TmButtonGroup;

// Command event: id = the button's id, integer preset to 1; a handler that sets it to 0
// keeps the button unselected. No event object.
wxDECLARE_EVENT(EVT_TM_BUTTON_SELECTING, wxCommandEvent);

class TmButton : public wxControl {
 public:
  TmButton() = default;
  TmButton(wxWindow* parent, wxWindowID id, const wxBitmap& normal, const wxBitmap& selected,
           const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
           long style = wxBORDER_NONE, const wxValidator& validator = wxDefaultValidator);

  // The size is the caller's: nothing sizes the button to its images.
  bool Create(wxWindow* parent, wxWindowID id, const wxBitmap& normal, const wxBitmap& selected,
              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
              long style = wxBORDER_NONE, const wxValidator& validator = wxDefaultValidator);

  // true selects the button (in a group, through the group, which unselects the others).
  // false unselects a button in no group; a grouped button keeps the group's selection
  // (the group always keeps the one it has) and is never selected by it.
  void SetSelected(bool selected);
  bool IsSelected() const { return selected_; }
  // The flag alone, without the group or a repaint (the group uses it).
  void SetSelectedFlag(bool selected) { selected_ = selected; }
  // Drawn when the background is erased; none by default.
  void SetBackground(const wxBitmap& background) { background_ = background; }
  void SetGroup(TmButtonGroup* group) { group_ = group; }
  void SetIndex(int index) { index_ = index; }
  int GetIndex() const { return index_; }
  // In a group: a group is set and holds this button at index_.
  bool IsInGroup() const;
  const wxBitmap& GetCurrentBitmap() const;

  // Paints the button on any device context: the background, when there is one, then
  // the current image with its mask.
  void Render(wxDC& dc);

 private:
  void OnEraseBackground(wxEraseEvent& event);
  void OnPaint(wxPaintEvent& event);
  void OnLeftDown(wxMouseEvent& event);

  TmButtonGroup* group_ = nullptr;
  int index_ = -1;
  wxBitmap normal_bitmap_;
  wxBitmap selected_bitmap_;
  wxBitmap background_;
  bool selected_ = false;

  wxDECLARE_DYNAMIC_CLASS(TmButton);
  wxDECLARE_EVENT_TABLE();
};
