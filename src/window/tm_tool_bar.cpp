#include "window/tm_tool_bar.h"

#include <wx/intl.h>
#include <wx/settings.h>

#include "common/file_util.h"
#include "common/image_util.h"
#include "common/theme_names.h"
#include "domain/skin_layout.h"
#include "window/notify_code.h"

namespace {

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

wxBitmap ToolImage(const ToolButton& button, const char* state) {
  return ImageUtil::GetThemeBitmap(ThemePicture::FaceOf(button.image, state), wxBITMAP_TYPE_PNG);
}

// The text button needs a left cap, a centre piece and a right cap of at least one
// pixel each; anything else would end the program in its assertions.
bool FitsSlices(const wxBitmap& image, const wxRect& slices) {
  return image.IsOk() && slices.x > 0 && slices.width > 0 &&
         slices.x + slices.width < image.GetWidth();
}

// A pointer-over or pressed image that cannot serve shows the normal face instead.
wxBitmap UsableOrNull(const ToolButton& button, const char* state, const wxRect& slices) {
  wxBitmap image = ToolImage(button, state);
  if (FitsSlices(image, slices)) return image;
  FileUtil::WriteLog(wxString::Format(
      "Tool bar: %s is missing or narrower than its slices; the normal face stands in\n",
      ThemePicture::FaceOf(button.image, state)));
  return wxNullBitmap;
}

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
  for (size_t i = 0; i < 4; ++i) *slots[i] = MakeButton(i);
  SetLabels();
  return true;
}

PnWordButton* TmToolBar::MakeButton(size_t index) {
  const ToolButton& spec = kToolButtons[index];
  const wxRect slices = GetSkinRect(spec.layout_key);
  wxBitmap normal = ToolImage(spec, ThemePicture::kNormal);
  if (!FitsSlices(normal, slices)) {
    FileUtil::WriteLog(wxString::Format(
        "Tool bar: %s is missing or does not fit the slices of %s; the %s button is left out\n",
        ThemePicture::FaceOf(spec.image, ThemePicture::kNormal), spec.layout_key, spec.label));
    return nullptr;
  }
  wxBitmap current = UsableOrNull(spec, ThemePicture::kCurrent, slices);
  wxBitmap pressed = UsableOrNull(spec, ThemePicture::kPressed, slices);

  auto* button = new PnWordButton;
  if (!button->Create(this, spec.id, wxDefaultPosition)) {
    delete button;
    return nullptr;
  }
  button->SetBitmaps(normal, slices.x, slices.width, current, pressed);
  button->SetBackground(GetBackground() ? *GetBackground() : wxNullBitmap, BACKGROUND_CROP);
  button->SetForegroundColour(GetSkinColour(ThemeLayout::TextColourOf(spec.layout_key)));
  button->SetTextY(kLabelY);
  return button;
}

std::array<PnWordButton*, 4> TmToolBar::Buttons() const {
  return {add_file_button_, add_folder_button_, delete_button_, clear_all_button_};
}

void TmToolBar::SetLabels() {
  const wxRect f = GetSkinRect(ThemeLayout::kToolBarFont);
  wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  if (f.x != 0) font.SetWeight(wxFONTWEIGHT_BOLD);
  if (f.height > 0) font.SetPointSize(f.height);
  const auto buttons = Buttons();
  for (size_t i = 0; i < buttons.size(); ++i) {
    if (buttons[i]) buttons[i]->SetLabel(wxGetTranslation(kToolButtons[i].label), font);
  }
  Layout();
}

bool TmToolBar::Layout() {
  const wxRect l = GetSkinRect(ThemeLayout::kToolBarLayout);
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
    default:
      break;
  }
}

void TmToolBar::Send(int code) {
  SetCode(code);
  Notify(nullptr);
}

void TmToolBar::OnAddFile(wxCommandEvent&) { Send(NOTIFY_ADD_FILES); }
void TmToolBar::OnAddFolder(wxCommandEvent&) { Send(NOTIFY_ADD_FOLDER); }
void TmToolBar::OnDelete(wxCommandEvent&) { Send(NOTIFY_DELETE_SELECTED); }
void TmToolBar::OnClearAll(wxCommandEvent&) { Send(NOTIFY_CLEAR_ALL); }
