// The file list panel: rows, their status cells, the list commands, keys, the context
// menu, cell edits and the Output Type column.
#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/textctrl.h>

#include <common/custom_event_types.h>
#include <common/pn_grid_cell_render_command_event.h>
#include <window/file_cell_info.h>
#include <window/menu_ids.h>
#include <window/notify_code.h>
#include <window/pn_grid_cell_choice_editor.h>
#include <window/pn_grid_cell_choice_renderer.h>

#include "contrast.h"
#include "list_test_support.h"

namespace {

using Names = std::vector<std::string>;

const wxColour kOrange(252, 156, 0);

class SelectWindowTest : public ListFixture {
 protected:
  void AddFive() {
    AddRowsOf(
        {Book("b0.epub"), Book("b1.epub"), Book("b2.epub"), Book("b3.epub"), Book("b4.epub")});
  }

  // Sends a row event as the conversion task would, and handles it at once.
  void SendRowEvent(int row, int col, int state, int value = 0) {
    PnGridCellRenderCommandEvent event(EVT_GRID_CELL_RENDER, list_->GetId());
    event.SetRow(row);
    event.SetCol(col);
    event.SetState(state);
    event.SetInt(value);
    list_->GetEventHandler()->ProcessEvent(event);
  }

  struct StatusView {
    wxColour colour;
    int percent;
    std::string text;
  };
  StatusView View(int row) const {
    const TmGridCellRenderer* status = Status(row);
    return {status->GetColour(), status->percent_, Utf8(status->GetText())};
  }

  void Send(int code) {
    GvuSubject sender;
    sender.Attach(list_);
    sender.SetCode(code);
    sender.Notify(nullptr);
  }
};

void ExpectView(const wxColour& colour, int percent, const std::string& text,
                const wxColour& got_colour, int got_percent, const std::string& got_text) {
  EXPECT_EQ(got_colour, colour);
  EXPECT_EQ(got_percent, percent);
  EXPECT_EQ(got_text, text);
}

TEST_F(SelectWindowTest, RowStatusFollowsEachState) {
  AddRowsOf({Book("a.epub"), Book("b.epub")});
  ASSERT_NE(Status(0), nullptr);
  EXPECT_EQ(View(0).text, "Not Converted");
  EXPECT_EQ(View(0).percent, 0);
  EXPECT_EQ(Cell(0, 4), " ");

  // Each step keeps what its state leaves unchanged.
  const struct {
    int state;
    int value;
    wxColour colour;
    int percent;
    const char* text;
  } steps[] = {
      {RENDER_PROGRESS, 42, kOrange, 42, "42%"},
      {RENDER_STOPPED, 0, kOrange, 42, "Stop"},
      {RENDER_FAILED, 0, kOrange, 42, "Failed"},
      {RENDER_CONVERTING, 0, *wxWHITE, 42, "Converting..."},
      {RENDER_PROGRESS, 100, kOrange, 100, "100%"},
      {9, 0, kOrange, 100, "100%"},  // no such state
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.text);
    SendRowEvent(0, 4, step.state, step.value);
    const StatusView view = View(0);
    ExpectView(step.colour, step.percent, step.text, view.colour, view.percent, view.text);
  }
  // A failed row that never progressed keeps its colour (none yet) under "Failed".
  SendRowEvent(1, 4, RENDER_FAILED);
  EXPECT_FALSE(View(1).colour.IsOk());
  EXPECT_EQ(View(1).text, "Failed");
}

TEST_F(SelectWindowTest, RowEventsForMissingCellsChangeNothing) {
  AddRowsOf({Book("a.epub"), Book("b.epub")});
  SendRowEvent(1, 4, RENDER_PROGRESS, 10);
  const struct {
    int row;
    int col;
  } missing[] = {{2, 4}, {99, 4}, {-1, 4}, {0, 7}, {0, -1}, {0, 0}, {0, 2}, {1, 3}};
  for (const auto& cell : missing) {
    SCOPED_TRACE(std::to_string(cell.row) + "," + std::to_string(cell.col));
    SendRowEvent(cell.row, cell.col, RENDER_PROGRESS, 77);
    SendRowEvent(cell.row, cell.col, RENDER_FAILED);
    EXPECT_EQ(View(0).text, "Not Converted");
    EXPECT_EQ(View(1).text, "10%");
    EXPECT_EQ(View(1).percent, 10);
    EXPECT_EQ(Cell(0, 0), "a.epub");
    EXPECT_EQ(Cell(1, 3), "b");
  }
  // The default renderer the toolkit hands out for plain cells is left as it was.
  EXPECT_EQ(dynamic_cast<TmGridCellRenderer*>(list_->GetGrid()->GetDefaultRenderer()), nullptr);
}

