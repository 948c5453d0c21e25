// A push button drawn entirely from images, one per state, over a piece of its parent's
// background or a plain colour. A press released over it sends the toolkit's button
// click.
#pragma once

#include <wx/bitmap.h>

#include <window/base/pn_push_button.h>

class PnBitmapButton : public PnPushButton {
 public:
  PnBitmapButton() = default;
  PnBitmapButton(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize, long style = wxBORDER_NONE,
                 const wxValidator& validator = wxDefaultValidator);
  ~PnBitmapButton() override;

  bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxBORDER_NONE,
              const wxValidator& validator = wxDefaultValidator);

  // The button owns the normal, pressed and current images.
  PnBitmapButton* SetNormalBitmap(wxBitmap* bitmap);
  PnBitmapButton* SetPressedBitmap(wxBitmap* bitmap);
  PnBitmapButton* SetCurrentBitmap(wxBitmap* bitmap);
  // Borrowed: the button never deletes the disabled image.
  PnBitmapButton* SetDisabledBitmap(wxBitmap* bitmap);
  PnBitmapButton* SetBackgroundBitmap(const wxBitmap& background);

  bool SetBackgroundColour(const wxColour& colour) override;

  // Paints the whole button (background, face, outline) on any device context.
  void Render(wxDC& dc) override;

 protected:
  void DrawBackground(wxDC& dc);

 private:
  void DrawFace(wxDC& dc);

  wxBitmap background_;
  bool use_background_bitmap_ = false;
  wxBitmap* normal_bitmap_ = nullptr;
  wxBitmap* pressed_bitmap_ = nullptr;
  wxBitmap* current_bitmap_ = nullptr;
  wxBitmap* disabled_bitmap_ = nullptr;

  wxDECLARE_DYNAMIC_CLASS(PnBitmapButton);
};
