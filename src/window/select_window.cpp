// The file list panel: the grid, its columns and rows, the list commands, the
// notifications it acts on and its context menu. Its input, row status and tasks are in
// select_window_input.cpp, select_window_status.cpp and select_window_tasks.cpp.
#include <window/select_window.h>

#include <algorithm>
#include <utility>
#include <vector>

#include <wx/menu.h>
#include <wx/msgdlg.h>

#include <common/custom_event_types.h>
#include <common/product_info.h>
#include <common/task_thread.h>
#include <domain/domain_convert.h>
#include <domain/file_row_columns.h>
#include <window/base/tm_grid_cell_renderer.h>
#include <window/base/wb_grid_cell_string_renderer.h>
#include <window/menu_ids.h>
#include <window/notify_code.h>
#include <window/pn_grid_cell_choice_editor.h>
#include <window/pn_grid_cell_choice_renderer.h>

namespace {
// The grid's window id, which the column-size and cell-click entries of the event table match.
constexpr int kGridId = 1;
constexpr int kMinRowLabelWidth = 20;  // the row numbers' column, up to 99 rows

const wxColour kLabelColour(232, 232, 232);
// Selected rows: the skin's light accent under its text colour, readable (about 12 : 1)
// with and without the focus; the status text, drawn black, stays readable on it too.
const wxColour kSelectionBackground(255, 228, 181);
const wxColour kSelectionText(31, 38, 51);
}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(SelectWindow, TmPieceWindow);

// The grid's command events reach this panel as its parent; the kGridId entries take only those
// that come from the grid.
wxBEGIN_EVENT_TABLE(SelectWindow, TmPieceWindow)
  QBX_EVT_GRID_CELL_RENDER(wxID_ANY, SelectWindow::OnCellRenderEvent)
  QBX_EVT_FILES_ADDED(wxID_ANY, SelectWindow::OnFilesAdded)
  EVT_GRID_CMD_COL_SIZE(kGridId, SelectWindow::OnColumnResized)
  EVT_GRID_CMD_CELL_LEFT_CLICK(kGridId, SelectWindow::OnGridCellLeftClick)
  EVT_MENU(MENU_ADD_FILE, SelectWindow::OnMenuAddFiles)
  EVT_MENU(MENU_ADD_FOLDER, SelectWindow::OnMenuAddFolder)
  EVT_MENU(MENU_DELETE, SelectWindow::OnMenuDelete)
  EVT_MENU(MENU_CLEAR_ALL, SelectWindow::OnMenuClearAll)
  EVT_MENU(MENU_CONVERT_SELECTED, SelectWindow::OnMenuConvertSelected)
  QBX_EVT_CONVERT_ALL(wxID_ANY, SelectWindow::OnConvertAllEvent)
  QBX_EVT_CONVERT_FINISHED(wxID_ANY, SelectWindow::OnConvertFinished)
wxEND_EVENT_TABLE()

SelectWindow::SelectWindow() {}

SelectWindow::~SelectWindow() {}

bool SelectWindow::Create(wxBitmap* background, wxWindow* parent, wxWindowID id, const wxPoint& pos,
                          const wxSize& size, long style) {
  if (!TmPieceWindow::Create(parent, background, id, pos, size, style, wxPanelNameStr))
    return false;
  // Drops are taken on the panel and on the grid, because the grid is hidden while the list is
  // empty and covers the panel once shown.
  SetDropTarget(new DnDFile(this));
  const wxSize panel = GetSize();
  // The grid fills the panel except for two pixels at the bottom.
  grid_ = new WbGrid(this, kGridId, wxPoint(0, 0), wxSize(panel.x, panel.y - 2), wxWANTS_CHARS);
  SetupGrid();
  grid_->SetDropTarget(new DnDFile(this));
  return true;
}

// The work runs later from the event loop, after the drag-and-drop call has returned.
void SelectWindow::AfterDrag(std::function<void()> work) { CallAfter(std::move(work)); }

void SelectWindow::SetupGrid() {
  // The grid starts with no columns; AddColumn inserts them one at a time.
  grid_->CreateGrid(0, 0, wxGrid::wxGridSelectRows);
  grid_->SetColLabelSize(20);
  grid_->SetRowLabelSize(kMinRowLabelWidth);
  grid_->SetScrollLineX(1);
  grid_->SetLabelFont(grid_->GetDefaultCellFont());
  grid_->SetSelectionMode(wxGrid::wxGridSelectRows);
  grid_->SetDefaultRowSize(30);
  grid_->SetLabelBackgroundColour(kLabelColour);
  grid_->EnableEditing(true);
  // Zero pen widths hide the cursor cell's frame, so only the row selection shows.
  grid_->SetCellHighlightPenWidth(0);
  grid_->SetCellHighlightROPenWidth(0);
  grid_->SetGridLineColour(kLabelColour);
  grid_->SetSelectionBackground(kSelectionBackground);
  grid_->SetSelectionForeground(kSelectionText);
  grid_->EnableDragGridSize(false);
  grid_->EnableDragRowSize(false);
  grid_->UseNativeColHeader(true);
  ConnectGridInput();
  grid_->Bind(wxEVT_GRID_CELL_CHANGING, &SelectWindow::OnCellChanging, this);
  grid_->Bind(wxEVT_GRID_EDITOR_SHOWN, &SelectWindow::OnEditorShown, this);
  // The grid stays hidden until AddRows first shows it; ClearAll hides it again.
  grid_->Hide();
}

