// A push button whose face is composed around its label from three-slice images (left
// cap, repeated centre piece, right cap), one per state. Mouse handling and the click
// are those of the image button.
#pragma once

#include <wx/bitmap.h>

#include <window/base/pn_push_button.h>

enum BackgroundMode {
  BACKGROUND_CROP = 0,
  BACKGROUND_TILE = 1,
  BACKGROUND_COLOUR = 2,
};

class PnWordButton : public PnPushButton {
 public:
  PnWordButton() = default;

  bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition);

  // Cuts the slices of each valid image; an image with a mask and no alpha gets its
  // alpha from the mask first (the caller's bitmap is replaced by that result).
  virtual PnWordButton* SetBitmaps(wxBitmap& normal, int left_width, int centre_width,
                                   wxBitmap& current, wxBitmap& pressed);
  PnWordButton* SetBackground(const wxBitmap& background, int mode);
  void SetTextY(int y) { text_y_ = y; }

  // Composes the faces around the label and resizes the button to the normal face.
  PnWordButton* SetLabel(const wxString& label, const wxFont& font);
  // The toolkit's SetLabel: the same, in the window's current font.
  void SetLabel(const wxString& label) override;
  wxString GetLabel() const override { return label_; }

  // An independent copy of the normal face with the label drawn on it.
  wxBitmap GetLabelledBitmap();

  bool SetBackgroundColour(const wxColour& colour) override;

  // Paints the whole button (background, face, label) on any device context.
  void Render(wxDC& dc) override;

 protected:
  // Paints through Render on a buffered paint DC.
  void OnPaint(wxPaintEvent& event) override;
  virtual void DrawStateBitmap(wxDC& dc, const wxBitmap& face, const wxBitmap& fallback);
  virtual void DrawBackground(wxDC& dc);
  virtual void DrawLabelOn(wxBitmap& bitmap);
  virtual wxBitmap Compose(const wxBitmap& left, const wxBitmap& centre, const wxBitmap& right);
  virtual void ComputeTextX();
  virtual void ComputeTextY();

 private:
  void CutSlices(wxBitmap& image, int left_width, int centre_width, wxBitmap* slices);
  void DrawLabel(wxDC& dc);
  void CutBackgroundPiece();
  void MakeTiledPiece();

  wxBitmap normal_bitmap_[4];
  wxBitmap pressed_bitmap_[4];
  wxBitmap current_bitmap_[4];
  wxBitmap disabled_bitmap_;
  wxBitmap background_[2];
  wxRect background_rect_;
  BackgroundMode background_mode_ = BACKGROUND_COLOUR;
  wxString label_;
  int text_x_ = 0;
  int text_y_ = 0;

  wxDECLARE_DYNAMIC_CLASS(PnWordButton);
};