TEST_F(SelectWindowTest, StatusCellDrawsTheBarAndItsText) {
  AddRowsOf({Book("a.epub")});
  SendRowEvent(0, 4, RENDER_PROGRESS, 42);
  WbGrid* grid = list_->GetGrid();
  wxGridCellAttr* attr = grid->GetOrCreateCellAttr(0, 4);
  wxBitmap bitmap(170, 30, 24);
  {
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    Status(0)->Draw(*grid, *attr, dc, wxRect(0, 0, 170, 30), 0, 4, false);
  }
  attr->DecRef();
  const wxImage image = bitmap.ConvertToImage();
  auto colour_at = [&](int x, int y) {
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
  };
  // 42 % of 170 pixels is 71: orange up to there (inside its black outline), not after.
  EXPECT_EQ(colour_at(60, 26), kOrange);
  EXPECT_NE(colour_at(80, 26), kOrange);
  EXPECT_EQ(colour_at(71 - 1, 15), *wxBLACK);
}

// Selected rows keep a readable contrast without the focus (a message box, a menu, the
// folder field or another window has it): every kind of cell draws its selection in
// the skin's colours, never in the toolkit's white on light grey.
TEST_F(SelectWindowTest, SelectedRowsStayReadableWithoutTheFocus) {
  AddRowsOf({Book("a rather long name.epub")});
  SendRowEvent(0, 4, RENDER_FAILED);  // a status text with no bar under it
  WbGrid* grid = list_->GetGrid();
  SelectRows({0});
  ASSERT_FALSE(grid->HasFocus());
  for (const int col : {0, 1, 3, 4}) {
    SCOPED_TRACE(col);
    const wxSize size(grid->GetColSize(col), grid->GetRowSize(0));
    const wxGridCellAttrPtr attr = wxGridCellAttrPtr(grid->GetOrCreateCellAttr(0, col));
    wxBitmap bitmap(size, 24);
    {
      wxMemoryDC dc(bitmap);
      dc.SetBackground(*wxBLUE_BRUSH);
      dc.Clear();
      grid->GetCellRendererNoRef(0, col)->Draw(*grid, *attr, dc, wxRect(size), 0, col, true);
    }
    const TextContrast shown = MeasureTextContrast(bitmap.ConvertToImage(), wxRect(size));
    EXPECT_EQ(shown.background, grid->GetSelectionBackground());
    EXPECT_GE(shown.ratio, 4.5) << Utf8(shown.text.GetAsString(wxC2S_HTML_SYNTAX));
  }
  // The Output Type cell keeps its drop-down, framed by the selection's colour.
  const wxSize size(grid->GetColSize(2), grid->GetRowSize(0));
  wxBitmap bitmap(size, 24);
  {
    wxMemoryDC dc(bitmap);
    const wxGridCellAttrPtr attr = wxGridCellAttrPtr(grid->GetOrCreateCellAttr(0, 2));
    grid->GetCellRendererNoRef(0, 2)->Draw(*grid, *attr, dc, wxRect(size), 0, 2, true);
  }
  const wxImage choice = bitmap.ConvertToImage();
  EXPECT_EQ(wxColour(choice.GetRed(0, 0), choice.GetGreen(0, 0), choice.GetBlue(0, 0)),
            grid->GetSelectionBackground());
  // The same colours as a whole row of the grid shows them, with the focus or without.
  EXPECT_GE(ContrastRatio(grid->GetSelectionBackground(), grid->GetSelectionForeground()), 4.5);
  EXPECT_GE(ContrastRatio(grid->GetSelectionBackground(), *wxBLACK), 4.5);  // the status text
}

