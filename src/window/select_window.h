// The file list of the main window: a skinned panel holding the grid of books to convert.
// It appends the rows an add task delivers, offers the list commands (delete, clear,
// select all, invert) through keys, a context menu and the other panels' notifications,
// draws each row's conversion status, and starts and ends the add and conversion tasks
// (the dialogs and notifications here, the work that shows nothing in FileListTasks).
//
// One task runs at a time: while files are added or books are converted, the drop
// targets refuse drops and every operation that starts a task or changes the rows does
// nothing, so rows never shift under a running batch.
#pragma once

#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/grid.h>

#include <common/pn_grid_cell_render_command_event.h>
#include <domain/file_row_info.h>
#include <window/base/tm_piece_window.h>
#include <window/base/wb_grid.h>
#include <window/dnd_file.h>
#include <window/file_list_tasks.h>

class DomainConvert;
class wxMenu;

class SelectWindow : public TmPieceWindow, public DnDFile::Owner {
 public:
  // Builds no window: Create does.
  SelectWindow();
  ~SelectWindow() override;

  // The panel, its grid and the two drop targets; false when the panel cannot be made.
  // The panel owns the background once made.
  bool Create(wxBitmap* background, wxWindow* parent, wxWindowID id, const wxPoint& pos,
              const wxSize& size, long style = wxTAB_TRAVERSAL | wxBORDER_NONE);

  // Appends a column of a ColumnKind; a hidden column has width 0.
  void AddColumn(const wxString& label, int width, int kind, bool hidden);
  void SetColumnLabel(int col, const wxString& label);
  // Appends an Output Type choice; a row stores the index of its choice.
  void AddOutputType(const wxString& text);
  // Not owned; this panel becomes the converter's event window.
  void SetConverter(DomainConvert* converter);
  DomainConvert* GetConverter() const override { return tasks_.GetConverter(); }
  WbGrid* GetGrid() const { return grid_; }

  // Ends an open cell edit as leaving the cell does, so that what it shows is what the
  // rows hold; the edit's own check decides whether its text is taken. Every command
  // that reads or changes rows does this first. False when the edit's text was refused.
  bool CommitCellEdit();

  // The selected rows, ascending.
  virtual wxArrayInt GetSelectedRows();
  virtual wxString GetCellValue(int row, int col);

  // Appends one row from its texts in column order.
  void AppendRow(const wxArrayString& cells);
  // Appends the rows of an add task (asking the observers about those that want it) in
  // one batch, and shows the grid, also for an empty array. The caller keeps the array.
  void AddRows(FileRowInfoArray& rows);

  // The list commands. Delete and Clear All ask first and do nothing while a task runs.
  void DeleteSelected();
  void ClearAll();
  void SelectAll();
  void SelectInvert();
  // Selects one row alone.
  void SelectRow(int row);
  // Deletes every row without asking; the grid stays shown.
  void DeleteAllRows();
  // Every Output Type cell shows the first choice again.
  void ResetChoiceEditors();
  void ClearOutputTypes();

  // Shows one row's status (EVT_GRID_CELL_RENDER). An event for a row or column that
  // does not exist, or for a cell without a progress renderer, changes nothing.
  virtual void OnCellRenderEvent(PnGridCellRenderCommandEvent& event);

  // The panel notifications this list acts on (NotifyCode).
  using TmPieceWindow::Update;
  void Update(GvuSubject* subject, void* argument) override;

  // --- Tasks ---
  // True while an add task or a conversion runs.
  bool IsTaskRunning() const override { return tasks_.IsTaskRunning(); }
  bool IsConverting() const { return tasks_.IsConverting(); }
  // A book the converter takes (FileListTasks::IsAcceptedBook).
  bool IsAcceptedBook(const wxString& path) const override { return tasks_.IsAcceptedBook(path); }

  // Asks for books in a file dialog and adds them.
  void AddFiles();
  // Asks for a folder and adds the books directly in it.
  void AddFolder();
  // Adds the books of a chosen folder (what AddFolder does once the dialog said OK).
  void AddChosenFolder(const wxString& folder);
  // The file dialog: the accepted paths, each followed by "|", or "".
  wxString ShowFileDialog(const wxString& start_folder);
  // Sorts out the paths a file dialog returned: the accepted ones joined with "|";
  // the refused ones are named in one message.
  wxString TakeChosenFiles(const wxArrayString& paths);
  // Starts the add task for a "|"-terminated path list; nothing for an empty list or
  // while a task runs.
  void StartAddTask(const wxString& paths) override;
  // A drop's messages and add task wait in the panel's queue until the drag is over.
  void AfterDrag(std::function<void()> work) override;
  void OnFilesAdded(wxCommandEvent& event);

  void ConvertAll();
  void ConvertSelected();
  // Starts a conversion of the rows (ascending); nothing without rows or while a task
  // runs.
  void StartConversion(const wxArrayInt& rows);
  bool MergeNamePrompt();
  void OnConvertFinished(wxCommandEvent& event);
  // Opens the source folder of the lowest selected row.
  void OpenSourceFolder();

  // The grid window's key and right-button handlers; both are idempotent.
  void ConnectGridInput();
  void DisconnectGridInput();

 protected:
  // Shows the context menu; tests replace it.
  virtual void PopupContextMenu(wxMenu& menu, const wxPoint& pos);

 private:
  void SetupGrid();
  void SendNotify(int code, void* argument = nullptr);
  // The attribute every cell of a column shares (choice editor and renderer, read-only).
  void ApplyColumnAttr(int col);
  bool IsChoiceColumn(int col) const;
  // The editable column: the row's output name.
  bool IsOutputNameColumn(int col) const;
  // A message box with the program's name and the information icon.
  static void ShowInformation(const wxString& message, wxWindow* parent = nullptr);
  void FillRow(int row, const wxArrayString& cells);
  // Widens the row-number column so the highest number fits (never under 20 px).
  void FitRowLabels();
  // Rows whose first cell is selected, descending.
  wxArrayInt SelectedRowsDescending() const;
  bool Confirm(const wxString& message);
  // Begins a task: the other panels are told, and the grid's keys and menu rest.
  void BeginTask(FileListTasks::TaskKind kind);
  // The texts of a row in column order, as a conversion takes them.
  wxArrayString BatchCells(int row);

  void OnCellChanging(wxGridEvent& event);
  // Refuses an editor in a row of the running batch: the batch keeps the texts it was
  // started with.
  void OnEditorShown(wxGridEvent& event);
  void OnGridKeyDown(wxKeyEvent& event);
  void OnGridRightUp(wxMouseEvent& event);
  void OnGridCellLeftClick(wxGridEvent& event);
  void OpenChoiceEditor(int row, int col);
  void OnColumnResized(wxGridSizeEvent& event);
  void OnMenuAddFiles(wxCommandEvent& event);
  void OnMenuAddFolder(wxCommandEvent& event);
  void OnMenuDelete(wxCommandEvent& event);
  void OnMenuClearAll(wxCommandEvent& event);
  void OnMenuConvertSelected(wxCommandEvent& event);
  void OnConvertAllEvent(wxCommandEvent& event);
  void OnMergeNameOk(wxCommandEvent& event);

  WbGrid* grid_ = nullptr;
  wxArrayString output_types_;
  wxArrayInt column_kinds_;
  // The converter and the running task.
  FileListTasks tasks_;
  // Set when the edit being committed was refused.
  bool edit_refused_ = false;
  bool grid_input_connected_ = false;

  wxDECLARE_DYNAMIC_CLASS(SelectWindow);
  wxDECLARE_EVENT_TABLE();
};
