// A push button painted from up to five state images over the piece of its parent's
// background that lies under it, shaped to its normal image. A press released over it
// sends the toolkit's button click.
#pragma once

#include <wx/bitmap.h>

#include <window/base/rk_shaped_button.h>

class RkButton : public RkShapedButton {
 public:
  enum State { STATE_NORMAL = 0, STATE_CURRENT = 1, STATE_PRESSED = 2 };
  enum Slot {
    SLOT_NORMAL = 0,
    SLOT_CURRENT = 1,
    SLOT_PRESSED = 2,
    SLOT_FOCUSED = 3,
    SLOT_DISABLED = 4,
    SLOT_COUNT = 5
  };

  RkButton() : RkShapedButton(SLOT_COUNT, STATE_CURRENT) { Init(); }
  // The button owns the five images (one image may serve several states; any but the
  // normal one may be null); the parent background stays the caller's and must outlive
  // the button.
  RkButton(wxBitmap* parent_background, wxBitmap* normal, wxBitmap* current, wxBitmap* pressed,
           wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
           wxBitmap* focused = nullptr, wxBitmap* disabled = nullptr);

  // The size is the normal image's, and so is the outline.
  bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition);
  void Init();

  // Takes the image over; the one it replaces is deleted unless another state uses it.
  void SetStateBitmap(int index, wxBitmap* bitmap) { SetSlot(index, bitmap); }
  void SetBackground(wxBitmap* background) { background_ = background; }
  wxBitmap* GetParentBackground() const { return background_; }

  bool Enable(bool enable = true) override;

  // Paints the button on any device context: the parent background's piece, then the
  // faces inside the outline.
  void Render(wxDC& dc) override;

 protected:
  void OnLeftUp(wxMouseEvent& event) override;

 private:
  void DrawParentBackground(wxDC& dc);
  // Drawn over the normal face: the disabled face, else the face of the state.
  const wxBitmap* StateFace() const;
  void OnEraseBackground(wxEraseEvent& event);

  wxBitmap* background_ = nullptr;

  wxDECLARE_DYNAMIC_CLASS(RkButton);
  wxDECLARE_EVENT_TABLE();
};