TEST_F(SelectWindowTest, RowsComeInOneBatchAndShowTheGrid) {
  EXPECT_FALSE(list_->GetGrid()->IsShown());
  FileRowInfoArray none;
  list_->AddRows(none);
  EXPECT_TRUE(list_->GetGrid()->IsShown());
  EXPECT_EQ(Rows(), 0);

  AddRowsOf({Book("first.epub")});
  list_->GetGrid()->SetGridCursor(0, 3);
  AddRowsOf({Book("a.epub"), Book("sub/b.epub")});
  ASSERT_EQ(Rows(), 3);
  EXPECT_EQ(Utf8(Cell(2, 0)), "b.epub");
  EXPECT_EQ(Utf8(Cell(2, 1)), "4.0B");
  EXPECT_EQ(Cell(2, 2), "0");
  EXPECT_EQ(Cell(2, 3), "b");
  EXPECT_EQ(Cell(2, 5), Temp("sub/b.epub"));
  EXPECT_EQ(Cell(2, 6), Temp("sub"));
  EXPECT_TRUE(list_->GetGrid()->IsReadOnly(2, 0));
  EXPECT_TRUE(list_->GetGrid()->IsReadOnly(2, 4));
  EXPECT_FALSE(list_->GetGrid()->IsReadOnly(2, 3));
  EXPECT_EQ(list_->GetGrid()->GetColSize(5), 0);
  EXPECT_EQ(list_->GetGrid()->GetColSize(6), 0);
  // Appending rows does not move the cursor.
  EXPECT_EQ(list_->GetGrid()->GetGridCursorRow(), 0);
  EXPECT_EQ(list_->GetGrid()->GetGridCursorCol(), 3);
}

TEST_F(SelectWindowTest, RowsAskingFirstMayBeRefusedByAnObserver) {
  codes_.react = [](int code, void* argument) {
    if (code != NOTIFY_ROW_ADDING) return;
    auto* row = static_cast<FileRowInfo*>(argument);
    if (row->cells_[0] == "refused.epub") row->accept_ = false;
  };
  // Empty files ask first.
  AddRowsOf({Book("refused.epub", ""), Book("kept.epub", ""), Book("full.epub")});
  EXPECT_EQ(FileNames(), (Names{"kept.epub", "full.epub"}));
  EXPECT_EQ(codes_.codes, (std::vector<int>{NOTIFY_ROW_ADDING, NOTIFY_ROW_ADDING}));
}

TEST_F(SelectWindowTest, DeleteAndClearAll) {
  // An empty list: neither asks.
  list_->DeleteSelected();
  list_->ClearAll();
  EXPECT_EQ(dialogs_.count(), 0);

  AddFive();
  // Rows but no selection.
  list_->DeleteSelected();
  EXPECT_EQ(Messages(), Names{"Delete failed! No selected file!"});
  EXPECT_EQ(Rows(), 5);

  // Cancel leaves the list as it was.
  SelectRows({1, 3});
  dialogs_.QueueAnswer(wxID_CANCEL);
  list_->DeleteSelected();
  EXPECT_EQ(Rows(), 5);
  dialogs_.QueueAnswer(wxID_CANCEL);
  list_->ClearAll();
  EXPECT_EQ(Rows(), 5);

  // Rows 1 and 3 go; the others keep their order, and their status cells go with them.
  SendRowEvent(2, 4, RENDER_PROGRESS, 20);
  SendRowEvent(4, 4, RENDER_FAILED);
  dialogs_.Clear();
  list_->DeleteSelected();
  EXPECT_EQ(Messages(), Names{"Are you sure you want to remove the selected items from the list?"});
  EXPECT_EQ(dialogs_.dialogs()[0].style & (wxOK | wxCANCEL), wxOK | wxCANCEL);
  EXPECT_EQ(FileNames(), (Names{"b0.epub", "b2.epub", "b4.epub"}));
  EXPECT_EQ(View(0).text, "Not Converted");
  EXPECT_EQ(View(1).text, "20%");
  EXPECT_EQ(View(2).text, "Failed");
  EXPECT_EQ(Cell(2, 2), "0");

  // Deleting every row keeps the grid shown; Clear All hides it.
  list_->SelectAll();
  list_->DeleteSelected();
  EXPECT_EQ(Rows(), 0);
  EXPECT_TRUE(list_->GetGrid()->IsShown());
  AddFive();
  dialogs_.Clear();
  list_->ClearAll();
  EXPECT_EQ(Messages(), Names{"Are you sure you want to clear all the items from the list?"});
  EXPECT_EQ(Rows(), 0);
  EXPECT_FALSE(list_->GetGrid()->IsShown());
}

