/*
 * Builds one menu-bar title from two composed images and shows one of them. The constructor runs
 * Init first, setting the font, the rest state and hover tracking. ComposeImages then measures and
 * draws the label in that font, and only after that is the window created at the normal image's
 * size. Render always draws the normal image, then the disabled image when disabled, or else the
 * current image while current_ is 1. Hover lights the title unless tracking is off, and a press or
 * fast double-click becomes a button click.
 */
#include <window/base/rk_menu_button.h>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>

#include <common/image_util.h>
#include <window/base/gui_font.h>
#include <window/base/push_button_events.h>

wxIMPLEMENT_DYNAMIC_CLASS(RkMenuButton, wxControl);

wxBEGIN_EVENT_TABLE(RkMenuButton, wxControl)
  EVT_PAINT(RkMenuButton::OnPaint)
  EVT_ENTER_WINDOW(RkMenuButton::OnEnterWindow)
  EVT_LEAVE_WINDOW(RkMenuButton::OnLeaveWindow)
  EVT_LEFT_DOWN(RkMenuButton::OnLeftDown)
  // GTK drops the plain press that precedes a double-click, so a fast second click
  // arrives only as this.
  EVT_LEFT_DCLICK(RkMenuButton::OnLeftDown)
wxEND_EVENT_TABLE()

namespace {
const int kTitlePadding = 16;  // bar image right of the label
const int kTitlePointSize = 10;
}  // namespace

RkMenuButton::RkMenuButton(wxMenu* menu, const wxString& label, wxBitmap* bar_image,
                           wxWindow* parent, wxWindowID id, const wxColour& normal_colour,
                           const wxColour& current_colour, const wxPoint& pos, long style,
                           const wxValidator& validator) {
  Init();
  menu_ = menu;
  ComposeImages(label, bar_image, pos, normal_colour, current_colour);
  Create(parent, id, pos, style, validator);
}

void RkMenuButton::Init() {
  SetFont(GuiFont::Make(kTitlePointSize));
  current_ = 0;
  track_hover_ = 1;
}

void RkMenuButton::ComposeImages(const wxString& label, const wxBitmap* bar_image,
                                 const wxPoint& pos, const wxColour& normal_colour,
                                 const wxColour& current_colour) {
  // The 1x1 scratch bitmap gives the memory DC a surface for measuring text before any window
  // exists.
  wxBitmap scratch(1, 1, 24);
  wxMemoryDC measure(scratch);
  measure.SetFont(GetFont());
  const wxSize text = measure.GetTextExtent(label);
  measure.SelectObject(wxNullBitmap);
  // For example, a label measuring 40 x 15 gives a 56 x 15 image, with the padding on the right.
  const wxSize size(text.x + kTitlePadding, text.y);
  wxBitmap piece;
  // The crop is taken at the title's own position, so the piece lines up with the bar image drawn
  // behind it.
  if (bar_image) piece = ImageUtil::CropBitmap(*bar_image, pos.x, pos.y, size.x, size.y);
  if (!piece.IsOk()) piece = wxBitmap(wxImage(size.x, size.y), 24);  // no image: black
  const wxColour colours[2] = {normal_colour, current_colour};
  for (int i = BITMAP_NORMAL; i <= BITMAP_CURRENT; ++i) {
    // Separate copies: the two images differ only in the colour of the text.
    bitmaps_[i] = piece.GetSubBitmap(wxRect(piece.GetSize()));
    // Each DC lives for one pass, so the bitmap is released before the next copy is made.
    wxMemoryDC dc(bitmaps_[i]);
    dc.SetFont(GetFont());
    dc.SetTextForeground(colours[i]);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.DrawText(label, 0, 0);
  }
}

bool RkMenuButton::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, long style,
                          const wxValidator& validator) {
  // Creation needs ComposeImages to have run; otherwise the normal image is invalid and gives no
  // usable size.
  if (!wxControl::Create(parent, id, pos, bitmaps_[BITMAP_NORMAL].GetSize(), style, validator,
                         wxControlNameStr)) {
    return false;
  }
  // OnPaint draws every pixel, so no separate background erase is wanted.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  return true;
}

bool RkMenuButton::Enable(bool enable) {
  // A disabled title loses the light of the pointer over it: GTK tells a disabled window
  // nothing when the pointer leaves. The light of an open menu stays.
  if (!enable && track_hover_) current_ = 0;
  const bool changed = wxWindowBase::Enable(enable);
  Update();
  Refresh(true);
  return changed;
}

void RkMenuButton::ShowCurrent() {
  // Refresh plus Update repaints synchronously, so the light shows before PopupMenu blocks in the
  // bar's tracking loop.
  current_ = 1;
  Refresh(true);
  Update();
}

void RkMenuButton::ShowNormal() {
  current_ = 0;
  Refresh(true);
  Update();
}

const wxBitmap& RkMenuButton::GetBitmap(int index) const {
  if (index < 0 || index >= BITMAP_COUNT) return wxNullBitmap;
  return bitmaps_[index];
}

void RkMenuButton::SetBitmap(int index, const wxBitmap& bitmap) {
  // An index out of range is ignored without notice.
  if (index >= 0 && index < BITMAP_COUNT) bitmaps_[index] = bitmap;
}

wxSize RkMenuButton::DoGetBestSize() const { return bitmaps_[BITMAP_NORMAL].GetSize(); }

void RkMenuButton::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  Render(dc);
}

void RkMenuButton::Render(wxDC& dc) {
  if (bitmaps_[BITMAP_NORMAL].IsOk()) dc.DrawBitmap(bitmaps_[BITMAP_NORMAL], 0, 0, true);
  const wxBitmap* over = nullptr;
  // BITMAP_DISABLED is never composed, so unless it is set through SetBitmap, a disabled title
  // shows only its normal image.
  if (!IsThisEnabled()) {
    over = &bitmaps_[BITMAP_DISABLED];
  } else if (current_ == 1) {
    over = &bitmaps_[BITMAP_CURRENT];
  }
  if (over && over->IsOk()) dc.DrawBitmap(*over, 0, 0, true);
}

void RkMenuButton::OnEnterWindow(wxMouseEvent&) {
  // A disabled title does not light up, but leaving still clears the light.
  if (track_hover_ && IsThisEnabled()) ShowCurrent();
}

void RkMenuButton::OnLeaveWindow(wxMouseEvent&) {
  if (track_hover_) ShowNormal();
}

// The click goes on press, not release; no pressed state is kept, so the bar opens the menu while
// the button is still down.
void RkMenuButton::OnLeftDown(wxMouseEvent&) { PushButtonEvents::SendClick(this); }
