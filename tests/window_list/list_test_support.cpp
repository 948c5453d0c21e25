/*
 * Implements the shared fixture for the file-list tests. SetUp resets the value table and builds a
 * frame: either a themed root panel with the list and the output panel cut from the theme's screen
 * image and attached to each other as observers, or the list alone on a plain bitmap. It then adds
 * the output type and the columns and points the list at the recording converter. Helpers drive
 * the interface synchronously by pumping the event loop and polling, and RecordingConverter keeps
 * the last batch under a mutex so it can be read while a task records one. TearDown waits for
 * tasks before destroying the frame and resetting the global config.
 */
#include "list_test_support.h"
#include <common/theme_names.h>

#include <cstdlib>

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <common/app_util.h>
#include <common/image_util.h>
#include <common/product_info.h>
#include <domain/domain_config.h>
#include <domain/engine_location.h>
#include <domain/file_row_columns.h>
#include <domain/skin_layout.h>
#include <domain/skin_layout_reader.h>
#include <domain/value_table.h>

#include "test_installation.h"

// Goes through UTF-8 so that gtest comparisons and failure messages work on std::string, whatever
// wxString holds internally.
std::string Utf8(const wxString& text) { return std::string(text.utf8_str()); }

// UseStagedInstallation and InstallThemeHandlers run on every call; only the skin layout file is
// read once per process, guarded by the static flag.
void UseBuiltTheme() {
  UseStagedInstallation();
  InstallThemeHandlers();
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  SkinLayoutReader::Load(GetSkinLayoutFilePath());
}

// The code is pushed before react runs, so a reaction that sends further notifications finds its
// own code already at the back of codes.
void CodeRecorder::Update(GvuSubject* subject, void* argument) {
  codes.push_back(subject->GetCode());
  if (react) react(subject->GetCode(), argument);
}

// Each call replaces the previous batch with every row's cell texts, keyed by row index, before
// the map is used. Without pass_through the map is freed here and 0 is returned, so nothing is
// converted. With pass_through the map goes on to the base class's Convert instead of being freed
// here.
int RecordingConverter::Convert(void* row_map) {
  auto* map = static_cast<ConvertRowMap*>(row_map);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    last_batch_.clear();
    for (const auto& entry : *map) {
      std::vector<std::string>& cells = last_batch_[entry.first];
      for (const wxString& text : *entry.second) cells.push_back(Utf8(text));
    }
  }
  if (pass_through) return DomainConvertQUILLBOX::Convert(row_map);
  FreeRowMap(map);
  return 0;
}

// Returns a copy taken under the lock, so the caller can inspect it while another batch is being
// recorded.
std::map<int, std::vector<std::string>> RecordingConverter::LastBatch() {
  std::lock_guard<std::mutex> lock(mutex_);
  return last_batch_;
}

// Records the labels in menu order, with separators as "-", and shows nothing, so tests can check
// a context menu without a popup appearing.
void TestList::PopupContextMenu(wxMenu& menu, const wxPoint&) {
  std::vector<std::string> labels;
  for (const wxMenuItem* item : menu.GetMenuItems())
    labels.push_back(item->IsSeparator() ? "-" : Utf8(item->GetItemLabelText()));
  menus.push_back(labels);
}

