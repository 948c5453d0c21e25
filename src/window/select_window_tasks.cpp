// The file list's task operations: the dialogs that choose books, the notifications
// around a task, receiving the rows an add task made, the merged-name prompt, opening a
// row's source folder. FileListTasks does the work that shows nothing.
#include <memory>
#include <vector>

#include <wx/app.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>
#include <wx/valtext.h>

#include <common/app_util.h>
#include <common/product_info.h>
#include <domain/domain_convert.h>
#include <domain/output_name.h>
#include <domain/value_table.h>
#include <window/notify_code.h>
#include <window/pn_grid_cell_choice_editor.h>
#include <window/select_window.h>

namespace {
// Marked for extraction but kept in English here, because FillInOne translates it only when the
// message is shown and falls back to this text when the translation is unfit.
const char kNoneAdded[] = wxTRANSLATE("No %s Added !");

// A format with exactly one "%s" and no other conversion, so filling it in cannot
// misread its argument.
bool HasOneStringConversion(const wxString& format) {
  // Every '%' counts, so a literal "%%" also fails. "No %s Added !" passes; "%d%s" has two '%' and
  // fails; "100%" has one '%' but no "%s" and fails.
  return format.Freq('%') == 1 && format.Find("%s") != wxNOT_FOUND;
}

// The translation of a one-"%s" message filled in; a translation that lost or added a
// conversion falls back to the English text.
wxString FillInOne(const char* english, const wxString& value) {
  wxString format = wxGetTranslation(english);
  if (!HasOneStringConversion(format)) format = english;
  // Replace puts the value in as plain text, so a '%' inside the value is never read as a
  // conversion.
  format.Replace("%s", value);
  return format;
}
}  // namespace

// --- Adding ---

void SelectWindow::AddFiles() {
  // A refused edit does not stop adding; CanStart is tested before the dialog so none opens while
  // a task runs, and StartAddTask tests it again.
  CommitCellEdit();
  if (!tasks_.CanStart()) return;
  const wxString paths = ShowFileDialog(FileListTasks::LastConvertDir());
  if (!paths.empty()) StartAddTask(paths);
}

wxString SelectWindow::ShowFileDialog(const wxString& start_folder) {
  DomainConvert* converter = GetConverter();
  // Without a converter there is no filter, so the empty result makes AddFiles start nothing.
  if (converter == nullptr) return wxString();
  wxFileDialog dialog(wxTheApp->GetTopWindow(), wxGetTranslation("Select One or More Files"),
                      start_folder, wxString(),
                      FileListTasks::CaseBlindWildcard(converter->GetFilter()),
                      wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE);
  // Cancel gives the same empty result as a choice with nothing accepted.
  if (dialog.ShowModal() != wxID_OK) return wxString();
  wxArrayString paths;
  dialog.GetPaths(paths);
  return TakeChosenFiles(paths);
}

wxString SelectWindow::TakeChosenFiles(const wxArrayString& paths) {
  wxString accepted;
  wxString refused;
  // The accepted paths are returned even when some were refused, so a mixed choice still adds the
  // good ones after the one message.
  tasks_.SortOutChosenFiles(paths, &accepted, &refused);
  if (!refused.empty()) ShowInformation(wxGetTranslation("Fail to open file\n") + refused, nullptr);
  return accepted;
}

void SelectWindow::ShowInformation(const wxString& message, wxWindow* parent) {
  wxMessageBox(message, GetProductName(), wxOK | wxICON_INFORMATION, parent);
}

void SelectWindow::AddFolder() {
  CommitCellEdit();
  if (!tasks_.CanStart()) return;
  wxDirDialog dialog(this, wxGetTranslation("Select a folder"), FileListTasks::FolderDialogStart());
  if (dialog.ShowModal() != wxID_OK) return;
  AddChosenFolder(dialog.GetPath());
}

// Tested again because it is also reached without the dialog; BeginTask marks the task running and
// rests the grid's input before the work is started.
void SelectWindow::AddChosenFolder(const wxString& folder) {
  if (!tasks_.CanStart() || folder.empty()) return;
  BeginTask(FileListTasks::TASK_ADDING);
  tasks_.StartAddFolder(folder);
}

void SelectWindow::StartAddTask(const wxString& paths) {
  CommitCellEdit();
  // Reached from drops as well as from AddFiles, so the running-task and empty-list checks live
  // here too.
  if (!tasks_.CanStart() || paths.empty()) return;
  BeginTask(FileListTasks::TASK_ADDING);
  tasks_.StartAddFiles(paths);
}

void SelectWindow::OnFilesAdded(wxCommandEvent& event) {
  // The event's client data hands over the rows array; the unique_ptr frees it on every path,
  // including the none-added one and a null pointer.
  const std::unique_ptr<FileRowInfoArray> rows(
      static_cast<FileRowInfoArray*>(event.GetClientData()));
  // Notifications and the grid's input come back only when End returns true for the add task.
  if (tasks_.End(FileListTasks::TASK_ADDING)) {
    SendNotify(NOTIFY_ADD_END);
    ConnectGridInput();
  }
  // The event's int is the number of books added; zero names the converter's filter description,
  // e.g. "Books" gives "No Books Added !".
  if (event.GetInt() == 0) {
    DomainConvert* converter = GetConverter();
    const wxString kind = converter != nullptr ? converter->GetFilterDescription() : wxString();
    ShowInformation(FillInOne(kNoneAdded, kind), this);
  } else if (rows) {
    AddRows(*rows);
  }
}

