/*
 * Shows and edits the conversion's output options. These are the choice between the source folder
 * and a chosen folder, the read-only folder field with Browse and Open, the merge check box, and
 * the Start and Stop buttons that share one place. What the user picks is written into the shared
 * value table under the output folder, save-in-source and merge keys. Update records notified task
 * state in flags (Stop shown, Stop pressed, adding, converting), and ApplyTaskState derives every
 * control's visibility and enabled state from them. Create builds the controls and ends in
 * SetLabels, which calls Layout. Layout places the controls from the right edge, because label
 * widths change with the language.
 */
#include <window/output_window.h>

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/dirdlg.h>
#include <wx/filefn.h>
#include <wx/msgdlg.h>

#include <common/app_util.h>
#include <common/file_util.h>
#include <common/image_util.h>
#include <common/product_info.h>
#include <common/theme_names.h>
#include <domain/convert_state.h>
#include <domain/skin_layout.h>
#include <domain/value_table.h>
#include <window/base/button_pictures.h>
#include <window/base/gui_font.h>
#include <window/notify_code.h>

namespace {
// These ids are local to the panel; they tie each control to its handler in the event table.
enum {
  ID_START = 1,
  ID_STOP = 2,
  ID_BROWSE = 3,
  ID_OPEN = 4,
  ID_FOLDER_TEXT = 5,
  ID_CUSTOM_RADIO = 6,
  ID_SOURCE_RADIO = 7,
  ID_MERGE_BOX = 8,
};

// Changes a control's state only when it differs: enabling a text button also resets
// its pointer-over look.
void SetEnabled(wxWindow* window, bool enable) {
  if (window->IsThisEnabled() != enable) window->Enable(enable);
}
}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(OutputWindow, TmPieceWindow);

wxBEGIN_EVENT_TABLE(OutputWindow, TmPieceWindow)
  EVT_BUTTON(ID_OPEN, OutputWindow::OnOpen)
  EVT_BUTTON(ID_BROWSE, OutputWindow::OnBrowse)
  EVT_COMMAND(ID_SOURCE_RADIO, EVT_PN_RADIO_CLICKED, OutputWindow::OnSourceFolderRadio)
  EVT_COMMAND(ID_CUSTOM_RADIO, EVT_PN_RADIO_CLICKED, OutputWindow::OnCustomizeRadio)
  EVT_COMMAND(ID_MERGE_BOX, EVT_PN_CHECK_BOX_CLICKED, OutputWindow::OnMergeCheckBox)
  EVT_BUTTON(ID_START, OutputWindow::OnStart)
  EVT_BUTTON(ID_STOP, OutputWindow::OnStop)
wxEND_EVENT_TABLE()

OutputWindow::OutputWindow() {}

OutputWindow::OutputWindow(wxBitmap* background, wxWindow* parent, wxWindowID id,
                           const wxPoint& pos, const wxSize& size) {
  Create(background, parent, id, pos, size);
}

// The panel deletes the radio group that Create made.
OutputWindow::~OutputWindow() { delete radio_group_; }

