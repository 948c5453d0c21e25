/*
 * Loads a button's three state pictures from the theme and hands copies of them to image or text
 * buttons, or builds such buttons. A pointer-over or pressed picture that cannot serve is logged
 * and replaced by the normal one. The Give and Make calls should follow only a Load whose IsOk is
 * true, since they use the normal picture's size and the stored slices.
 */
#include <window/base/button_pictures.h>

#include <common/file_util.h>
#include <common/image_util.h>
#include <common/theme_names.h>
#include <window/base/pn_bitmap_button.h>
#include <window/base/pn_word_button.h>

ButtonPictures ButtonPictures::Load(const wxString& prefix, const wxString& owner,
                                    const wxRect* slices) {
  ButtonPictures pictures;
  pictures.prefix_ = prefix;
  pictures.owner_ = owner;
  pictures.sliced_ = slices != nullptr;
  if (slices != nullptr) pictures.slices_ = *slices;
  pictures.normal_ = pictures.LoadFace(ThemePicture::kNormal, wxString());
  if (!pictures.IsOk()) return pictures;
  const wxString stand_in = "; the normal picture stands in";
  pictures.current_ = pictures.LoadFace(ThemePicture::kCurrent, stand_in);
  if (!pictures.current_.IsOk()) pictures.current_ = pictures.normal_;
  pictures.pressed_ = pictures.LoadFace(ThemePicture::kPressed, stand_in);
  if (!pictures.pressed_.IsOk()) pictures.pressed_ = pictures.normal_;
  return pictures;
}

wxBitmap ButtonPictures::LoadFace(const char* state, const wxString& stand_in) const {
  const wxString entry = ThemePicture::FaceOf(prefix_, state);
  const wxBitmap picture = ImageUtil::GetThemeBitmap(entry, wxBITMAP_TYPE_PNG);
  wxString fault;
  // A text button cuts every face at the same slices, so each state picture is checked, not only
  // the normal one.
  if (!picture.IsOk()) {
    fault = " is missing";
  } else if (sliced_ && !SlicesFit(picture.GetWidth(), slices_)) {
    fault = wxString::Format(" does not hold its slices (left cap %d, centre %d, in %d pixels)",
                             slices_.x, slices_.width, picture.GetWidth());
  }
  if (fault.empty()) return picture;
  FileUtil::WriteLog(owner_ + ": " + entry + fault + stand_in + "\n");
  return wxNullBitmap;
}

void ButtonPictures::LogLeftOut(const wxString& button) const {
  FileUtil::WriteLog(owner_ + ": the " + button + " button is left out\n");
}

void ButtonPictures::GiveTo(PnBitmapButton* button) const {
  button->SetNormalBitmap(new wxBitmap(normal_))
      ->SetPressedBitmap(new wxBitmap(pressed_))
      ->SetCurrentBitmap(new wxBitmap(current_));
}

void ButtonPictures::GiveTo(PnWordButton* button) const {
  // SetBitmaps may replace the pictures it is given: the button gets copies of its own.
  wxBitmap normal = normal_;
  wxBitmap current = current_;
  wxBitmap pressed = pressed_;
  button->SetBitmaps(normal, slices_.x, slices_.width, current, pressed);
}

PnBitmapButton* ButtonPictures::MakeImageButton(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                                const wxBitmap* background) const {
  // The background is cropped to this same rectangle, so the button shows the parent's own pixels
  // beneath it: at pos (300, 4) with a 24x24 normal picture the crop is (300, 4, 24, 24).
  const wxRect rect(pos, normal_.GetSize());
  auto* button = new PnBitmapButton(parent, id, rect.GetPosition(), rect.GetSize(), wxBORDER_NONE,
                                    wxDefaultValidator);
  GiveTo(button);
  if (background != nullptr) {
    button->SetBackgroundBitmap(
        ImageUtil::CropBitmap(*background, rect.x, rect.y, rect.width, rect.height));
  }
  return button;
}

PnWordButton* ButtonPictures::MakeTextButton(wxWindow* parent, wxWindowID id,
                                             const wxBitmap& background, const wxColour& text,
                                             int text_y) const {
  auto* button = new PnWordButton;
  // On a failed Create the half-made control is deleted here and null is returned, so callers must
  // test the result.
  if (!button->Create(parent, id, wxDefaultPosition)) {
    delete button;
    return nullptr;
  }
  GiveTo(button);
  button->SetBackground(background, BACKGROUND_CROP);
  button->SetForegroundColour(text);
  button->SetTextY(text_y);
  return button;
}

bool ButtonPictures::SlicesFit(int picture_width, const wxRect& slices) {
  // Compared as wide numbers: a layout value near INT_MAX must not wrap round.
  const long long right = static_cast<long long>(slices.x) + slices.width;
  // Example: picture width 40, x 10, centre width 20 gives right 30 and a 10-pixel right cap;
  // centre width 30 gives 40, no right cap, so false.
  return slices.x > 0 && slices.width > 0 && right < picture_width;
}
