/*
 * A borderless, round-cornered About box painted from a theme background bitmap. The logo, title,
 * version and notice are drawn on paint, while the title buttons, product link and OK button are
 * child controls laid over that bitmap. The box owns the background handed to Create and the
 * scaled logo it makes, and deletes both in its destructor. Every other piece is optional: it is
 * left out when the theme lacks its picture or the options lack a URL. With no caption, the box is
 * moved by dragging and closed by the close button, the OK button or Escape.
 */
#include <window/about_dialog.h>

#include <wx/app.h>
#include <wx/dcbuffer.h>
#include <wx/toplevel.h>
#include <wx/translation.h>

#include <common/image_util.h>
#include <common/product_info.h>
#include <common/string_util.h>
#include <common/theme_names.h>
#include <domain/domain_option.h>
#include <domain/skin_layout.h>
#include <window/base/button_pictures.h>
#include <window/base/gui_font.h>
#include <window/base/pn_window_move.h>
#include <window/base/pn_word_button.h>
#include <window/base/rk_hyperlink_ctrl.h>
#include <window/base/round_shape.h>
#include <window/base/window_position_gtk.h>

namespace {
// The title buttons' ids; OK uses wxID_OK, which the event table routes to the same handler as
// close.
enum { ID_CLOSE = 2, ID_MINIMIZE = 3 };

constexpr int kLogoSize = 80;
// Vertical positions in background pixels; the logo, the texts and the link are each centred
// horizontally.
constexpr int kLogoY = 36;
constexpr int kVersionY = 120;
constexpr int kNoticeY = 150;
constexpr int kLinkY = 190;
constexpr int kOkMargin = 20;
constexpr double kCornerRadius = 8.0;
constexpr int kTextPoints = 10;
constexpr char kLogOwner[] = "About box";
}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(AboutDialog, wxDialog);

wxBEGIN_EVENT_TABLE(AboutDialog, wxDialog)
  EVT_PAINT(AboutDialog::OnPaint)
  EVT_BUTTON(ID_CLOSE, AboutDialog::OnClose)
  EVT_BUTTON(wxID_OK, AboutDialog::OnClose)
  EVT_BUTTON(ID_MINIMIZE, AboutDialog::OnMinimize)
  EVT_LEFT_DOWN(AboutDialog::OnLeftDown)
  EVT_LEFT_UP(AboutDialog::OnLeftUp)
  EVT_MOTION(AboutDialog::OnMotion)
  EVT_CHAR_HOOK(AboutDialog::OnCharHook)
wxEND_EVENT_TABLE()

AboutDialog::~AboutDialog() {
  // Create stores background_ before any check, so it is freed here even when Create failed.
  delete logo_;
  delete background_;
}

bool AboutDialog::Create(wxBitmap* background, wxWindow* parent, wxWindowID id,
                         const wxString& title, const wxPoint& pos) {
  background_ = background;
  // Without its face the box would be an empty window of no size: it does not open.
  if (!background_ || !background_->IsOk()) return false;
  // wxFRAME_SHAPED lets SetRoundShape cut the corners later.
  if (!wxDialog::Create(parent, id, title, pos, wxDefaultSize, wxBORDER_NONE | wxFRAME_SHAPED)) {
    return false;
  }
  // Dragged from where it is.
  WindowPositionGtk::ReadWhenMapped(this);
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  SetSize(background_->GetSize());

  const wxBitmap logo = ImageUtil::GetThemeBitmap(ThemePicture::kLogo, wxBITMAP_TYPE_PNG);
  if (logo.IsOk()) {
    // Scaled to 80 by 80 whatever its file size; a missing logo only leaves its space empty.
    const wxImage image = logo.ConvertToImage().Scale(kLogoSize, kLogoSize, wxIMAGE_QUALITY_HIGH);
    logo_ = new wxBitmap(image);
  }

  CreateTitleButtons();
  CreateLink();
  CreateOkButton();
  SetRoundShape(background_->GetWidth(), background_->GetHeight());
  Centre(wxBOTH);
  return true;
}