bool OutputWindow::Create(wxBitmap* background, wxWindow* parent, wxWindowID id, const wxPoint& pos,
                          const wxSize& size) {
  if (!TmPieceWindow::Create(parent, background, id, pos, size, wxTAB_TRAVERSAL | wxBORDER_NONE,
                             wxPanelNameStr))
    return false;
  // Only the caption's position is used; DrawBackground draws the caption text there.
  const wxRect caption = GetSkinRect(ThemeLayout::kOutputCaption);
  caption_x_ = caption.x;
  caption_y_ = caption.y;
  radio_group_ = new PnRadioGroup;

  // Each control gets a copy of the panel's background, or a null bitmap when the panel has none.
  const wxBitmap panel = background != nullptr ? *background : wxNullBitmap;
  const wxBitmap unchecked = ImageUtil::MakeRadioBitmap(this, 0);
  const wxBitmap checked = ImageUtil::MakeRadioBitmap(this, 1);
  // The panel starts with Customize checked and Source unchecked, so the chosen folder is the
  // default.
  source_radio_ = new PnRadioButton(this, ID_SOURCE_RADIO, unchecked, checked, panel);
  source_radio_->SetChecked(false);
  merge_box_ = new PnCheckBox(this, ID_MERGE_BOX);
  merge_box_->SetValue(false);
  merge_box_->SetBackground(panel, 0);
  // Merge starts off and unavailable, matching the unchecked box.
  TheValueTable[VALUE_MERGE] = "0";
  TheValueTable[VALUE_MERGE_AVAILABLE] = "0";
  custom_radio_ = new PnRadioButton(this, ID_CUSTOM_RADIO, unchecked, checked, panel);
  custom_radio_->SetChecked(true);
  // Both radios join the group before it is synchronised with their checked states.
  radio_group_->Add(source_radio_)->Add(custom_radio_);
  radio_group_->SyncSelection();

  folder_text_ = new wxTextCtrl(this, ID_FOLDER_TEXT, wxString(), wxDefaultPosition, wxDefaultSize,
                                wxTE_READONLY);
  folder_text_->SetBackgroundColour(*wxWHITE);
  // The field starts with whatever output folder the value table holds at this point.
  ShowFolder(TheValueTable[VALUE_OUTPUT_DIR]);
  CreateButtonPair(ThemePicture::kSmallButton, ThemeLayout::kSmallButtonSlices, ID_BROWSE,
                   &browse_button_, ID_OPEN, &open_button_);
  // Stop is created hidden, so Start shows until a notification says otherwise.
  CreateStartStop();
  // SetLabels ends in Layout, so controls are placed only after their labels have given them their
  // sizes.
  SetLabels();
  return true;
}

void OutputWindow::CreateButtonPair(const char* pictures, const char* slices_path,
                                    wxWindowID first_id, PnWordButton** first, wxWindowID second_id,
                                    PnWordButton** second) {
  // The panel cannot do without its buttons: the start-up's theme check makes sure of
  // their pictures, which the control library requires.
  const wxRect slices = GetSkinRect(slices_path);
  // Both buttons of a pair share the same pictures, slices and label colour; they are returned
  // through the two out-pointers.
  const ButtonPictures faces = ButtonPictures::Load(pictures, "Output panel", &slices);
  const wxColour label = GetSkinColour(ThemeLayout::TextColourOf(slices_path));
  const wxBitmap panel = GetBackground() != nullptr ? *GetBackground() : wxNullBitmap;
  *first = faces.MakeTextButton(this, first_id, panel, label, slices.y);
  *second = faces.MakeTextButton(this, second_id, panel, label, slices.y);
}

void OutputWindow::CreateStartStop() {
  CreateButtonPair(ThemePicture::kBigButton, ThemeLayout::kBigButtonSlices, ID_START,
                   &start_button_, ID_STOP, &stop_button_);
  stop_button_->Hide();
}

void OutputWindow::SetLabels() {
  // One font object is reused: bold 10 for nothing drawn yet, normal weight for the check box and
  // radios, bold for Browse and Open, and 18 points for Start and Stop. The caption is drawn
  // separately in DrawBackground.
  wxFont font = GuiFont::Make(10, wxFONTWEIGHT_BOLD);
  caption_ = wxGetTranslation("Output Folder");
  font.SetWeight(wxFONTWEIGHT_NORMAL);
  merge_box_->SetFont(font);
  merge_box_->SetLabel(wxGetTranslation("Merge into one file"));
  source_radio_->SetFont(font);
  source_radio_->SetLabel(wxGetTranslation("Save target file(s) in source folder"), 0);
  custom_radio_->SetFont(font);
  custom_radio_->SetLabel(wxGetTranslation("Customize"), 0);
  font.SetWeight(wxFONTWEIGHT_BOLD);
  browse_button_->SetLabel(wxGetTranslation("Browse"), font);
  open_button_->SetLabel(wxGetTranslation("Open"), font);
  font.SetPointSize(18);
  // These strings are catalogue keys, trailing spaces included; changing them loses their
  // translations.
  start_button_->SetLabel(wxGetTranslation("Start "), font);
  stop_button_->SetLabel(wxGetTranslation("Stop  "), font);
  Layout();
}