TEST_F(SelectWindowTest, RowNumbersFitTheirColumn) {
  WbGrid* grid = list_->GetGrid();
  const auto fits = [grid](int number) {
    const wxFont font = grid->GetLabelFont();
    int width = 0;
    grid->GetTextExtent(wxString::Format("%d", number), &width, nullptr, nullptr, nullptr, &font);
    return width < grid->GetRowLabelSize();
  };
  AddFive();
  EXPECT_EQ(grid->GetRowLabelSize(), 20);
  std::vector<wxString> books;
  for (int i = 0; i < 1000; ++i) books.push_back(Book(wxString::Format("many/%d.epub", i)));
  AddRowsOf(books);
  ASSERT_EQ(Rows(), 1005);
  EXPECT_TRUE(fits(1005)) << grid->GetRowLabelSize();
  // Back to a short list, back to the narrow column.
  list_->DeleteAllRows();
  AddFive();
  EXPECT_EQ(grid->GetRowLabelSize(), 20);
}

TEST_F(SelectWindowTest, RunsOfSelectedRowsGoTogether) {
  AddRowsOf({Book("b0.epub"), Book("b1.epub"), Book("b2.epub"), Book("b3.epub"), Book("b4.epub"),
             Book("b5.epub"), Book("b6.epub")});
  SelectRows({0, 1, 3, 4, 5});
  list_->DeleteSelected();
  EXPECT_EQ(FileNames(), (Names{"b2.epub", "b6.epub"}));
}

TEST_F(SelectWindowTest, SelectionCommands) {
  AddFive();
  list_->SelectInvert();  // nothing selected: everything
  EXPECT_EQ(list_->GetSelectedRows().size(), 5u);
  SelectRows({4, 1});
  wxArrayInt rows = list_->GetSelectedRows();
  EXPECT_EQ(std::vector<int>(rows.begin(), rows.end()), (std::vector<int>{1, 4}));
  list_->SelectInvert();
  rows = list_->GetSelectedRows();
  EXPECT_EQ(std::vector<int>(rows.begin(), rows.end()), (std::vector<int>{0, 2, 3}));
  list_->SelectInvert();
  rows = list_->GetSelectedRows();
  EXPECT_EQ(std::vector<int>(rows.begin(), rows.end()), (std::vector<int>{1, 4}));

  // The same through the other panels' notifications.
  list_->GetGrid()->ClearSelection();
  Send(NOTIFY_SELECT_ALL);
  EXPECT_EQ(list_->GetSelectedRows().size(), 5u);
  Send(NOTIFY_SELECT_INVERT);
  EXPECT_TRUE(list_->GetSelectedRows().empty());
  SelectRows({2});
  Send(NOTIFY_DELETE_SELECTED);
  EXPECT_EQ(Rows(), 4);
  Send(NOTIFY_CLEAR_ALL);
  EXPECT_EQ(Rows(), 0);
}

TEST_F(SelectWindowTest, KeysSelectDeleteAndNothingElse) {
  AddFive();
  WbGrid* grid = list_->GetGrid();
  grid->SetGridCursor(2, 3);
  EXPECT_TRUE(PressKey('A', true));
  EXPECT_EQ(list_->GetSelectedRows().size(), 5u);

  // Other keys are taken and do nothing: no cursor move, no edit.
  for (int key : {int(WXK_DOWN), int(WXK_RIGHT), int(WXK_TAB), int(WXK_RETURN), int(WXK_F2),
                  int('x'), int('A')}) {
    SCOPED_TRACE(key);
    EXPECT_TRUE(PressKey(key));
    EXPECT_EQ(grid->GetGridCursorRow(), 2);
    EXPECT_EQ(grid->GetGridCursorCol(), 3);
    EXPECT_FALSE(grid->IsCellEditControlEnabled());
  }
  EXPECT_EQ(dialogs_.count(), 0);

  SelectRows({0});
  EXPECT_TRUE(PressKey(WXK_DELETE));
  EXPECT_EQ(Rows(), 4);
  SelectRows({0});
  EXPECT_TRUE(PressKey(WXK_BACK));
  EXPECT_EQ(Rows(), 3);
  SelectRows({0});
  EXPECT_TRUE(PressKey(WXK_DELETE, true));
  EXPECT_EQ(Rows(), 2);
  EXPECT_EQ(dialogs_.count(), 3);  // one confirmation each
}

