// What the user does on the file list's grid: keys, a click on an Output Type cell,
// cell edits and their commit, column widths. The context menu is with the list commands.
#include <window/select_window.h>

#include <domain/output_name.h>
#include <window/file_cell_info.h>
#include <window/notify_code.h>
#include <window/pn_grid_cell_choice_editor.h>

bool SelectWindow::CommitCellEdit() {
  // Nothing else ends an edit before a command: the skinned buttons take no focus, so
  // the editor would stay open and the command would read the text from before it.
  if (!grid_->IsCellEditControlEnabled()) return true;
  edit_refused_ = false;
  grid_->DisableCellEditControl();
  return !edit_refused_;
}

void SelectWindow::ConnectGridInput() {
  if (grid_input_connected_) return;
  wxWindow* cells = grid_->GetGridWindow();
  cells->Bind(wxEVT_KEY_DOWN, &SelectWindow::OnGridKeyDown, this);
  cells->Bind(wxEVT_RIGHT_UP, &SelectWindow::OnGridRightUp, this);
  grid_input_connected_ = true;
}

void SelectWindow::DisconnectGridInput() {
  if (!grid_input_connected_) return;
  wxWindow* cells = grid_->GetGridWindow();
  cells->Unbind(wxEVT_KEY_DOWN, &SelectWindow::OnGridKeyDown, this);
  cells->Unbind(wxEVT_RIGHT_UP, &SelectWindow::OnGridRightUp, this);
  grid_input_connected_ = false;
}

void SelectWindow::OnGridKeyDown(wxKeyEvent& event) {
  // Never passed on: no key moves the cursor or starts an edit.
  const int key = event.GetKeyCode();
  if (event.ControlDown() && key == 'A') SelectAll();
  else if (key == WXK_DELETE || key == WXK_BACK) DeleteSelected();
}

void SelectWindow::OnCellChanging(wxGridEvent& event) {
  FileCellInfo info;
  info.accept_ = true;
  info.row_ = event.GetRow();
  info.col_ = event.GetCol();
  info.text_ = event.GetString();
  for (int col = 0; col < grid_->GetNumberCols(); ++col)
    info.cells_.Add(GetCellValue(info.row_, col));
  SendNotify(NOTIFY_CELL_CHANGING, &info);
  // The grid stores nothing itself; the edit is applied here only when accepted.
  event.Veto();
  event.Skip();
  if (!info.accept_) {
    edit_refused_ = true;
    return;
  }
  if (IsOutputNameColumn(info.col_)) {
    // The name becomes a file in the output folder: "sub/dir", ".." or blanks alone
    // would write elsewhere or fail the book later.
    const wxString name = wxString(info.text_).Strip(wxString::both);
    if (!OutputName::IsUsable(name)) {
      edit_refused_ = true;
      // After the edit has ended: a modal box inside the grid's edit would re-enter it.
      CallAfter([] { ShowInformation(wxGetTranslation("Invalid file name!")); });
      return;
    }
    info.text_ = name;
  }
  grid_->SetCellValue(info.row_, info.col_, info.text_);
}

void SelectWindow::OnEditorShown(wxGridEvent& event) {
  if (tasks_.IsInBatch(event.GetRow())) event.Veto();
  else event.Skip();
}

void SelectWindow::OnGridCellLeftClick(wxGridEvent& event) {
  const int row = event.GetRow();
  const int col = event.GetCol();
  if (!IsChoiceColumn(col) || event.ShiftDown() || row < 0 || row >= grid_->GetNumberRows()) {
    event.Skip();
    return;
  }
  // The drop-down opens on the press itself, as a native one does, so one click on an
  // Output Type cell chooses a type.
  grid_->SetGridCursor(row, col);
  grid_->SelectRow(row);
  OpenChoiceEditor(row, col);
}

void SelectWindow::OpenChoiceEditor(int row, int col) {
  grid_->EnableCellEditControl();
  if (!grid_->IsCellEditControlShown()) return;
  auto* editor = dynamic_cast<PnGridCellChoiceEditor*>(grid_->GetCellEditorNoRef(row, col));
  if (editor != nullptr && editor->GetCtrl() != nullptr) editor->GetCtrl()->Popup();
}

void SelectWindow::OnColumnResized(wxGridSizeEvent& event) {
  grid_->ForceRefresh();
  event.Skip();
}