// Example: width 800, Start 120 wide puts Start at 660; Stop 100 wide puts Stop at 680; the lesser
// x is 660. Open 60 wide goes to 660 - 40 - 60 = 560, and Browse 60 wide to 490. The folder field
// then runs from the Customize radio's right edge plus 10 up to 480.
bool OutputWindow::Layout() {
  const int width = GetSize().x;
  const int caption_height = GetTextExtent(caption_).y;
  // The radios stack under the caption: 10 pixels below its text, then 8 pixels between them.
  source_radio_->Move(caption_x_, caption_y_ + caption_height + 10);
  const wxRect source = source_radio_->GetRect();
  custom_radio_->Move(caption_x_, source.y + source.height + 8);
  const wxRect custom = custom_radio_->GetRect();

  // Start and Stop take turns in one place; each ends 20 pixels before the right edge,
  // as their labels differ in width from language to language.
  const int buttons_y = GetSkinRect(ThemeLayout::kOutputStartButton).y;
  const wxPoint start(width - start_button_->GetSize().x - 20, buttons_y);
  start_button_->Move(start);
  stop_button_->Move(width - stop_button_->GetSize().x - 20, buttons_y);
  // Open keeps its gap to whichever of the two reaches further left.
  const int buttons_x = std::min(start.x, stop_button_->GetPosition().x);
  open_button_->Move(buttons_x - 40 - open_button_->GetSize().x, custom.y);
  browse_button_->Move(open_button_->GetPosition().x - 10 - browse_button_->GetSize().x, custom.y);
  // The merge box shares Browse's x, on the Source radio's row.
  merge_box_->Move(browse_button_->GetPosition().x, source.y);

  const int text_x = custom.x + custom.width + 10;
  // The field fills the space between Customize and Browse; its height comes from the layout.
  folder_text_->SetSize(text_x, custom.y, browse_button_->GetPosition().x - 10 - text_x,
                        GetSkinRect(ThemeLayout::kOutputTextCtrl).height);
  return true;
}

void OutputWindow::Relabel() {
  SetLabels();
  Refresh(false);
}

void OutputWindow::ShowMerge(bool show) { merge_box_->Show(show); }

void OutputWindow::SetMergeAvailable(bool available) {
  TheValueTable[VALUE_MERGE_AVAILABLE] = available ? "1" : "0";
  merge_box_->Enable(available);
}

wxBitmap OutputWindow::GetStartBitmap() { return start_button_->GetLabelledBitmap(); }

void OutputWindow::DrawBackground(wxDC& dc) {
  TmPieceWindow::DrawBackground(dc);
  dc.SetFont(GuiFont::Make(9, wxFONTWEIGHT_BOLD));
  dc.DrawText(caption_, caption_x_, caption_y_);
}

void OutputWindow::Update(GvuSubject* subject, void*) {
  switch (subject->GetCode()) {
    case NOTIFY_SHOW_START_BUTTON: stop_shown_ = false; break;
    // Showing Stop again clears an earlier press, so the new Stop starts enabled.
    case NOTIFY_SHOW_STOP_BUTTON:
      stop_shown_ = true;
      stop_pressed_ = false;
      break;
    case NOTIFY_CONVERT_BEGIN: converting_ = true; break;
    case NOTIFY_CONVERT_END: converting_ = false; break;
    case NOTIFY_ADD_BEGIN: adding_ = true; break;
    case NOTIFY_ADD_END: adding_ = false; break;
    // This has the same effect as clicking Customize.
    case NOTIFY_USE_CUSTOM_FOLDER:
      custom_radio_->SetChecked(true);
      UseCustomFolder();
      break;
    // Codes this panel does not act on leave every control untouched.
    default: return;
  }
  ApplyTaskState();
}

// Example: while files are added, Start, Stop and both radios are disabled. While converting, only
// the radios and Browse are disabled, and Stop also stays disabled once pressed.
void OutputWindow::ApplyTaskState() {
  start_button_->Show(!stop_shown_);
  stop_button_->Show(stop_shown_);
  SetEnabled(start_button_, !adding_);
  SetEnabled(stop_button_, !adding_ && !stop_pressed_);
  SetEnabled(source_radio_, !adding_ && !converting_);
  SetEnabled(custom_radio_, !adding_ && !converting_);
  // Browse is left alone while files are added: the add task does not read the folder.
  SetEnabled(browse_button_, !converting_ && custom_radio_->IsChecked());
}