TEST_F(SelectWindowTest, ConnectingTheGridInputTwiceStillActsOnce) {
  AddFive();
  list_->ConnectGridInput();
  list_->ConnectGridInput();
  wxWindow* cells = list_->GetGrid()->GetGridWindow();
  wxMouseEvent right(wxEVT_RIGHT_UP);
  right.SetEventObject(cells);
  right.SetPosition(wxPoint(30, 30));
  cells->GetEventHandler()->ProcessEvent(right);
  ASSERT_EQ(list_->menus.size(), 1u);
  EXPECT_EQ(list_->menus[0],
            (Names{"Add File", "Add Folder", "Delete", "Clear All", "-", "Convert Selected"}));

  SelectRows({1});
  PressKey(WXK_DELETE);
  EXPECT_EQ(dialogs_.count(), 1);
  EXPECT_EQ(Rows(), 4);

  // Disconnected (as while a task runs), twice: neither key nor right button acts,
  // and one connection brings both back once.
  list_->DisconnectGridInput();
  list_->DisconnectGridInput();
  cells->GetEventHandler()->ProcessEvent(right);
  EXPECT_EQ(list_->menus.size(), 1u);
  list_->ConnectGridInput();
  cells->GetEventHandler()->ProcessEvent(right);
  EXPECT_EQ(list_->menus.size(), 2u);

  // A chosen item reaches the list: Delete asks for the selected rows.
  SelectRows({0});
  wxCommandEvent chosen(wxEVT_MENU, MENU_DELETE);
  list_->GetEventHandler()->ProcessEvent(chosen);
  EXPECT_EQ(Rows(), 3);
}

TEST_F(SelectWindowTest, AnObserverAcceptsOrRefusesAnEdit) {
  AddRowsOf({Book("a.epub"), Book("b.epub")});
  std::vector<FileCellInfo> seen;
  codes_.react = [&seen](int code, void* argument) {
    if (code != NOTIFY_CELL_CHANGING) return;
    auto* info = static_cast<FileCellInfo*>(argument);
    seen.push_back(*info);
    if (info->text_ == "bad") info->accept_ = false;
  };
  WbGrid* grid = list_->GetGrid();
  int changed = 0;
  grid->Bind(wxEVT_GRID_CELL_CHANGED, [&changed](wxGridEvent&) { ++changed; });

  auto edit = [&](int row, const wxString& text) {
    grid->SetGridCursor(row, 3);
    grid->EnableCellEditControl();
    ASSERT_TRUE(grid->IsCellEditControlShown());
    auto* control = dynamic_cast<wxTextCtrl*>(grid->GetCellEditorNoRef(row, 3)->GetControl());
    ASSERT_NE(control, nullptr);
    control->SetValue(text);
    grid->DisableCellEditControl();
  };
  edit(1, "abc");
  EXPECT_EQ(Cell(1, 3), "abc");
  edit(0, "bad");
  EXPECT_EQ(Cell(0, 3), "a");
  EXPECT_EQ(changed, 0);

  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].row_, 1);
  EXPECT_EQ(seen[0].col_, 3);
  EXPECT_EQ(seen[0].text_, "abc");
  ASSERT_EQ(seen[0].cells_.size(), 7u);
  EXPECT_EQ(seen[0].cells_[0], "b.epub");
  EXPECT_EQ(seen[0].cells_[3], "b");  // the text before the edit
  EXPECT_EQ(seen[0].cells_[4], " ");
  EXPECT_EQ(seen[1].text_, "bad");
}