// --- Converting ---

void SelectWindow::ConvertAll() {
  wxArrayInt rows;
  // Every row, ascending: three rows give {0, 1, 2}; an empty grid gives an empty array and
  // StartConversion does nothing.
  for (int row = 0; row < grid_->GetNumberRows(); ++row) rows.Add(row);
  StartConversion(rows);
}

void SelectWindow::ConvertSelected() { StartConversion(GetSelectedRows()); }

void SelectWindow::StartConversion(const wxArrayInt& rows) {
  if (rows.empty() || !tasks_.CanStart()) return;
  // The batch takes what the rows show: an open edit is committed first, and one whose
  // text was refused starts nothing (its message says why).
  if (!CommitCellEdit()) return;
  // Cancelling the name prompt returns before BeginTask, so no task is begun and no batch is
  // started.
  if (FileListTasks::IsMergeWanted()) {
    SendNotify(NOTIFY_USE_CUSTOM_FOLDER);
    if (!MergeNamePrompt()) return;
  }
  std::vector<FileListTasks::BatchRow> batch;
  for (const int row : rows) {
    // Rows outside the grid are left out of the batch.
    if (row >= 0 && row < grid_->GetNumberRows()) batch.push_back({row, BatchCells(row)});
  }
  BeginTask(FileListTasks::TASK_CONVERTING);
  tasks_.StartConversion(batch);
}

wxArrayString SelectWindow::BatchCells(int row) {
  wxArrayString cells;
  for (int col = 0; col < grid_->GetNumberCols(); ++col) {
    const wxString text = GetCellValue(row, col);
    if (IsChoiceColumn(col)) {
      // A choice cell goes to the batch as the index of its text among the output types, e.g. the
      // third type as "2"; a text not found becomes "0", the first choice.
      const int index = PnGridCellChoiceEditor::IndexOf(text, output_types_.size());
      cells.Add(wxString::Format("%d", index >= 0 ? index : 0));
    } else {
      cells.Add(text);
    }
  }
  return cells;
}

bool SelectWindow::MergeNamePrompt() {
  wxString name;
  if (grid_->GetNumberRows() > 0) {
    const wxArrayInt selected = GetSelectedRows();
    // The lowest selected row, or row 0 when none is selected, proposes the name without its last
    // extension: "book.v2.epub" gives "book.v2"; a name without a dot, or an empty grid, proposes
    // "".
    const wxString file = GetCellValue(selected.empty() ? 0 : selected[0], CELL_FILE_NAME);
    if (file.Contains(".")) name = file.BeforeLast('.');
  }
  wxTextEntryDialog dialog(nullptr,
                           wxGetTranslation("Please enter an output file name in the text box:\n"),
                           GetProductName(), name, wxOK | wxCANCEL | wxCENTRE);
  wxTextValidator validator(wxFILTER_EXCLUDE_CHAR_LIST);
  validator.SetCharExcludes(OutputName::RefusedTypedChars());
  dialog.SetTextValidator(validator);
  // The validator only stops refused characters while typing; the OK handler checks the whole name
  // before the dialog may close.
  dialog.Bind(wxEVT_BUTTON, &SelectWindow::OnMergeNameOk, this, wxID_OK);
  if (dialog.ShowModal() != wxID_OK) return false;
  // Only leading blanks are trimmed here; the OK handler has already trimmed the trailing ones.
  TheValueTable[VALUE_MERGE_NAME] = dialog.GetValue().Trim(false);
  return true;
}

void SelectWindow::OnMergeNameOk(wxCommandEvent& event) {
  // This handler does not Skip an accepted or refused name, so the dialog closes only through its
  // EndModal, and a refused name keeps it open.
  auto* button = dynamic_cast<wxWindow*>(event.GetEventObject());
  auto* dialog =
      button != nullptr ? dynamic_cast<wxTextEntryDialog*>(wxGetTopLevelParent(button)) : nullptr;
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
  // Nothing is announced unless End returns true for the conversion.
  if (!tasks_.End(FileListTasks::TASK_CONVERTING)) return;
  SendNotify(NOTIFY_SHOW_START_BUTTON);
  SendNotify(NOTIFY_CONVERT_END);
  ConnectGridInput();
}

// --- Shared ---

void SelectWindow::BeginTask(FileListTasks::TaskKind kind) {
  // Begin comes first so that IsTaskRunning is already true when the other panels react to the
  // notifications.
  tasks_.Begin(kind);
  if (kind == FileListTasks::TASK_CONVERTING) {
    SendNotify(NOTIFY_SHOW_STOP_BUTTON);
    SendNotify(NOTIFY_CONVERT_BEGIN);
  } else {
    SendNotify(NOTIFY_ADD_BEGIN);
  }
  // Without the handlers, Ctrl+A, Delete and the context menu cannot change the rows of a running
  // batch.
  DisconnectGridInput();
}

void SelectWindow::OpenSourceFolder() {
  CommitCellEdit();
  const wxArrayInt rows = GetSelectedRows();
  if (rows.empty()) {
    ShowInformation(wxGetTranslation("No item selected!"), nullptr);
    return;
  }
  // GetSelectedRows is ascending, so rows[0] is the lowest selected row.
  AppUtil::OpenFolder(GetCellValue(rows[0], CELL_SOURCE_DIR));
}
