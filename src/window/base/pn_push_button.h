// What the image and the text push buttons share: the state follows the pointer and the
// left button, each change repainting at once; a press released over the button sends
// the toolkit's button click; Enable sets the state too. Each button draws its own face
// (Render), and its size is the one its owner or its label gave it.
#pragma once

#include <wx/control.h>

#include <window/base/button_state.h>

class wxDC;

class PnPushButton : public wxControl {
 public:
  // The state becomes BUTTON_NORMAL or BUTTON_DISABLED, whether or not the enabled state
  // changes, and the button repaints before the toolkit's Enable runs.
  bool Enable(bool enable = true) override;
  // Hides the toolkit's non-virtual Disable so that a derived button's Enable runs.
  virtual bool Disable();

  // Paints the whole button on any device context.
  virtual void Render(wxDC& dc) = 0;

 protected:
  PnPushButton() = default;

  // The toolkit's Create with the control name; the button paints every pixel itself.
  bool CreateButton(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                    long style, const wxValidator& validator);
  wxSize DoGetBestSize() const override;
  ButtonState GetState() const { return state_; }

  // Paints through Render on a plain paint DC.
  virtual void OnPaint(wxPaintEvent& event);
  virtual void OnEnterWindow(wxMouseEvent& event);
  virtual void OnLeaveWindow(wxMouseEvent& event);
  virtual void OnLeftDown(wxMouseEvent& event);
  virtual void OnLeftDClick(wxMouseEvent& event);
  // A press released over the button is a click: BUTTON_RELEASED, a repaint, then the
  // click. GTK delivers the release to the pressed window even when the pointer left it;
  // such a release sends nothing and leaves the button in BUTTON_EXITED.
  virtual void OnLeftUp(wxMouseEvent& event);

 private:
  // Stores the state, then Refresh(erase) and an immediate Update().
  void ChangeState(ButtonState state, bool erase);

  ButtonState state_ = BUTTON_NORMAL;

  wxDECLARE_EVENT_TABLE();
};
