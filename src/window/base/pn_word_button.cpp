/*
 * Builds the word button's faces. SetBitmaps cuts each state image into left, centre and right
 * slices (indices 0 to 2). SetLabel, which needs the normal slices first, composes index 3 of each
 * state as left cap + centre tiled to the label's width + right cap. It then resizes the button to
 * the normal face and derives the disabled face from that face. Render paints the background for
 * the chosen mode, the face for the base class's state (falling back to the normal face) and then
 * the label.
 */
#include <window/base/pn_word_button.h>

#include <cstring>

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <common/image_util.h>
#include <common/qbx_assert.h>
#include <window/base/skin_piece.h>

// Registered, as the class factory knows it, with wxControl as its base.
wxIMPLEMENT_DYNAMIC_CLASS(PnWordButton, wxControl);

namespace {
// A masked image without alpha gets an alpha channel from its mask (masked pixels fully
// transparent, the others opaque), so slices blend at their edges.
void GiveAlphaFromMask(wxBitmap& bitmap) {
  // Bitmaps without a mask, or with alpha already, are left as they are.
  if (!bitmap.GetMask() || bitmap.HasAlpha()) return;
  wxImage image = bitmap.ConvertToImage();
  if (!image.HasMask() || image.HasAlpha()) return;
  ImageUtil::MaskToAlpha(image);
  bitmap = wxBitmap(image);
}

// A strip of the given size with the tile repeated from its top-left corner.
wxBitmap TileStrip(const wxBitmap& tile, int width, int height) {
  wxBitmap strip;
  // A zero or negative size returns an invalid bitmap, which callers test with IsOk or the
  // assertion.
  if (width <= 0 || height <= 0) return strip;
  strip.Create(width, height, wxBITMAP_SCREEN_DEPTH);
  wxMemoryDC dc(strip);
  wxBrush brush;
  // The stipple brush repeats the tile over the filled rectangle.
  brush.SetStipple(tile);
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(brush);
  dc.DrawRectangle(0, 0, width, height);
  // The strip is deselected from the memory DC before it is used elsewhere.
  dc.SelectObject(wxNullBitmap);
  return strip;
}
}  // namespace

bool PnWordButton::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos) {
  // Colour mode holds until SetBackground picks another.
  background_mode_ = BACKGROUND_COLOUR;
  text_x_ = text_y_ = 0;
  return CreateButton(parent, id, pos, wxDefaultSize, wxBORDER_NONE, wxDefaultValidator);
}

PnWordButton* PnWordButton::SetBitmaps(wxBitmap& normal, int left_width, int centre_width,
                                       wxBitmap& current, wxBitmap& pressed) {
  // Only the normal image is required; an invalid current or pressed image leaves its slices
  // empty, and Render then shows the normal face.
  QBX_ASSERT(normal.IsOk());
  CutSlices(normal, left_width, centre_width, normal_bitmap_);
  if (current.IsOk()) CutSlices(current, left_width, centre_width, current_bitmap_);
  if (pressed.IsOk()) CutSlices(pressed, left_width, centre_width, pressed_bitmap_);
  return this;
}

void PnWordButton::CutSlices(wxBitmap& image, int left_width, int centre_width, wxBitmap* slices) {
  GiveAlphaFromMask(image);
  const int width = image.GetWidth();
  const int height = image.GetHeight();
  slices[0] = ImageUtil::CropBitmap(image, 0, 0, left_width, height);
  slices[1] = ImageUtil::CropBitmap(image, left_width, 0, centre_width, height);
  // The right cap is what remains: a 50-wide image with left 10 and centre 4 gives slices 10, 4
  // and 36 wide.
  slices[2] = ImageUtil::CropBitmap(image, left_width + centre_width, 0,
                                    width - left_width - centre_width, height);
}

PnWordButton* PnWordButton::SetBackground(const wxBitmap& background, int mode) {
  // The mode is cast without a check; a value outside the enum takes DrawBackground's default
  // case, which paints no background.
  background_mode_ = static_cast<BackgroundMode>(mode);
  background_[0] = background;
  return this;
}

PnWordButton* PnWordButton::SetLabel(const wxString& label, const wxFont& font) {
  label_ = label;
  SetFont(font);
  // SetBitmaps must have run, since the faces are composed from its slices.
  QBX_ASSERT(normal_bitmap_[0].IsOk());
  // ComputeTextX puts the label just after the left cap; ComputeTextY does nothing here, so
  // text_y_ stays as SetTextY left it.
  ComputeTextX();
  ComputeTextY();
  normal_bitmap_[3] = Compose(normal_bitmap_[0], normal_bitmap_[1], normal_bitmap_[2]);
  SetSize(normal_bitmap_[3].GetWidth(), normal_bitmap_[3].GetHeight());
  // The disabled face is a greyed copy of the composed normal face, rebuilt on each SetLabel
  // because its width follows the label.
  const wxImage disabled = normal_bitmap_[3].ConvertToImage().ConvertToDisabled(100);
  disabled_bitmap_ = wxBitmap(disabled, wxBITMAP_SCREEN_DEPTH);
  if (current_bitmap_[0].IsOk()) {
    current_bitmap_[3] = Compose(current_bitmap_[0], current_bitmap_[1], current_bitmap_[2]);
  }
  if (pressed_bitmap_[0].IsOk()) {
    pressed_bitmap_[3] = Compose(pressed_bitmap_[0], pressed_bitmap_[1], pressed_bitmap_[2]);
  }
  return this;
}

void PnWordButton::SetLabel(const wxString& label) { SetLabel(label, GetFont()); }

