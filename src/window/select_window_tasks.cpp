// The file list's task operations: adding chosen files and folders, receiving the rows
// an add task made, starting and ending a conversion, opening a row's source folder.
#include <algorithm>
#include <memory>

#include <wx/app.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>
#include <wx/utils.h>
#include <wx/valtext.h>

#include "common/app_util.h"
#include "common/file_util.h"
#include "common/product_info.h"
#include "common/task_context.h"
#include "common/task_thread.h"
#include "domain/convert_row_map.h"
#include "domain/convert_state.h"
#include "domain/domain_config.h"
#include "domain/domain_convert.h"
#include "domain/output_name.h"
#include "domain/value_table.h"
#include "path_util.h"
#include "window/notify_code.h"
#include "window/pn_grid_cell_choice_editor.h"
#include "window/select_window.h"

namespace {
const char kNoneAdded[] = wxTRANSLATE("No %s Added !");

// A format with exactly one "%s" and no other conversion, so filling it in cannot
// misread its argument.
bool HasOneStringConversion(const wxString& format) {
  return format.Freq('%') == 1 && format.Find("%s") != wxNOT_FOUND;
}

// The translation of a one-"%s" message filled in; a translation that lost or added a
// conversion falls back to the English text.
wxString FillInOne(const char* english, const wxString& value) {
  wxString format = wxGetTranslation(english);
  if (!HasOneStringConversion(format)) format = english;
  format.Replace("%s", value);
  return format;
}

wxString LastConvertDir() {
  return TheDomainConfig != nullptr ? TheDomainConfig->GetLastConvertDir()
                                    : TheValueTable[VALUE_LAST_CONVERT_DIR];
}

// Where the folder dialog opens: the remembered folder, or the home folder when none
// is remembered or it is gone. Without a start, GTK opens its Recent view, where no
// folder can be chosen and a typed path is not taken.
wxString FolderDialogStart() {
  const wxString remembered = LastConvertDir();
  return !remembered.empty() && wxDirExists(remembered) ? remembered : wxGetHomeDir();
}
}  // namespace

// --- Adding ---

wxString SelectWindow::CaseBlindWildcard(const wxString& filter) {
  // "Description|pattern|Description|pattern": the descriptions stay as they are.
  const wxArrayString parts = wxSplit(filter, '|', '\0');
  wxString wildcard;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) wildcard += "|";
    if (i % 2 == 0) {
      wildcard += parts[i];
      continue;
    }
    for (const wxUniChar c : parts[i]) {
      const wxString lower = wxString(c).Lower();
      const wxString upper = wxString(c).Upper();
      wildcard += lower != upper ? "[" + lower + upper + "]" : wxString(c);
    }
  }
  return wildcard;
}

wxString SelectWindow::LowerExtension(const wxString& path) {
  const wxString name = path.AfterLast('/');
  return name.Contains(".") ? name.AfterLast('.').Lower() : wxString();
}

bool SelectWindow::IsAcceptedBook(const wxString& path) {
  return converter_ != nullptr && DomainConvert::IsJoinablePath(path) &&
         converter_->IsSupportedExt(LowerExtension(path));
}

void SelectWindow::AddFiles() {
  CommitCellEdit();
  if (IsTaskRunning() || converter_ == nullptr) return;
  const wxString paths = ShowFileDialog(LastConvertDir());
  if (!paths.empty()) StartAddTask(paths);
}

wxString SelectWindow::ShowFileDialog(const wxString& start_folder) {
  if (converter_ == nullptr) return wxString();
  wxFileDialog dialog(wxTheApp->GetTopWindow(), wxGetTranslation("Select One or More Files"),
                      start_folder, wxString(), CaseBlindWildcard(converter_->GetFilter()),
                      wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE);
  if (dialog.ShowModal() != wxID_OK) return wxString();
  wxArrayString paths;
  dialog.GetPaths(paths);
  return TakeChosenFiles(paths);
}

