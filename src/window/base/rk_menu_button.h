// One title of the skinned menu bar: its label drawn on the piece of the bar's image
// under it, in one colour at rest and another while lit. A press sends the toolkit's
// button click to the bar, which opens the title's menu.
#pragma once

#include <wx/bitmap.h>
#include <wx/control.h>

class wxMenu;

class RkMenuButton : public wxControl {
 public:
  enum { BITMAP_NORMAL = 0, BITMAP_CURRENT = 1, BITMAP_DISABLED = 2, BITMAP_COUNT = 3 };

  RkMenuButton() { Init(); }
  // Cuts (label width + 16) x (label height) from the bar image at pos and draws the
  // label on two copies of it. The menu stays the caller's.
  RkMenuButton(wxMenu* menu, const wxString& label, wxBitmap* bar_image, wxWindow* parent,
               wxWindowID id, const wxColour& normal_colour, const wxColour& current_colour,
               const wxPoint& pos = wxDefaultPosition, long style = wxBORDER_NONE,
               const wxValidator& validator = wxDefaultValidator);

  // The size is the normal image's.
  bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
              long style = wxBORDER_NONE, const wxValidator& validator = wxDefaultValidator);

  bool Enable(bool enable = true) override;

  // Lit (current image) or at rest, repainted at once.
  void ShowCurrent();
  void ShowNormal();

  int GetCurrent() const { return current_; }
  void SetCurrent(int current) { current_ = current; }
  // While off, the pointer entering and leaving the title does not change its light.
  bool IsHoverTracking() const { return track_hover_ != 0; }
  void SetHoverTracking(bool track) { track_hover_ = track ? 1 : 0; }
  // Index BITMAP_NORMAL, BITMAP_CURRENT or BITMAP_DISABLED; others give the null bitmap.
  const wxBitmap& GetBitmap(int index) const;
  void SetBitmap(int index, const wxBitmap& bitmap);
  wxMenu* GetMenu() const { return menu_; }
  void SetMenu(wxMenu* menu) { menu_ = menu; }

  // Paints the title on any device context.
  void Render(wxDC& dc);

 protected:
  wxSize DoGetBestSize() const override;

 private:
  void Init();
  void ComposeImages(const wxString& label, const wxBitmap* bar_image, const wxPoint& pos,
                     const wxColour& normal_colour, const wxColour& current_colour);
  void OnPaint(wxPaintEvent& event);
  void OnEnterWindow(wxMouseEvent& event);
  void OnLeaveWindow(wxMouseEvent& event);
  void OnLeftDown(wxMouseEvent& event);

  int current_ = 0;
  int track_hover_ = 1;
  wxBitmap bitmaps_[BITMAP_COUNT];
  wxMenu* menu_ = nullptr;

  wxDECLARE_DYNAMIC_CLASS(RkMenuButton);
  wxDECLARE_EVENT_TABLE();
};
