// The three pictures of a themed button, <prefix>-normal.png, -current.png and
// -pressed.png of the theme (ThemePicture::FaceOf), loaded with one rule: without a usable
// normal picture the button cannot be drawn; a pointer-over or pressed picture that cannot
// serve is replaced by the normal one, so the button neither vanishes on hover nor shows
// the image button's red outline. Pictures of a text button must also hold its slices.
// Each picture that cannot serve is named in the log.
#pragma once

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/string.h>
#include <wx/window.h>

class PnBitmapButton;
class PnWordButton;

class ButtonPictures {
 public:
  // `owner` names the window in the log lines ("Title bar"). With slices (x: the left
  // cap's width, width: the centre's), every picture must hold them (SlicesFit).
  static ButtonPictures Load(const wxString& prefix, const wxString& owner,
                             const wxRect* slices = nullptr);

  // A usable normal picture was found.
  bool IsOk() const { return normal_.IsOk(); }
  const wxBitmap& GetNormal() const { return normal_; }
  const wxBitmap& GetCurrent() const { return current_; }
  const wxBitmap& GetPressed() const { return pressed_; }

  // Logs that the window leaves the button out for want of its normal picture.
  void LogLeftOut(const wxString& button) const;

  // Hands copies of the pictures to an image button, which owns them.
  void GiveTo(PnBitmapButton* button) const;
  // Hands copies of the pictures to a text button, cut at the slices they were loaded
  // with.
  void GiveTo(PnWordButton* button) const;

  // A new image button on parent at pos, of the normal picture's size, showing these
  // pictures over the piece of the parent's background under it (none without one).
  PnBitmapButton* MakeImageButton(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                  const wxBitmap* background) const;
  // A new text button on parent with these pictures over the piece of the parent's
  // background under it, its label in the colour, text_y below its top; null when the
  // control cannot be made. Its size comes with its label (PnWordButton::SetLabel).
  PnWordButton* MakeTextButton(wxWindow* parent, wxWindowID id, const wxBitmap& background,
                               const wxColour& text, int text_y) const;

  // True when slices (x: left cap width, width: centre width) leave a left cap, a
  // centre piece and a right cap of at least one pixel each in a picture this wide:
  // what a text button needs to compose its face.
  static bool SlicesFit(int picture_width, const wxRect& slices);

 private:
  // The picture of one state; the null bitmap (and a log line) when it cannot serve.
  wxBitmap LoadFace(const char* state, const wxString& stand_in) const;

  wxString prefix_;
  wxString owner_;
  wxRect slices_;
  bool sliced_ = false;
  wxBitmap normal_;
  wxBitmap current_;
  wxBitmap pressed_;
};