wxString SelectWindow::TakeChosenFiles(const wxArrayString& paths) {
  wxString accepted;
  wxString refused;
  for (const wxString& path : paths) {
    if (IsAcceptedBook(path))
      accepted += path + "|";
    else
      refused += FileUtil::GetFullName(path) + "\n";
  }
  if (!refused.empty()) ShowInformation(wxGetTranslation("Fail to open file\n") + refused, nullptr);
  return accepted;
}

void SelectWindow::ShowInformation(const wxString& message, wxWindow* parent) {
  wxMessageBox(message, GetProductName(), wxOK | wxICON_INFORMATION, parent);
}

void SelectWindow::AddFolder() {
  CommitCellEdit();
  if (IsTaskRunning() || converter_ == nullptr) return;
  wxDirDialog dialog(this, wxGetTranslation("Select a folder"), FolderDialogStart());
  if (dialog.ShowModal() != wxID_OK) return;
  AddChosenFolder(dialog.GetPath());
}

void SelectWindow::AddChosenFolder(const wxString& folder) {
  if (IsTaskRunning() || converter_ == nullptr || folder.empty()) return;
  BeginTask(TASK_ADDING);
  RecordLastConvertDir(folder);
  StartTask(AddFolderThreadRun, AddFolderThreadStartFailed, new wxString(folder));
}

void SelectWindow::StartAddTask(const wxString& paths) {
  CommitCellEdit();
  if (IsTaskRunning() || converter_ == nullptr || paths.empty()) return;
  BeginTask(TASK_ADDING);
  RecordLastConvertDir(PathUtil::FolderOf(paths.BeforeFirst('|')));
  StartTask(AddFilesThreadRun, AddFilesThreadStartFailed, new wxString(paths));
}

void SelectWindow::OnFilesAdded(wxCommandEvent& event) {
  const std::unique_ptr<FileRowInfoArray> rows(
      static_cast<FileRowInfoArray*>(event.GetClientData()));
  if (task_ == TASK_ADDING) {
    task_ = TASK_NONE;
    SendNotify(NOTIFY_ADD_END);
    ConnectGridInput();
  }
  if (event.GetInt() == 0) {
    const wxString kind = converter_ != nullptr ? converter_->GetFilterDescription() : wxString();
    ShowInformation(FillInOne(kNoneAdded, kind), this);
  } else if (rows) {
    AddRows(*rows);
  }
}

// --- Converting ---

void SelectWindow::ConvertAll() {
  wxArrayInt rows;
  for (int row = 0; row < grid_->GetNumberRows(); ++row) rows.Add(row);
  StartConversion(rows);
}

void SelectWindow::ConvertSelected() { StartConversion(GetSelectedRows()); }

void SelectWindow::StartConversion(const wxArrayInt& rows) {
  if (rows.empty() || IsTaskRunning() || converter_ == nullptr) return;
  // The batch takes what the rows show: an open edit is committed first, and one whose
  // text was refused starts nothing (its message says why).
  if (!CommitCellEdit()) return;
  if (wxAtoi(TheValueTable[VALUE_MERGE_AVAILABLE]) != 0 && wxAtoi(TheValueTable[VALUE_MERGE]) != 0) {
    SendNotify(NOTIFY_USE_CUSTOM_FOLDER);
    if (!MergeNamePrompt()) return;
  }
  TheConvertState = CONVERT_RUNNING;
  BeginTask(TASK_CONVERTING);

  auto* map = new ConvertRowMap(kConvertRowMapSizeHint);
  batch_rows_.clear();
  for (const int row : rows) {
    if (row < 0 || row >= grid_->GetNumberRows()) continue;
    batch_rows_.push_back(row);
    auto* cells = new wxArrayString;
    for (int col = 0; col < grid_->GetNumberCols(); ++col) {
      const wxString text = GetCellValue(row, col);
      if (IsChoiceColumn(col)) {
        const int index = PnGridCellChoiceEditor::IndexOf(text, output_types_.size());
        cells->Add(wxString::Format("%d", index >= 0 ? index : 0));
      } else {
        cells->Add(text);
      }
    }
    // A row listed twice keeps the texts of its later occurrence.
    wxArrayString*& entry = (*map)[row];
    delete entry;
    entry = cells;
  }
  std::sort(batch_rows_.begin(), batch_rows_.end());
  batch_rows_.erase(std::unique(batch_rows_.begin(), batch_rows_.end()), batch_rows_.end());
  StartTask(ConvertThreadRun, ConvertThreadStartFailed, map);
}

