// A push button with six image slots, shaped to its normal image. After a click it
// shows its normal image until the pointer leaves and enters again.
#pragma once

#include <wx/bitmap.h>

#include <window/base/rk_shaped_button.h>

class RKDecorationButton : public RkShapedButton {
 public:
  enum State { STATE_NORMAL = 0, STATE_PRESSED = 2, STATE_RELEASED = 3, STATE_CURRENT = 5 };
  // Slot 3 is kept for callers of SetBitmap; painting never reads it.
  enum Slot {
    SLOT_NORMAL = 0,
    SLOT_DISABLED = 1,
    SLOT_PRESSED = 2,
    SLOT_SPARE = 3,
    SLOT_FOCUSED = 4,
    SLOT_CURRENT = 5,
    SLOT_COUNT = 6
  };

  RKDecorationButton() : RkShapedButton(SLOT_COUNT, STATE_CURRENT) { Init(); }
  // Takes the normal image over.
  RKDecorationButton(wxBitmap* normal, wxWindow* parent, wxWindowID id,
                     const wxPoint& pos = wxDefaultPosition, long style = wxBORDER_NONE,
                     const wxValidator& validator = wxDefaultValidator);

  // The size is the normal image's, and so is the outline.
  bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
              long style = wxBORDER_NONE, const wxValidator& validator = wxDefaultValidator);
  void Init() { Clear(); }

  // Takes the image over; the one it replaces is deleted unless another slot holds it.
  void SetBitmap(int index, wxBitmap* bitmap) { SetSlot(index, bitmap); }
  // Normal, current and pressed images, and the fourth, the image shown while the
  // button has the keyboard focus.
  void SetBitmaps(wxBitmap* normal, wxBitmap* current, wxBitmap* pressed, wxBitmap* focused);

  // Always true.
  bool Enable(bool enable = true) override;
  virtual bool Disable();

  // Paints the button on any device context: the parent's colour outside the outline,
  // the faces inside it.
  void Render(wxDC& dc) override;

 protected:
  void OnLeftUp(wxMouseEvent& event) override;

 private:
  // Drawn over the normal face: the disabled face, else the face of the state.
  const wxBitmap* StateFace() const;

  wxDECLARE_DYNAMIC_CLASS(RKDecorationButton);
};
