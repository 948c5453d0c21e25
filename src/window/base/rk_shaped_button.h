// What the two shaped push buttons share: owned picture slots (slot 0 the normal
// picture, which gives the size and the outline), the outline kept as a region, a state
// that the pointer sets (entering: the button's own "current" value, leaving: 0, a
// press: 2), and a repaint on every change and on focus changes. Each button draws its
// own face (Render) and decides what a release does.
#pragma once

#include <wx/bitmap.h>
#include <wx/control.h>

#include <window/base/bitmap_slots.h>
#include <window/base/child_shape.h>

class RkShapedButton : public wxControl {
 public:
  enum { STATE_NORMAL = 0, STATE_PRESSED = 2 };

  wxBitmap* GetBitmap(int index) const { return bitmaps_.Get(index); }
  void SetState(int state) { state_ = state; }
  int GetState() const { return state_; }

  // Shapes the button to the picture's opaque part (its alpha, else its mask, else the
  // whole rectangle).
  void SetShape(wxBitmap* bitmap);
  const ChildShape& GetShape() const { return shape_; }

  // Paints the button on any device context.
  virtual void Render(wxDC& dc) = 0;

 protected:
  RkShapedButton(int slot_count, int current_state)
      : bitmaps_(slot_count), current_state_(current_state) {}

  // The toolkit's Create at the normal picture's size, then the outline of that picture.
  bool CreateShaped(wxWindow* parent, wxWindowID id, const wxPoint& pos, long style,
                    const wxValidator& validator);
  // Normal state, every slot empty.
  void Clear();
  void SetSlot(int index, wxBitmap* bitmap) { bitmaps_.Set(index, bitmap); }
  // The toolkit's Enable, then an immediate repaint; the toolkit's result.
  bool EnableAndRepaint(bool enable);
  void Repaint();

  wxSize DoGetBestSize() const override;
  bool TryBefore(wxEvent& event) override;

  // A release: what it does is the button's own.
  virtual void OnLeftUp(wxMouseEvent& event) = 0;

 private:
  void OnPaint(wxPaintEvent& event);
  void OnFocus(wxFocusEvent& event);
  void OnEnterWindow(wxMouseEvent& event);
  void OnLeaveWindow(wxMouseEvent& event);
  void OnLeftDown(wxMouseEvent& event);

  BitmapSlots bitmaps_;
  ChildShape shape_;
  int state_ = STATE_NORMAL;
  const int current_state_;

  wxDECLARE_EVENT_TABLE();
};