bool SelectWindow::MergeNamePrompt() {
  wxString name;
  if (grid_->GetNumberRows() > 0) {
    const wxArrayInt selected = GetSelectedRows();
    const wxString file = GetCellValue(selected.empty() ? 0 : selected[0], CELL_FILE_NAME);
    if (file.Contains(".")) name = file.BeforeLast('.');
  }
  wxTextEntryDialog dialog(nullptr,
                           wxGetTranslation("Please enter an output file name in the text box:\n"),
                           GetProductName(), name, wxOK | wxCANCEL | wxCENTRE);
  wxTextValidator validator(wxFILTER_EXCLUDE_CHAR_LIST);
  validator.SetCharExcludes(OutputName::RefusedTypedChars());
  dialog.SetTextValidator(validator);
  dialog.Bind(wxEVT_BUTTON, &SelectWindow::OnMergeNameOk, this, wxID_OK);
  if (dialog.ShowModal() != wxID_OK) return false;
  TheValueTable[VALUE_MERGE_NAME] = dialog.GetValue().Trim(false);
  return true;
}

void SelectWindow::OnMergeNameOk(wxCommandEvent& event) {
  auto* button = dynamic_cast<wxWindow*>(event.GetEventObject());
  auto* dialog = button != nullptr
                     ? dynamic_cast<wxTextEntryDialog*>(wxGetTopLevelParent(button))
                     : nullptr;
  if (dialog == nullptr) {
    event.Skip();
    return;
  }
  const wxString text = dialog->GetValue().Trim(true);
  if (!OutputName::IsUsable(text)) {
    ShowInformation(wxGetTranslation("Invalid file name!"), nullptr);
    return;
  }
  dialog->SetValue(text);
  dialog->EndModal(wxID_OK);
}

void SelectWindow::OnConvertFinished(wxCommandEvent&) {
  if (task_ != TASK_CONVERTING) return;
  task_ = TASK_NONE;
  batch_rows_.clear();
  SendNotify(NOTIFY_SHOW_START_BUTTON);
  SendNotify(NOTIFY_CONVERT_END);
  ConnectGridInput();
}

// --- Shared ---

void SelectWindow::BeginTask(TaskKind kind) {
  task_ = kind;
  // The worker must not look up translations: it gets them now, in today's language.
  converter_->TranslateTexts();
  if (kind == TASK_CONVERTING) {
    SendNotify(NOTIFY_SHOW_STOP_BUTTON);
    SendNotify(NOTIFY_CONVERT_BEGIN);
  } else {
    SendNotify(NOTIFY_ADD_BEGIN);
  }
  DisconnectGridInput();
}

void SelectWindow::StartTask(void (*run)(void*), void (*start_failed)(void*), void* argument) {
  auto* context = new TaskContext;
  context->converter_ = converter_;
  context->argument_ = argument;
  // A thread that cannot start still frees the task and queues its completion event.
  (new TaskThread(context, run, nullptr, nullptr, start_failed))->Start();
}

void SelectWindow::RecordLastConvertDir(const wxString& dir) {
  if (dir.empty()) return;
  if (TheDomainConfig != nullptr)
    TheDomainConfig->SetLastConvertDir(dir);
  else
    TheValueTable[VALUE_LAST_CONVERT_DIR] = dir;
}

void SelectWindow::OpenSourceFolder() {
  CommitCellEdit();
  const wxArrayInt rows = GetSelectedRows();
  if (rows.empty()) {
    ShowInformation(wxGetTranslation("No item selected!"), nullptr);
    return;
  }
  AppUtil::OpenFolder(GetCellValue(rows[0], CELL_SOURCE_DIR));
}