void SelectWindow::SendNotify(int code, void* argument) {
  // The code is set before Notify, so observers that read the subject's code in Update see this
  // notification's code.
  SetCode(code);
  Notify(argument);
}

// --- Columns and rows ---

void SelectWindow::AddColumn(const wxString& label, int width, int kind, bool hidden) {
  // Each added column pushes its kind at the same index, so column_kinds_[col] gives the kind of
  // grid column col.
  column_kinds_.Add(kind);
  const int col = grid_->GetNumberCols();
  grid_->InsertCols(col, 1, false);
  grid_->SetColLabelValue(col, label);
  grid_->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
  // A hidden column is only zero wide: it still holds its cell values.
  grid_->SetColSize(col, hidden ? 0 : width);
  ApplyColumnAttr(col);
}

void SelectWindow::SetColumnLabel(int col, const wxString& label) {
  if (col >= 0 && col < grid_->GetNumberCols()) grid_->SetColLabelValue(col, label);
}

void SelectWindow::ApplyColumnAttr(int col) {
  // col must already be a column added through AddColumn, or the lookup goes past column_kinds_.
  const int kind = column_kinds_[col];
  // A status cell has an attribute of its own (its renderer holds the row's state);
  // merging it with a column attribute would cost a new attribute on every draw.
  if (kind == COLUMN_STATUS) return;
  // A new attribute replaces the column's previous one, so rebuilding after the output types
  // change gives the column an editor and renderer with the current list.
  auto* attr = new wxGridCellAttr;
  if (col == CELL_FILE_NAME) attr->SetAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
  if (kind == COLUMN_CHOICE) {
    // One editor and one renderer for the whole column: the list stays fast however
    // many books it holds.
    attr->SetEditor(new PnGridCellChoiceEditor(output_types_));
    attr->SetRenderer(new PnGridCellChoiceRenderer(output_types_));
  } else {
    attr->SetRenderer(new WbGridCellStringRenderer);
    if (kind != COLUMN_EDITABLE) attr->SetReadOnly();
  }
  grid_->SetColAttr(col, attr);
}

bool SelectWindow::IsOutputNameColumn(int col) const {
  // Negative or out-of-range columns give false rather than indexing past column_kinds_.
  return col >= 0 && static_cast<size_t>(col) < column_kinds_.size() &&
         column_kinds_[col] == COLUMN_EDITABLE;
}

bool SelectWindow::IsChoiceColumn(int col) const {
  return col >= 0 && static_cast<size_t>(col) < column_kinds_.size() &&
         column_kinds_[col] == COLUMN_CHOICE;
}

void SelectWindow::AddOutputType(const wxString& text) {
  output_types_.Add(text);
  // The renderer keeps its own copy of the list, so each change rebuilds the choice column's
  // attribute.
  for (size_t col = 0; col < column_kinds_.size(); ++col)
    if (IsChoiceColumn(col)) ApplyColumnAttr(col);
}

void SelectWindow::ClearOutputTypes() {
  output_types_.Empty();
  for (size_t col = 0; col < column_kinds_.size(); ++col)
    if (IsChoiceColumn(col)) ApplyColumnAttr(col);
}

void SelectWindow::SetConverter(DomainConvert* converter) {
  tasks_.SetConverter(converter);
  // The tasks get the converter even when it is null; only a real converter is told this window.
  if (converter != nullptr) converter->SetWindow(this);
}

wxArrayInt SelectWindow::GetSelectedRows() {
  wxArrayInt rows = grid_->GetAllSelectedRows();
  // Rows come back ascending, whatever order they were selected in.
  rows.Sort(CompareInt);
  return rows;
}

wxString SelectWindow::GetCellValue(int row, int col) { return grid_->GetCellValue(row, col); }

