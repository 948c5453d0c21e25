/*
 * Draws the themed title bar and turns it into controls for the application's top window. Create
 * loads the logo, its position and the text colour from the skin layout, and places the close and
 * minimise buttons from the right. DrawBackground paints the logo and the bold product name over
 * the piece background on every repaint. The mouse handlers pass drag state through drag_offset_
 * to PnWindowMove, so the top window follows the pointer. The button commands act on the
 * application's top window, not on this panel's parent.
 */
#include <window/title_window.h>

#include <wx/app.h>
#include <wx/dc.h>
#include <wx/toplevel.h>

#include <common/file_util.h>
#include <common/image_util.h>
#include <common/product_info.h>
#include <common/theme_names.h>
#include <domain/skin_layout.h>
#include <window/base/button_pictures.h>
#include <window/base/gui_font.h>
#include <window/base/pn_window_move.h>

namespace {
constexpr int kLogoSize = 16;
constexpr int kCloseButtonId = 0;
constexpr int kMinimizeButtonId = 1;
constexpr int kTitleGap = 10;  // between the logo and the title text
constexpr int kTitlePointSize = 9;

constexpr char kLogOwner[] = "Title bar";
}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(TitleWindow, TmPieceWindow);

wxBEGIN_EVENT_TABLE(TitleWindow, TmPieceWindow)
  EVT_BUTTON(kCloseButtonId, TitleWindow::OnClose)
  EVT_BUTTON(kMinimizeButtonId, TitleWindow::OnMinimize)
  EVT_LEFT_DOWN(TitleWindow::OnLeftDown)
  EVT_LEFT_UP(TitleWindow::OnLeftUp)
  EVT_MOTION(TitleWindow::OnMotion)
wxEND_EVENT_TABLE()

TitleWindow::TitleWindow(wxBitmap* background, wxWindow* parent, wxWindowID id, const wxPoint& pos,
                         const wxSize& size, long style) {
  Create(background, parent, id, pos, size, style);
}

bool TitleWindow::Create(wxBitmap* background, wxWindow* parent, wxWindowID id, const wxPoint& pos,
                         const wxSize& size, long style) {
  if (!TmPieceWindow::Create(parent, background, id, pos, size, style, wxPanelNameStr)) {
    return false;
  }
  logo_ = LoadLogo();
  logo_rect_ = GetSkinRect(ThemeLayout::kTitleLogo);
  text_colour_ = GetSkinColour(ThemeLayout::kTitleTextColour);
  // The layout's x for the close button is added to the width, so it works as an offset from the
  // right edge: a width of 500 and an x of -8 put the close button's right edge at 492.
  const int close_right = GetSize().GetWidth() + GetSkinRect(ThemeLayout::kTitleCloseButton).x;
  PnBitmapButton* close =
      MakeButton(kCloseButtonId, ThemePicture::kCloseButton, "close", close_right);
  // The minimise button's right edge is the close button's left edge; without a close button, it
  // takes the close button's place.
  MakeButton(kMinimizeButtonId, ThemePicture::kMinimizeButton, "minimise",
             close ? close->GetPosition().x : close_right);
  return true;
}

wxBitmap TitleWindow::LoadLogo() {
  const wxBitmap logo = ImageUtil::GetThemeBitmap(ThemePicture::kLogo, wxBITMAP_TYPE_PNG);
  if (!logo.IsOk()) {
    FileUtil::WriteLog(wxString(kLogOwner) + ": " + ThemePicture::kLogo +
                       " is missing; no logo is drawn\n");
    return wxNullBitmap;
  }
  // A logo already 16 by 16 is returned as loaded, unscaled.
  if (logo.GetWidth() == kLogoSize && logo.GetHeight() == kLogoSize) return logo;
  // Nearest-pixel scaling of the large logo looks jagged at this size.
  const wxImage scaled = logo.ConvertToImage().Scale(kLogoSize, kLogoSize, wxIMAGE_QUALITY_HIGH);
  return wxBitmap(scaled, wxBITMAP_SCREEN_DEPTH);
}

PnBitmapButton* TitleWindow::MakeButton(wxWindowID id, const wxString& prefix, const wxString& name,
                                        int right_edge) {
  const ButtonPictures pictures = ButtonPictures::Load(prefix, kLogOwner);
  if (!pictures.IsOk()) {
    pictures.LogLeftOut(name);
    return nullptr;
  }
  // Both buttons share the logo's top, the y of the kTitleLogo entry.
  const wxPoint pos(right_edge - pictures.GetNormal().GetWidth(), logo_rect_.y);
  return pictures.MakeImageButton(this, id, pos, GetBackground());
}

wxSize TitleWindow::DoGetBestSize() const {
  // Without a background, the base class decides the size.
  return GetBackground() ? GetBackground()->GetSize() : TmPieceWindow::DoGetBestSize();
}

void TitleWindow::DrawBackground(wxDC& dc) {
  TmPieceWindow::DrawBackground(dc);
  if (logo_.IsOk()) dc.DrawBitmap(logo_, logo_rect_.x, logo_rect_.y, false);
  const wxString title = GetProductName();
  dc.SetFont(GuiFont::Make(kTitlePointSize, wxFONTWEIGHT_BOLD));
  dc.SetTextForeground(text_colour_);
  const wxSize text = dc.GetTextExtent(title);
  // The text's bottom lines up with the logo's; a missing logo keeps its place.
  const wxSize logo = logo_.IsOk() ? logo_.GetSize() : wxSize(kLogoSize, kLogoSize);
  // Example: a logo at (6, 4) that is 16 high and a text 13 high give the text x = 6 + 16 + 10 =
  // 32 and y = 4 + 16 - 13 = 7.
  dc.DrawText(title, logo_rect_.x + logo.x + kTitleGap, logo_rect_.y + logo.y - text.y);
}

void TitleWindow::OnClose(wxCommandEvent&) {
  wxWindow* top = wxTheApp->GetTopWindow();
  if (!top) return;
  // Queued, not processed: the close handler ends the process, which must not happen
  // inside the button's own click.
  auto* close = new wxCloseEvent(wxEVT_CLOSE_WINDOW, 0);
  close->SetEventObject(top);
  top->GetEventHandler()->QueueEvent(close);
}

void TitleWindow::OnMinimize(wxCommandEvent&) {
  // Only a top-level window can be iconised; any other top window is left alone.
  if (auto* top = wxDynamicCast(wxTheApp->GetTopWindow(), wxTopLevelWindow)) top->Iconize(true);
}

void TitleWindow::OnLeftDown(wxMouseEvent& event) {
  if (wxWindow* top = wxTheApp->GetTopWindow()) {
    // The pointer to drag_offset_ lets BeginDrag store the offset that each later Drag call
    // receives.
    PnWindowMove::BeginDrag(top, this, event, &drag_offset_);
  }
}

void TitleWindow::OnLeftUp(wxMouseEvent&) { PnWindowMove::EndDrag(wxTheApp->GetTopWindow(), this); }

void TitleWindow::OnMotion(wxMouseEvent& event) {
  if (wxWindow* top = wxTheApp->GetTopWindow()) {
    PnWindowMove::Drag(top, this, event, drag_offset_);
  }
}