bool AboutDialog::CreateFromTheme(wxWindow* parent) {
  return Create(ImageUtil::LoadThemeBitmap(ThemePicture::kAboutBackground, wxBITMAP_TYPE_PNG),
                parent, wxID_ANY, wxGetTranslation("About"));
}

int AboutDialog::ShowModal() {
  // Without a native window (Create failed or never ran), the box reports cancel instead of
  // showing.
  if (!GetHandle()) return wxID_CANCEL;
  return wxDialog::ShowModal();
}

wxString AboutDialog::GetNoticeText() {
  const wxString owner = wxString::FromUTF8("\xC2\xA9 ") +
                         wxString::FromUTF8(StringUtil::GetBuildYear().c_str()) + " " +
                         GetMakerName();
  // The prefix, the build year and the maker name fill the %s of the translated sentence.
  return wxString::Format(wxGetTranslation("Copyright %s. All rights reserved."), owner);
}

void AboutDialog::CreateTitleButtons() {
  // For a 400-pixel face, a 20-pixel-wide close button sits at x 376.
  const int close_x = background_->GetWidth() - 4;
  CreateTitleButton(ID_CLOSE, ThemePicture::kCloseButton, "close", close_x);
  wxWindow* close = FindWindow(ID_CLOSE);
  // Minimise ends one pixel left of close's left edge; if close was left out, minimise takes its
  // place.
  CreateTitleButton(ID_MINIMIZE, ThemePicture::kMinimizeButton, "minimise",
                    close ? close->GetPosition().x - 1 : close_x);
}

// The button ends one pixel before `right`; a theme without its picture gives no button.
void AboutDialog::CreateTitleButton(wxWindowID id, const wxString& image_prefix,
                                    const wxString& name, int right) {
  const ButtonPictures pictures = ButtonPictures::Load(image_prefix, kLogOwner);
  if (!pictures.IsOk()) {
    pictures.LogLeftOut(name);
    return;
  }
  pictures.MakeImageButton(this, id, wxPoint(right - pictures.GetNormal().GetWidth(), 2),
                           background_);
}

void AboutDialog::CreateLink() {
  const wxString url = TheDomainOption ? TheDomainOption->GetProductUrl() : wxString();
  if (url.empty()) return;
  auto* link = new RkHyperlinkCtrl;
  if (!link->Create(this, wxID_ANY, url, url)) {
    delete link;
    return;
  }
  // Eight pixels of padding, then centred: a 100-pixel link on a 400-pixel face sits at x 146. Its
  // bitmap is the matching crop of the face, so it blends in.
  const wxSize size = link->GetSize() + wxSize(8, 0);
  const wxRect rect((background_->GetWidth() - size.x) / 2, kLinkY, size.x, size.y);
  link->SetSize(rect);
  link->SetBitmap(
      ImageUtil::NewCroppedBitmap(*background_, rect.x, rect.y, rect.width, rect.height));
  wxFont font = GuiFont::Make();
  font.SetUnderlined(true);
  link->SetFont(font);
}

void AboutDialog::CreateOkButton() {
  const wxRect crop = GetSkinRect(ThemeLayout::kSmallButtonSlices);
  const ButtonPictures pictures =
      ButtonPictures::Load(ThemePicture::kSmallButton, kLogOwner, &crop);
  // Without its picture or slices there is no OK button; the close button still closes.
  if (!pictures.IsOk()) {
    pictures.LogLeftOut("OK");
    return;
  }
  ok_button_ = pictures.MakeTextButton(
      this, wxID_OK, *background_,
      GetSkinColour(ThemeLayout::TextColourOf(ThemeLayout::kSmallButtonSlices)), crop.y);
  // Even with pictures, the button can fail to be made; then nothing is bound and PlaceOkButton is
  // never called.
  if (ok_button_ == nullptr) return;
  // Bound before the label is set, so a resize caused by the translated label places the button
  // again.
  ok_button_->Bind(wxEVT_SIZE, &AboutDialog::OnOkButtonSize, this);
  ok_button_->SetLabel(wxGetTranslation("  Ok  "), GuiFont::Make(kTextPoints, wxFONTWEIGHT_BOLD));
  PlaceOkButton();
}