void OutputWindow::UseCustomFolder() {
  // Browse is enabled only when no conversion runs; the radio's checked state is left to the
  // caller.
  SetEnabled(browse_button_, !converting_);
  SetEnabled(folder_text_, true);
  TheValueTable[VALUE_SAVE_IN_SOURCE_DIR] = "0";
}

void OutputWindow::OnStart(wxCommandEvent&) {
  // Start changes none of this panel's controls; they change only when notifications reach Update.
  SetCode(NOTIFY_CONVERT_ALL);
  Notify(nullptr);
}

void OutputWindow::OnStop(wxCommandEvent&) {
  // Stop only records the request in the shared convert state. Its button stays disabled until the
  // next NOTIFY_SHOW_STOP_BUTTON.
  TheConvertState = CONVERT_STOP_REQUESTED;
  stop_pressed_ = true;
  SetEnabled(stop_button_, false);
}

void OutputWindow::OnBrowse(wxCommandEvent&) {
  // The folder dialog opens at the folder currently shown.
  wxDirDialog dialog(this, wxGetTranslation("Select a output folder"), folder_text_->GetValue(), 0);
  if (dialog.ShowModal() != wxID_OK) return;
  ChooseOutputFolder(dialog.GetPath());
}

void OutputWindow::ChooseOutputFolder(const wxString& folder) {
  // A folder that is missing or not writable is rejected with a message, and the current choice
  // stays.
  if (!wxDirExists(folder) || !wxIsWritable(folder)) {
    wxMessageBox(wxGetTranslation("The folder is unwritable, please choose another one!"),
                 GetProductName(), wxOK | wxICON_INFORMATION, nullptr);
    return;
  }
  // The conversions' work folder is theirs: PDFs and other files there are in the way
  // of its clean-up.
  if (FileUtil::IsSameOrInside(folder, GetWorkDir())) {
    wxMessageBox(
        wxGetTranslation(
            "This folder is for the program's temporary files, please choose another one!"),
        GetProductName(), wxOK | wxICON_INFORMATION, nullptr);
    return;
  }
  // The field and the stored value change together, and only once both checks have passed.
  ShowFolder(folder);
  TheValueTable[VALUE_OUTPUT_DIR] = folder;
}

void OutputWindow::ShowFolder(const wxString& folder) {
  folder_text_->ChangeValue(folder);
  // The cursor at the end keeps the end in view: a path wider than the field (the field
  // narrows with longer labels) shows the folder's own name. The tooltip holds it all.
  folder_text_->SetInsertionPointEnd();
  if (folder.empty()) folder_text_->UnsetToolTip();
  else folder_text_->SetToolTip(folder);
}

void OutputWindow::OnOpen(wxCommandEvent&) {
  // In source-folder mode, the folder depends on the selected file, so observers are asked to open
  // it.
  if (source_radio_->IsChecked()) {
    SetCode(NOTIFY_OPEN_SOURCE_FOLDER);
    Notify(nullptr);
    return;
  }
  // Only a folder opens: a file of that name would be handed to its application.
  const wxString folder = folder_text_->GetValue();
  if (!folder.empty() && wxDirExists(folder)) {
    AppUtil::OpenFolder(folder);
    return;
  }
  wxMessageBox(wxGetTranslation("Output directory doesn't exist."), GetProductName(),
               wxOK | wxCENTRE | wxICON_NONE, nullptr);
}

void OutputWindow::OnSourceFolderRadio(wxCommandEvent&) {
  SetEnabled(browse_button_, false);
  SetEnabled(folder_text_, false);
  TheValueTable[VALUE_SAVE_IN_SOURCE_DIR] = "1";
}

void OutputWindow::OnCustomizeRadio(wxCommandEvent&) { UseCustomFolder(); }

void OutputWindow::OnMergeCheckBox(wxCommandEvent& event) {
  // The event's integer is 0 when the box was unchecked.
  if (event.GetInt() == 0) {
    TheValueTable[VALUE_MERGE] = "0";
    return;
  }
  TheValueTable[VALUE_MERGE] = "1";
  // Checking merge also switches the output to the chosen folder.
  custom_radio_->SetChecked(true);
  UseCustomFolder();
}