void SelectWindow::FillRow(int row, const wxArrayString& cells) {
  // Cells beyond the column count are ignored, and columns with no cell keep their values.
  const size_t count = std::min(cells.size(), column_kinds_.size());
  for (size_t i = 0; i < count; ++i) {
    const int col = static_cast<int>(i);
    switch (column_kinds_[i]) {
      case COLUMN_CHOICE: {
        // A text naming no choice shows the first one, as new rows do.
        const int index = PnGridCellChoiceEditor::IndexOf(cells[i], output_types_.size());
        grid_->SetCellValue(row, col, wxString::Format("%d", index >= 0 ? index : 0));
        break;
      }
      case COLUMN_STATUS: {
        // Each status cell gets its own renderer that holds the status text; the cell value itself
        // is only a space.
        auto* renderer = new TmGridCellRenderer;
        renderer->SetText(cells[i]);
        auto* attr = new wxGridCellAttr;
        attr->SetRenderer(renderer);
        attr->SetReadOnly();
        if (col == CELL_FILE_NAME) attr->SetAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
        grid_->SetAttr(row, col, attr);
        grid_->SetCellValue(row, col, " ");
        break;
      }
      default: grid_->SetCellValue(row, col, cells[i]); break;
    }
  }
}

void SelectWindow::AppendRow(const wxArrayString& cells) {
  const int row = grid_->GetNumberRows();
  grid_->AppendRows(1, false);
  FillRow(row, cells);
  FitRowLabels();
}

void SelectWindow::FitRowLabels() {
  constexpr int kPadding = 8;  // the label's inner margins on both sides
  const wxFont font = grid_->GetLabelFont();
  int width = 0;
  // The label column follows the digits of the row count: at 100 rows "100" is measured, so the
  // column widens once the list passes 99.
  grid_->GetTextExtent(wxString::Format("%d", grid_->GetNumberRows()), &width, nullptr, nullptr,
                       nullptr, &font);
  const int wanted = std::max(kMinRowLabelWidth, width + kPadding);
  // Resizing only on a change avoids a relayout of the grid for every append.
  if (wanted != grid_->GetRowLabelSize()) grid_->SetRowLabelSize(wanted);
}

void SelectWindow::AddRows(FileRowInfoArray& rows) {
  grid_->Show();
  std::vector<const FileRowInfo*> taken;
  taken.reserve(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    FileRowInfo& row = rows[i];
    // A row that asks is offered to observers with NOTIFY_ROW_ADDING and kept only when its
    // accept_ is true afterwards; a row that does not ask is always kept.
    if (row.ask_ != 0) {
      SendNotify(NOTIFY_ROW_ADDING, &row);
      if (!row.accept_) continue;
    }
    taken.push_back(&row);
  }
  if (!taken.empty()) {
    // One append and one repaint for the whole batch, and the cursor stays where it is.
    wxGridUpdateLocker batch(grid_);
    // The new rows go after the existing ones, and first is the index of the first of them.
    const int first = grid_->GetNumberRows();
    grid_->AppendRows(static_cast<int>(taken.size()), false);
    for (size_t i = 0; i < taken.size(); ++i)
      FillRow(first + static_cast<int>(i), taken[i]->cells_);
    FitRowLabels();
  }
  // The refresh runs even when every row was refused, since the grid was shown above.
  grid_->Refresh();
}

// --- List commands ---

wxArrayInt SelectWindow::SelectedRowsDescending() const {
  wxArrayInt rows = grid_->GetAllSelectedRows();
  // The comparator returns b - a, so the largest row number comes first.
  rows.Sort([](int* a, int* b) { return *b - *a; });
  return rows;
}

bool SelectWindow::Confirm(const wxString& message) {
  wxMessageDialog dialog(this, message, GetProductName(), wxOK | wxCANCEL | wxICON_INFORMATION);
  // Only Cancel declines; closing the box returns Cancel too.
  return dialog.ShowModal() != wxID_CANCEL;
}

void SelectWindow::DeleteSelected() {
  // An open cell edit is committed first, even when nothing is deleted afterwards.
  CommitCellEdit();
  // Nothing changes while a task runs or when the list is empty.
  if (IsTaskRunning() || grid_->GetNumberRows() == 0) return;
  const wxArrayInt rows = SelectedRowsDescending();
  if (rows.empty()) {
    wxMessageBox(wxGetTranslation("Delete failed! No selected file!"), GetProductName(),
                 wxOK | wxICON_INFORMATION, this);
    return;
  }
  if (!Confirm(
          wxGetTranslation("Are you sure you want to remove the selected items from the list?")))
    return;
  {
    // Each run of neighbouring rows goes in one call, the last run first so the row
    // numbers still to come stay valid.
    wxGridUpdateLocker batch(grid_);
    size_t i = 0;
    while (i < rows.size()) {
      const int last = rows[i];
      int first = last;
      // Selected rows 7, 6, 5 and 2 give DeleteRows(5, 3) and then DeleteRows(2, 1).
      for (++i; i < rows.size() && rows[i] == first - 1; ++i) first = rows[i];
      grid_->DeleteRows(first, last - first + 1);
    }
    FitRowLabels();
  }
  grid_->Refresh();
}