// An output name must name a file in the output folder once its surrounding blanks are
// gone: anything else keeps the old name and says so; a usable one is stored trimmed.
TEST_F(SelectWindowTest, OutputNameEditsFollowTheOutputNameRule) {
  AddRowsOf({Book("a.epub")});
  WbGrid* grid = list_->GetGrid();
  auto edit = [&](const wxString& text) {
    grid->SetGridCursor(0, 3);
    grid->EnableCellEditControl();
    ASSERT_TRUE(grid->IsCellEditControlShown());
    auto* control = dynamic_cast<wxTextCtrl*>(grid->GetCellEditorNoRef(0, 3)->GetControl());
    ASSERT_NE(control, nullptr);
    control->SetValue(text);
    grid->DisableCellEditControl();
    Pump();
  };
  const struct {
    const char* typed;
    const char* stored;  // null: refused
  } cases[] = {
      {"sub/dir", nullptr}, {"", nullptr},     {"..", nullptr}, {".", nullptr},
      {"   ", nullptr},     {" .. ", nullptr}, {"/", nullptr},  {"  My Book  ", "My Book"},
      {"b", "b"},           {"c.d", "c.d"},    {"..e", "..e"},  {"a\tb", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.typed + "\"");
    const wxString before = Cell(0, 3);
    const size_t messages = Messages().size();
    edit(wxString::FromUTF8(c.typed));
    if (c.stored == nullptr) {
      EXPECT_EQ(Cell(0, 3), before);
      ASSERT_EQ(Messages().size(), messages + 1);
      EXPECT_EQ(Messages().back(), "Invalid file name!");
    } else {
      EXPECT_EQ(Cell(0, 3), c.stored);
      EXPECT_EQ(Messages().size(), messages);
    }
  }
  // An observer's refusal still holds, without a second message.
  codes_.react = [](int code, void* argument) {
    if (code == NOTIFY_CELL_CHANGING) static_cast<FileCellInfo*>(argument)->accept_ = false;
  };
  const size_t messages = Messages().size();
  edit("fine");
  EXPECT_EQ(Cell(0, 3), "..e");
  EXPECT_EQ(Messages().size(), messages);
}

TEST_F(SelectWindowTest, OutputTypeCellsShowAChoiceAndTakeAClick) {
  list_->AddOutputType("TXT");  // before rows exist, as the main frame adds its types
  wxArrayString cells;
  for (const char* text : {"x.epub", "1KB", "7", "x", "Not Converted", "/x/x.epub", "/x"})
    cells.Add(text);
  list_->AppendRow(cells);  // a type index that names no choice shows the first one
  AddRowsOf({Book("a.epub")});
  list_->GetGrid()->Show();
  Pump();
  WbGrid* grid = list_->GetGrid();
  EXPECT_EQ(Cell(0, 2), "0");
  auto* renderer = dynamic_cast<PnGridCellChoiceRenderer*>(grid->GetCellRendererNoRef(1, 2));
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(renderer->GetChoiceText(Cell(1, 2)), "PDF");
  EXPECT_EQ(renderer->GetChoiceText("1"), "TXT");
  EXPECT_EQ(renderer->GetChoiceText("2"), "");
  EXPECT_EQ(renderer->GetChoiceText("x"), "");

  // A click on the cell opens its drop-down; choosing the second type stores "1".
  const wxRect rect = grid->CellToRect(1, 2);
  wxPoint at;
  grid->CalcScrolledPosition(rect.x + 10, rect.y + 10, &at.x, &at.y);
  wxWindow* window = grid->GetGridWindow();
  for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
    wxMouseEvent click(type);
    click.SetEventObject(window);
    click.SetPosition(at);
    click.SetLeftDown(type == wxEVT_LEFT_DOWN);
    window->GetEventHandler()->ProcessEvent(click);
  }
  if (window->HasCapture()) window->ReleaseMouse();
  // The drop-down opened on the press, in the clicked row.
  ASSERT_TRUE(grid->IsCellEditControlShown());
  EXPECT_EQ(grid->GetGridCursorRow(), 1);
  EXPECT_EQ(grid->GetGridCursorCol(), 2);
  wxArrayInt selected = list_->GetSelectedRows();
  EXPECT_EQ(std::vector<int>(selected.begin(), selected.end()), std::vector<int>{1});
  auto* editor = dynamic_cast<PnGridCellChoiceEditor*>(grid->GetCellEditorNoRef(1, 2));
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->GetSelection(), 0);
  editor->GetCtrl()->SetSelection(1);
  grid->DisableCellEditControl();
  EXPECT_EQ(Cell(1, 2), "1");
  EXPECT_EQ(renderer->GetChoiceText(Cell(1, 2)), "TXT");
}

}  // namespace