wxBitmap PnWordButton::Compose(const wxBitmap& left, const wxBitmap& centre,
                               const wxBitmap& right) {
  // Left cap 10, right cap 36 and a label 40 wide give a 40-wide centre strip and an 86-wide face,
  // as tall as the left cap.
  const int text_width = GetTextExtent(label_).x;
  // An empty label gives no strip, which the assertion reports.
  const wxBitmap dest_center = TileStrip(centre, text_width, centre.GetHeight());
  QBX_ASSERT(dest_center.IsOk());

  const int width = left.GetWidth() + text_width + right.GetWidth();
  wxImage base(width, left.GetHeight());
  if (left.HasAlpha()) {
    // Start fully transparent: where the caps are transparent the face stays so.
    base.SetAlpha();
    memset(base.GetAlpha(), wxIMAGE_ALPHA_TRANSPARENT,
           static_cast<size_t>(width) * left.GetHeight());
  }
  wxBitmap result(base, wxBITMAP_SCREEN_DEPTH);
  wxMemoryDC dc(result);
  // The caps and the centre are drawn with their masks; the label is not drawn here but painted
  // over the face by DrawLabel.
  dc.DrawBitmap(left, 0, 0, true);
  dc.DrawBitmap(dest_center, left.GetWidth(), 0, true);
  dc.DrawBitmap(right, left.GetWidth() + text_width, 0, true);
  dc.SelectObject(wxNullBitmap);
  return result;
}

wxBitmap PnWordButton::GetLabelledBitmap() {
  wxBitmap copy = normal_bitmap_[3].GetSubBitmap(
      wxRect(0, 0, normal_bitmap_[3].GetWidth(), normal_bitmap_[3].GetHeight()));
  // The label is drawn only on the copy, so normal_bitmap_[3] stays without it.
  DrawLabelOn(copy);
  return copy;
}

void PnWordButton::DrawLabelOn(wxBitmap& bitmap) {
  wxMemoryDC dc(bitmap);
  DrawLabel(dc);
  dc.SelectObject(wxNullBitmap);
}

void PnWordButton::ComputeTextX() { text_x_ = normal_bitmap_[0].GetWidth(); }

// Leaves text_y_ as SetTextY set it (0 by default); it is virtual for derived buttons.
void PnWordButton::ComputeTextY() {}

// Setting a colour returns to colour mode; the stored background bitmap is kept but is no longer
// painted.
bool PnWordButton::SetBackgroundColour(const wxColour& colour) {
  background_mode_ = BACKGROUND_COLOUR;
  return wxControl::SetBackgroundColour(colour);
}

void PnWordButton::OnPaint(wxPaintEvent&) {
  wxBufferedPaintDC dc(this);
  Render(dc);
}

void PnWordButton::Render(wxDC& dc) {
  DrawBackground(dc);
  // CURRENT, PRESSED and DISABLED use their own face or the normal one; every other state shows
  // the normal face.
  switch (GetState()) {
    case BUTTON_CURRENT: DrawStateBitmap(dc, current_bitmap_[3], normal_bitmap_[3]); break;
    case BUTTON_PRESSED: DrawStateBitmap(dc, pressed_bitmap_[3], normal_bitmap_[3]); break;
    case BUTTON_DISABLED: DrawStateBitmap(dc, disabled_bitmap_, normal_bitmap_[3]); break;
    default:
      if (normal_bitmap_[3].IsOk()) dc.DrawBitmap(normal_bitmap_[3], 0, 0, true);
      break;
  }
  // The label is drawn last, over every face including the disabled one.
  DrawLabel(dc);
}

void PnWordButton::DrawStateBitmap(wxDC& dc, const wxBitmap& face, const wxBitmap& fallback) {
  const wxBitmap& shown = face.IsOk() ? face : fallback;
  if (shown.IsOk()) dc.DrawBitmap(shown, 0, 0, true);
}

void PnWordButton::DrawLabel(wxDC& dc) {
  dc.SetTextForeground(GetForegroundColour());
  dc.SetFont(GetFont());
  dc.DrawText(label_, text_x_, text_y_);
}

void PnWordButton::DrawBackground(wxDC& dc) {
  dc.SetPen(*wxTRANSPARENT_PEN);
  switch (background_mode_) {
    case BACKGROUND_COLOUR: {
      dc.SetBrush(wxBrush(GetBackgroundColour(), wxBRUSHSTYLE_SOLID));
      const wxSize size = GetSize();
      dc.DrawRectangle(0, 0, size.x, size.y);
      return;
    }
    case BACKGROUND_CROP:
      CutBackgroundPiece();
      if (background_[1].IsOk()) {
        dc.DrawBitmap(background_[1], SkinPiece::Offset(background_rect_), true);
      }
      return;
    case BACKGROUND_TILE:
      // The tiled piece is rebuilt on every paint from the button's current rectangle.
      MakeTiledPiece();
      if (background_[1].IsOk()) dc.DrawBitmap(background_[1], 0, 0, true);
      return;
    default: return;
  }
}

void PnWordButton::CutBackgroundPiece() {
  SkinPiece::Recut(background_, background_rect_, GetRect());
}

void PnWordButton::MakeTiledPiece() {
  // Cleared first so that an invalid source leaves no old piece to draw.
  background_[1] = wxNullBitmap;
  if (!background_[0].IsOk()) return;
  const wxRect here = GetRect();
  // The strip is one tile high and as wide as the button; the piece asks for the rows from the
  // button's y in the parent, and SkinPiece::Clip trims that request to the strip.
  const wxBitmap strip = TileStrip(background_[0], here.width, background_[0].GetHeight());
  const wxRect piece(0, here.y, here.width, here.height);
  background_[1] = SkinPiece::Cut(strip, SkinPiece::Clip(piece, strip));
}