// The value table keys that the list and the output panel read are reset before any window exists.
// The panel therefore starts on the "out" folder with the custom destination and merge off. A new
// DomainConfig is made for each test and deleted in TearDown.
void ListFixture::SetUp() {
  base_ = wxString::FromUTF8(folder_.path());
  TheDomainConfig = new DomainConfig();
  TheValueTable[VALUE_LAST_CONVERT_DIR] = wxString();
  TheValueTable[VALUE_OUTPUT_DIR] = Temp("out");
  wxFileName::Mkdir(Temp("out"), 0777, wxPATH_MKDIR_FULL);
  TheValueTable[VALUE_SAVE_IN_SOURCE_DIR] = "0";
  TheValueTable[VALUE_MERGE] = "0";
  TheValueTable[VALUE_MERGE_AVAILABLE] = "0";

  frame_ = new wxFrame(nullptr, wxID_ANY, "list", wxPoint(50, 50), wxSize(900, 420));
  list_ = new TestList;
  // With the theme, the root window gets the whole screen bitmap. The output panel is cropped full
  // width from the output window's top down to the bottom, and the list from the select window's
  // rectangle, so both draw the same backgrounds as in the main window.
  if (UsesTheme()) {
    UseBuiltTheme();
    const wxBitmap screen = ImageUtil::GetThemeBitmap("image/screen1.png", wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(screen.IsOk());
    const wxSize size = screen.GetSize();
    frame_->SetClientSize(size);
    auto* root = new TmPieceWindow(frame_, new wxBitmap(screen), 2005, wxPoint(0, 0), size,
                                   wxTAB_TRAVERSAL | wxBORDER_NONE);
    const wxRect out = GetSkinRect(ThemeLayout::kOutputWindow);
    output_ =
        new OutputWindow(ImageUtil::NewCroppedBitmap(screen, 0, out.y, size.x, size.y - out.y),
                         root, 2007, wxPoint(0, out.y), wxSize(size.x, size.y - out.y));
    output_->ShowMerge(false);
    const wxRect area = GetSkinRect(ThemeLayout::kSelectWindow);
    ASSERT_TRUE(
        list_->Create(ImageUtil::NewCroppedBitmap(screen, area.x, area.y, area.width, area.height),
                      root, 2006, area.GetPosition(), area.GetSize()));
  } else {
    ASSERT_TRUE(
        list_->Create(new wxBitmap(840, 330, 24), frame_, 2006, wxPoint(10, 10), wxSize(840, 330)));
  }
  // As the main frame builds it.
  TheValueTable[VALUE_STATUS_COLUMN] = wxString::Format("%d", CELL_STATUS);
  TheValueTable[VALUE_OUTPUT_TYPE] = "0";
  list_->AddOutputType("PDF");
  for (const FileRowColumn& column : kFileRowColumns)
    list_->AddColumn(column.label, column.width, column.kind, column.hidden);
  // Attaching the list and the panel both ways lets each react to the other's notifications, as
  // the main frame wires them; codes_ records what the list sends.
  list_->SetConverter(&converter_);
  if (output_ != nullptr) {
    list_->Attach(output_);
    output_->Attach(list_);
  }
  list_->Attach(&codes_);
  frame_->Show();
  // Lets the initial show and layout events run, so each test starts from a sized and drawn
  // window.
  Pump();
}

// WaitIdle comes first so that no task posts events to a destroyed list. Destroy only schedules
// top-level windows for deletion on idle, hence ProcessIdle and Pump before the global config is
// deleted and the paths some tests set are cleared.
void ListFixture::TearDown() {
  WaitIdle();
  Pump();
  if (frame_ != nullptr) frame_->Destroy();
  wxTheApp->ProcessIdle();  // top-level windows go on idle
  Pump();
  delete TheDomainConfig;
  TheDomainConfig = nullptr;
  SetEngineLibraryPath(wxString());
  AppUtil::SetExePathForTesting(wxString());
}

// The default content is the four bytes of "book", which the list reports as the size "4.0B".
wxString ListFixture::Book(const wxString& relative, const std::string& bytes) {
  WriteFile(Temp(relative), bytes);
  return Temp(relative);
}

// Joins the paths in the "a|b|" form the add task takes, trailing separator included. The
// converter parses them on this thread and the rows are appended without starting a task or
// waiting.
void ListFixture::AddRowsOf(const std::vector<wxString>& paths) {
  wxString joined;
  for (const wxString& path : paths) joined += path + "|";
  std::unique_ptr<FileRowInfoArray> rows(converter_.ParseFiles(joined));
  list_->AddRows(*rows);
}

// The assertions return only from this helper, as gtest's ASSERT does in any void function; a
// caller continues after a failure unless it checks for one.
void ListFixture::AddByTask(const std::vector<wxString>& paths) {
  wxString joined;
  for (const wxString& path : paths) joined += path + "|";
  const int before = Rows();
  list_->StartAddTask(joined);
  ASSERT_TRUE(WaitIdle());
  ASSERT_EQ(Rows(), before + static_cast<int>(paths.size()));
}

// Three rounds, because handling one event can post another, such as a CallAfter queued by a
// task's end event. wxYield also lets GTK process native events.
void ListFixture::Pump() {
  for (int i = 0; i < 3; ++i) {
    wxTheApp->ProcessPendingEvents();
    wxYield();
  }
}

// Sleeps for 6000 tries of 5 ms, at least 30 s in all. done is checked only after a pump, so a
// condition that already holds still lets queued events run once.
bool ListFixture::WaitUntil(const std::function<bool()>& done) {
  for (int tries = 0; tries < 6000; ++tries) {
    Pump();
    if (done()) return true;
    wxMilliSleep(5);
  }
  return false;
}

// Column 4 is read as the status column; the result is null when that cell's renderer is not a
// TmGridCellRenderer.
TmGridCellRenderer* ListFixture::Status(int row) const {
  return dynamic_cast<TmGridCellRenderer*>(list_->GetGrid()->GetCellRendererNoRef(row, 4));
}

std::vector<std::string> ListFixture::FileNames() const {
  std::vector<std::string> names;
  for (int row = 0; row < Rows(); ++row) names.push_back(Utf8(Cell(row, 0)));
  return names;
}

// Clearing first makes the selection exactly the given rows; their order does not matter, since
// each row is added to the selection.
void ListFixture::SelectRows(const std::vector<int>& rows) {
  list_->GetGrid()->ClearSelection();
  for (int row : rows) list_->GetGrid()->SelectRow(row, true);
}

// Both the Control flags are set, so the handler sees Control whichever of them it tests. Returns
// whether some handler processed the key.
bool ListFixture::PressKey(int key_code, bool control) {
  wxWindow* cells = list_->GetGrid()->GetGridWindow();
  wxKeyEvent key(wxEVT_KEY_DOWN);
  key.m_keyCode = key_code;
  key.SetControlDown(control);
  key.SetRawControlDown(control);
  key.SetEventObject(cells);
  return cells->GetEventHandler()->ProcessEvent(key);
}

// The messages come in the order the dialogs were shown.
std::vector<std::string> ListFixture::Messages() const {
  std::vector<std::string> messages;
  for (const RecordedDialog& dialog : dialogs_.dialogs()) messages.push_back(Utf8(dialog.message));
  return messages;
}

// Raises, refreshes and pumps for about 200 ms so the frame is drawn before the screen is grabbed.
// Then the root window is cropped to the client area; a 600x200 client area at screen (50, 80)
// gives "-crop 600x200+50+80". The path is single-quoted for the shell.
bool ListFixture::SaveScreenshot(const wxString& path) {
  frame_->Raise();
  frame_->Refresh();
  frame_->Update();
  for (int i = 0; i < 10; ++i) {
    Pump();
    wxMilliSleep(20);
  }
  const wxPoint origin = frame_->ClientToScreen(wxPoint(0, 0));
  const wxSize size = frame_->GetClientSize();
  const wxString command = wxString::Format("import -window root -crop %dx%d+%d+%d +repage '%s'",
                                            size.x, size.y, origin.x, origin.y, path);
  return std::system(command.utf8_str()) == 0;
}