void AboutDialog::OnOkButtonSize(wxSizeEvent& event) {
  PlaceOkButton();
  event.Skip();
}

// Whatever width the translated label gives it, the button keeps its distance from the
// right and bottom edges.
void AboutDialog::PlaceOkButton() {
  const wxSize size = ok_button_->GetSize();
  // For a 400 by 300 face and an 80 by 24 button: x 300, y 256.
  ok_button_->Move(background_->GetWidth() - size.x - kOkMargin,
                   background_->GetHeight() - size.y - kOkMargin);
}

void AboutDialog::SetRoundShape(int width, int height) {
  SetShape(RoundShape::MakeRegion(width, height, kCornerRadius));
}

void AboutDialog::OnPaint(wxPaintEvent&) {
  // With wxBG_STYLE_PAINT set in Create, nothing erases the window first; the buffer shows all
  // layers at once.
  wxBufferedPaintDC dc(this);
  Render(dc);
}

void AboutDialog::Render(wxDC& dc) {
  dc.DrawBitmap(*background_, 0, 0, false);
  DrawLogo(dc);
  DrawTitle(dc);
  DrawTexts(dc);
}

void AboutDialog::DrawLogo(wxDC& dc) {
  if (!logo_) return;
  dc.DrawBitmap(*logo_, (background_->GetWidth() - logo_->GetWidth()) / 2, kLogoY, false);
}

void AboutDialog::DrawTitle(wxDC& dc) {
  dc.SetFont(GuiFont::Make(kTextPoints, wxFONTWEIGHT_BOLD));
  dc.SetTextForeground(*wxWHITE);
  dc.DrawText(GetTitle(), 20, 6);
}

void AboutDialog::DrawTexts(wxDC& dc) {
  dc.SetFont(GuiFont::Make(kTextPoints, wxFONTWEIGHT_NORMAL));
  dc.SetTextForeground(*wxBLACK);
  DrawCentred(dc, GetProductName() + " " + GetVersion(), kVersionY);
  DrawCentred(dc, GetNoticeText(), kNoticeY);
}

void AboutDialog::DrawCentred(wxDC& dc, const wxString& text, int y) {
  const wxSize extent = dc.GetTextExtent(text);
  // A 120-pixel text on a 400-pixel face starts at x 140.
  dc.DrawText(text, (background_->GetWidth() - extent.x) / 2, y);
}

void AboutDialog::OnClose(wxCommandEvent&) { CloseBox(); }

void AboutDialog::CloseBox() {
  // A modal run ends through EndModal; a box shown without one is only hidden, not destroyed.
  if (IsModal()) {
    EndModal(0);
  } else {
    Hide();
  }
}

void AboutDialog::OnCharHook(wxKeyEvent& event) {
  // The toolkit's Escape looks for a Cancel or OK wxButton, which the box has not.
  if (event.GetKeyCode() == WXK_ESCAPE) {
    CloseBox();
    return;
  }
  event.Skip();
}

void AboutDialog::OnMinimize(wxCommandEvent&) {
  // The main window goes to the task bar; the About box stays open. Without a main
  // window (the box would be its own top window) there is nothing to minimise.
  auto* top = wxDynamicCast(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, wxTopLevelWindow);
  if (top && top != this) top->Iconize(true);
}

void AboutDialog::OnLeftDown(wxMouseEvent& event) {
  // BeginDrag fills drag_offset_, each Drag reads it, and EndDrag closes the move.
  PnWindowMove::BeginDrag(this, this, event, &drag_offset_);
}

void AboutDialog::OnMotion(wxMouseEvent& event) {
  PnWindowMove::Drag(this, this, event, drag_offset_);
}

void AboutDialog::OnLeftUp(wxMouseEvent&) { PnWindowMove::EndDrag(this, this); }