void SelectWindow::ClearAll() {
  CommitCellEdit();
  if (IsTaskRunning() || grid_->GetNumberRows() == 0) return;
  if (!Confirm(wxGetTranslation("Are you sure you want to clear all the items from the list?")))
    return;
  grid_->DeleteRows(0, grid_->GetNumberRows());
  FitRowLabels();
  // The emptied grid is hidden until AddRows shows it again.
  grid_->Hide();
}

void SelectWindow::DeleteAllRows() {
  // Unlike ClearAll, this neither commits an open edit nor asks first, and the grid stays shown.
  if (IsTaskRunning() || grid_->GetNumberRows() == 0) return;
  grid_->DeleteRows(0, grid_->GetNumberRows());
  FitRowLabels();
}

void SelectWindow::SelectAll() {
  CommitCellEdit();
  grid_->SelectAll();
}

void SelectWindow::SelectRow(int row) {
  if (row >= 0 && row < grid_->GetNumberRows()) grid_->SelectRow(row);
}

void SelectWindow::SelectInvert() {
  CommitCellEdit();
  // Inverting with nothing selected selects every row.
  if (grid_->IsSelection()) {
    wxGridUpdateLocker batch(grid_);
    for (int row = 0; row < grid_->GetNumberRows(); ++row) {
      // Whole rows are selected, so column 0 tells whether a row is in the selection; true adds
      // the row to the selection instead of replacing it.
      if (grid_->IsInSelection(row, 0)) grid_->DeselectRow(row);
      else grid_->SelectRow(row, true);
    }
  } else {
    grid_->SelectAll();
  }
  Refresh(true);
}

void SelectWindow::ResetChoiceEditors() {
  wxGridUpdateLocker batch(grid_);
  for (size_t col = 0; col < column_kinds_.size(); ++col) {
    if (!IsChoiceColumn(col)) continue;
    // Each row's value becomes "0", the first output type.
    for (int row = 0; row < grid_->GetNumberRows(); ++row) grid_->SetCellValue(row, col, "0");
    break;  // the first choice column only
  }
}

// --- Notifications ---

void SelectWindow::Update(GvuSubject* subject, void*) {
  switch (subject->GetCode()) {
    case NOTIFY_OPEN_SOURCE_FOLDER: OpenSourceFolder(); break;
    case NOTIFY_CONVERT_ALL: ConvertAll(); break;
    case NOTIFY_ADD_FILES: AddFiles(); break;
    case NOTIFY_ADD_FOLDER: AddFolder(); break;
    case NOTIFY_DELETE_SELECTED: DeleteSelected(); break;
    case NOTIFY_CLEAR_ALL: ClearAll(); break;
    case NOTIFY_SELECT_ALL: SelectAll(); break;
    case NOTIFY_SELECT_INVERT: SelectInvert(); break;
    default: break;
  }
}

// --- Context menu ---

void SelectWindow::OnGridRightUp(wxMouseEvent& event) {
  // An open edit stays open while the menu shows: the chosen command commits it.
  wxMenu menu;
  // The chosen command comes back as an EVT_MENU event and reaches the handlers in the event
  // table.
  menu.Append(MENU_ADD_FILE, wxGetTranslation("Add File"));
  menu.Append(MENU_ADD_FOLDER, wxGetTranslation("Add Folder"));
  menu.Append(MENU_DELETE, wxGetTranslation("Delete"));
  menu.Append(MENU_CLEAR_ALL, wxGetTranslation("Clear All"));
  menu.AppendSeparator();
  menu.Append(MENU_CONVERT_SELECTED, wxGetTranslation("Convert Selected"));
  // The click position is relative to the cell area, so it goes through screen coordinates into
  // this panel's coordinates, where the menu opens.
  const wxWindow* cells = grid_->GetGridWindow();
  PopupContextMenu(menu, ScreenToClient(cells->ClientToScreen(event.GetPosition())));
}

void SelectWindow::PopupContextMenu(wxMenu& menu, const wxPoint& pos) { PopupMenu(&menu, pos); }

void SelectWindow::OnMenuAddFiles(wxCommandEvent&) { AddFiles(); }

void SelectWindow::OnMenuAddFolder(wxCommandEvent&) { AddFolder(); }

void SelectWindow::OnMenuDelete(wxCommandEvent&) { DeleteSelected(); }

void SelectWindow::OnMenuClearAll(wxCommandEvent&) { ClearAll(); }

void SelectWindow::OnMenuConvertSelected(wxCommandEvent&) { ConvertSelected(); }

void SelectWindow::OnConvertAllEvent(wxCommandEvent&) { ConvertAll(); }
