/*
 * Builds the tool bar's four text buttons from a table, then labels them and places them in a row.
 * Each table row gives a button its theme pictures, three-slice widths, label colour and
 * translatable label. Create makes the buttons before SetLabels, which sets the font and then
 * calls Layout, so each width already follows its label when the row is placed. A slot stays null
 * when its pictures cannot serve, and every loop over Buttons skips those. Clicks set a notify
 * code on the panel and notify its observers, while add and convert begin and end codes disable or
 * re-enable every present button.
 */
#include <window/tm_tool_bar.h>

#include <wx/intl.h>

#include <common/theme_names.h>
#include <domain/skin_layout.h>
#include <window/base/button_pictures.h>
#include <window/base/gui_font.h>
#include <window/notify_code.h>

namespace {

// The ids match the EVT_BUTTON entries below, and the table order matches Buttons(), so index i
// always refers to the same button in both.
struct ToolButton {
  int id;
  const char* image;       // the picture prefix (ThemePicture::FaceOf)
  const char* layout_key;  // three-slice widths; ThemeLayout::TextColourOf: the label colour
  const char* label;
};

const ToolButton kToolButtons[] = {
    {1, ThemePicture::kAddFileButton, ThemeLayout::kAddFileSlices, wxTRANSLATE("Add File")},
    {2, ThemePicture::kAddFolderButton, ThemeLayout::kAddFolderSlices, wxTRANSLATE("Add Folder")},
    {3, ThemePicture::kDeleteButton, ThemeLayout::kDeleteSlices, wxTRANSLATE("Delete")},
    {4, ThemePicture::kClearAllButton, ThemeLayout::kClearAllSlices, wxTRANSLATE("Clear All")},
};

// The tool buttons' labels sit this far below the top of their faces.
constexpr int kLabelY = 6;

}  // namespace

wxBEGIN_EVENT_TABLE(TmToolBar, TmPieceWindow)
  EVT_BUTTON(1, TmToolBar::OnAddFile)
  EVT_BUTTON(2, TmToolBar::OnAddFolder)
  EVT_BUTTON(3, TmToolBar::OnDelete)
  EVT_BUTTON(4, TmToolBar::OnClearAll)
wxEND_EVENT_TABLE()

TmToolBar::TmToolBar(wxBitmap* background, wxWindow* parent, wxWindowID id, const wxPoint& pos,
                     const wxSize& size, long style) {
  Create(background, parent, id, pos, size, style);
}

bool TmToolBar::Create(wxBitmap* background, wxWindow* parent, wxWindowID id, const wxPoint& pos,
                       const wxSize& size, long style) {
  if (!TmPieceWindow::Create(parent, background, id, pos, size, style, wxPanelNameStr)) {
    return false;
  }
  PnWordButton** slots[] = {&add_file_button_, &add_folder_button_, &delete_button_,
                            &clear_all_button_};
  // Table row i fills slot i; a null result leaves that slot null, and the button is simply absent
  // from the bar.
  for (size_t i = 0; i < 4; ++i) *slots[i] = MakeButton(i);
  SetLabels();
  return true;
}

PnWordButton* TmToolBar::MakeButton(size_t index) {
  const ToolButton& button = kToolButtons[index];
  // The slices of button.layout_key; a theme without the entry gives none, which no
  // picture holds.
  const wxRect slices = GetSkinRect(button.layout_key);
  const ButtonPictures pictures = ButtonPictures::Load(button.image, "Tool bar", &slices);
  if (!pictures.IsOk()) {
    pictures.LogLeftOut(button.label);
    return nullptr;
  }
  // Without a background the button gets wxNullBitmap to draw over.
  return pictures.MakeTextButton(this, button.id, GetBackground() ? *GetBackground() : wxNullBitmap,
                                 GetSkinColour(ThemeLayout::TextColourOf(button.layout_key)),
                                 kLabelY);
}

std::array<PnWordButton*, 4> TmToolBar::Buttons() const {
  return {add_file_button_, add_folder_button_, delete_button_, clear_all_button_};
}

void TmToolBar::SetLabels() {
  // The layout's height is the point size, a non-zero x means bold.
  const wxRect f = GetSkinRect(ThemeLayout::kToolBarFont);
  const wxFont font =
      GuiFont::Make(f.height, f.x != 0 ? wxFONTWEIGHT_BOLD : GuiFont::kSystemWeight);
  const auto buttons = Buttons();
  // Buttons() and kToolButtons share their order, so index i gives each button its own label;
  // left-out buttons are skipped.
  for (size_t i = 0; i < buttons.size(); ++i) {
    if (buttons[i]) buttons[i]->SetLabel(wxGetTranslation(kToolButtons[i].label), font);
  }
  Layout();
}

bool TmToolBar::Layout() {
  const wxRect l = GetSkinRect(ThemeLayout::kToolBarLayout);
  // Example: with l.x 4, l.width 6 and buttons 50 and 70 wide, they sit at x 4 and x 60; a missing
  // button takes no space in the row.
  int x = l.x;
  for (PnWordButton* button : Buttons()) {
    if (!button) continue;
    button->Move(x, 0);
    x += button->GetSize().GetWidth() + l.width;
  }
  return true;
}

void TmToolBar::Relabel() {
  SetLabels();
  Refresh(false);
}

void TmToolBar::Update(GvuSubject* subject, void*) {
  // Begin codes disable and end codes re-enable every present button, whatever state each had
  // before; all other codes are ignored.
  switch (subject->GetCode()) {
    case NOTIFY_CONVERT_BEGIN:
    case NOTIFY_ADD_BEGIN:
      for (PnWordButton* button : Buttons()) {
        if (button) button->Disable();
      }
      break;
    case NOTIFY_CONVERT_END:
    case NOTIFY_ADD_END:
      for (PnWordButton* button : Buttons()) {
        if (button) button->Enable(true);
      }
      break;
    default: break;
  }
}

void TmToolBar::Send(int code) {
  // The code is set before Notify, so observers reading the subject's code during the call see
  // this click's code.
  SetCode(code);
  Notify(nullptr);
}

void TmToolBar::OnAddFile(wxCommandEvent&) { Send(NOTIFY_ADD_FILES); }
void TmToolBar::OnAddFolder(wxCommandEvent&) { Send(NOTIFY_ADD_FOLDER); }
void TmToolBar::OnDelete(wxCommandEvent&) { Send(NOTIFY_DELETE_SELECTED); }
void TmToolBar::OnClearAll(wxCommandEvent&) { Send(NOTIFY_CLEAR_ALL); }
