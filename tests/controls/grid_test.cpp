/*
 * Tests WbGrid selection, cell look-ups and repainting on a 5 x 3 grid in a shown frame, and
 * checks the pixels the progress and regular renderers draw into bitmaps. Mouse input goes through
 * SendMouse to the grid window. Click positions come from CellToRect, converted to scrolled
 * coordinates.
 */
#include <vector>

#include <gtest/gtest.h>
#include <wx/dcmemory.h>

#include <window/base/tm_grid_cell_renderer.h>
#include <window/base/tm_regular_cell_renderer.h>
#include <window/base/wb_grid.h>

#include "control_test_support.h"

namespace {

// Copies a wxArrayInt into a vector so gtest can compare and print it.
std::vector<int> Rows(const wxArrayInt& rows) { return std::vector<int>(rows.begin(), rows.end()); }

class WbGridTest : public testing::Test {
 protected:
  void SetUp() override {
    // The frame owns the grid as its child, so the grid is destroyed with frame_ and never deleted
    // here.
    grid_ = new WbGrid(frame_.get(), 1, wxPoint(0, 0), wxSize(360, 260));
    // Starts in row selection mode; AllSelectedRowsListsEachRowOnce switches the mode for each
    // case.
    grid_->CreateGrid(5, 3, wxGrid::wxGridSelectRows);
    Settle();
  }

  // Presses and releases the left button on the grid window at (x, y) in its own
  // coordinates.
  void ClickAt(int x, int y, bool ctrl) {
    wxWindow* cells = grid_->GetGridWindow();
    SendMouse(cells, wxEVT_LEFT_DOWN, x, y, ctrl);
    SendMouse(cells, wxEVT_LEFT_UP, x, y, ctrl);
    // Any capture the press took is released, so it does not carry into the next click.
    if (cells->HasCapture()) cells->ReleaseMouse();
  }

  void ClickCell(int row, int col, bool ctrl) {
    const wxRect cell = grid_->CellToRect(row, col);
    wxPoint at;
    // 5 pixels inside the cell's top-left corner, so the click lands in the cell rather than on a
    // grid line; CalcScrolledPosition turns grid coordinates into window coordinates.
    grid_->CalcScrolledPosition(cell.x + 5, cell.y + 5, &at.x, &at.y);
    ClickAt(at.x, at.y, ctrl);
  }

  FramePtr frame_ = MakeFrame(wxPoint(100, 100), wxSize(400, 300));
  WbGrid* grid_ = nullptr;
};

TEST_F(WbGridTest, CtrlClickTogglesOneRowAndLeavesTheCursor) {
  grid_->SetGridCursor(0, 0);
  // Cursor at (0, 0) with rows 1 and 3 selected: Ctrl-clicking row 3 drops it and Ctrl-clicking
  // row 4 adds it. The cursor stays at (0, 0) and no editor opens.
  grid_->SelectRow(1);
  grid_->SelectRow(3, true);

  ClickCell(3, 1, true);
  EXPECT_EQ(Rows(grid_->GetSelectedRows()), std::vector<int>{1});
  ClickCell(4, 1, true);
  EXPECT_EQ(Rows(grid_->GetSelectedRows()), (std::vector<int>{1, 4}));
  EXPECT_EQ(grid_->GetGridCursorRow(), 0);
  EXPECT_EQ(grid_->GetGridCursorCol(), 0);
  EXPECT_FALSE(grid_->IsCellEditControlEnabled());
}

TEST_F(WbGridTest, PlainClickIsTheGridsOwn) {
  grid_->SelectRow(1);
  grid_->SelectRow(3, true);
  ClickCell(2, 1, false);
  // A plain click replaces the selection with the clicked row and moves the cursor there.
  EXPECT_EQ(Rows(grid_->GetAllSelectedRows()), std::vector<int>{2});
  EXPECT_EQ(grid_->GetGridCursorRow(), 2);
}

TEST_F(WbGridTest, ClickBelowTheLastRowClearsTheSelection) {
  const wxRect last = grid_->CellToRect(4, 0);
  // Some empty area must lie below row 4; otherwise the click would hit a cell.
  ASSERT_LT(last.GetBottom() + 20, grid_->GetGridWindow()->GetClientSize().y);
  grid_->SelectRow(1);
  grid_->SelectRow(3, true);
  ClickAt(10, last.GetBottom() + 20, false);
  EXPECT_TRUE(grid_->GetAllSelectedRows().empty());
  EXPECT_FALSE(grid_->IsSelection());

  // A grid without rows: any click leaves nothing selected, and nothing fails.
  grid_->DeleteRows(0, 5);
  ClickAt(10, 5, false);
  ClickAt(10, 5, true);
  EXPECT_TRUE(grid_->GetAllSelectedRows().empty());
}

TEST_F(WbGridTest, AllSelectedRowsListsEachRowOnce) {
  struct Case {
    const char* name;
    wxGrid::wxGridSelectionModes mode;
    std::function<void(WbGrid*)> select;
    std::vector<int> rows;
  };
  // In cell mode a block over rows 1 to 2 counts each of its rows; in the last case row 2 is both
  // whole and inside the block, yet it must appear once.
  const std::vector<Case> cases = {
      {"nothing", wxGrid::wxGridSelectRows, [](WbGrid*) {}, {}},
      {"whole rows",
       wxGrid::wxGridSelectRows,
       [](WbGrid* g) {
         g->SelectRow(3);
         g->SelectRow(1, true);
       },
       {1, 3}},
      {"rows and a block of cells",
       wxGrid::wxGridSelectCells,
       [](WbGrid* g) {
         g->SelectRow(4);
         g->SelectBlock(1, 0, 2, 1, true);
       },
       {4, 1, 2}},
      {"a row also inside a block",
       wxGrid::wxGridSelectCells,
       [](WbGrid* g) {
         g->SelectRow(2);
         g->SelectBlock(1, 0, 3, 1, true);
       },
       {2, 1, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    grid_->ClearSelection();
    grid_->SetSelectionMode(c.mode);
    c.select(grid_);
    std::vector<int> rows = Rows(grid_->GetAllSelectedRows());
    std::vector<int> expected = c.rows;
    // Whole rows come first in the grid's own order; compare as sets past that.
    std::sort(rows.begin(), rows.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(rows, expected);
  }
}

TEST_F(WbGridTest, NoRefLookUpsLeaveTheReferenceCountAlone) {
  auto* renderer = new TmGridCellRenderer;
  grid_->SetCellRenderer(0, 2, renderer);
  auto* editor = new wxGridCellTextEditor;
  grid_->SetCellEditor(0, 2, editor);
  // The counts are taken after setting, so only the look-ups themselves are measured.
  const int renderer_refs = renderer->GetRefCount();
  const int editor_refs = editor->GetRefCount();
  EXPECT_EQ(grid_->GetCellRendererNoRef(0, 2), renderer);
  EXPECT_EQ(grid_->GetCellEditorNoRef(0, 2), editor);
  EXPECT_EQ(renderer->GetRefCount(), renderer_refs);
  EXPECT_EQ(editor->GetRefCount(), editor_refs);
}

// Counts the cells it draws.
class CountingRenderer : public wxGridCellStringRenderer {
 public:
  explicit CountingRenderer(int* draws) : draws_(draws) {}
  void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col,
            bool selected) override {
    ++*draws_;
    wxGridCellStringRenderer::Draw(grid, attr, dc, rect, row, col, selected);
  }

 private:
  int* draws_;
};

TEST_F(WbGridTest, RefreshCellRepaintsThatCellOnly) {
  int target = 0, other = 0;
  grid_->SetCellRenderer(2, 2, new CountingRenderer(&target));
  grid_->SetCellRenderer(0, 2, new CountingRenderer(&other));
  grid_->Update();
  Settle();
  // Reset after the first full paint, so only the repaint RefreshCell causes is counted.
  target = other = 0;
  grid_->RefreshCell(2, 2);
  // Update forces the pending repaint now, before the counters are read.
  grid_->GetGridWindow()->Update();
  Settle();
  EXPECT_GE(target, 1);
  EXPECT_EQ(other, 0);

  grid_->RefreshCell(10, 1);  // outside the grid: nothing to do
  grid_->RefreshCell(-1, 0);
}

// Draws one cell with the renderer into a bitmap filled with cyan outside the cell.
template <typename Renderer>
wxBitmap DrawCell(WbGrid* grid, Renderer* renderer, const wxRect& cell) {
  grid->SetCellValue(0, 0, " ");
  // GetOrCreateCellAttr returns a reference the caller must release, hence the DecRef after
  // drawing.
  wxGridCellAttr* attr = grid->GetOrCreateCellAttr(0, 0);
  wxBitmap shown = PaintInto(wxSize(300, 40), *wxCYAN, [&](wxDC& dc) {
    renderer->Draw(*grid, *attr, dc, cell, 0, 0, false);
  });
  attr->DecRef();
  return shown;
}

TEST_F(WbGridTest, ProgressBarCoversTheGivenPercentageOfTheCell) {
  const wxColour orange(252, 156, 0);
  struct Case {
    int width;
    int percent;
    int bar;  // expected bar width in pixels; 0: none
  };
  // Bar width is width * percent / 100, rounded down: 120 * 37 / 100 = 44.4 gives 44, 101 * 50 /
  // 100 gives 50, and 150% of 120 gives 180, which is cut at the cell's edge.
  const std::vector<Case> cases = {
      {120, 37, 44}, {120, 100, 120}, {101, 50, 50}, {120, 0, 0}, {120, 150, 180},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.percent << "% of " << c.width);
    auto* renderer = new TmGridCellRenderer;
    renderer->SetColour(orange);
    renderer->percent_ = c.percent;
    const wxRect cell(10, 5, c.width, 20);
    const wxBitmap shown = DrawCell(grid_, renderer, cell);
    // Releases the reference the renderer was created with, once drawing is done.
    renderer->DecRef();
    // Row 15 is the middle of the 20-high cell that starts at y 5.
    const int y = 15;
    const int end = cell.x + std::min(c.bar, c.width);  // the clipping stops a longer bar
    if (c.bar == 0) {
      EXPECT_EQ(PixelAt(shown, cell.x + 1, y), *wxWHITE) << "no bar";
      continue;
    }
    EXPECT_EQ(PixelAt(shown, cell.x, y), *wxBLACK) << "outline at the left";
    EXPECT_EQ(PixelAt(shown, cell.x + 1, y), orange);
    // The bar's last pixels are fill at end - 2 and outline at end - 1; a bar longer than the cell
    // is clipped, so its right outline is not checked.
    EXPECT_EQ(PixelAt(shown, end - 2, y), orange);
    if (c.bar <= c.width) {
      EXPECT_EQ(PixelAt(shown, end - 1, y), *wxBLACK) << "outline at the right";
    }
    if (c.bar < c.width) {
      EXPECT_EQ(PixelAt(shown, end, y), *wxWHITE) << "cell beyond the bar";
    }
    EXPECT_EQ(PixelAt(shown, cell.GetRight() + 1, y), *wxCYAN) << "nothing past the cell";
  }
}

TEST_F(WbGridTest, ProgressTextSitsAtTheCellsTopLeft) {
  auto* renderer = new TmGridCellRenderer;
  renderer->SetColour(wxColour(252, 156, 0));
  renderer->SetText("Failed");
  const wxRect cell(10, 5, 120, 30);
  const wxBitmap shown = DrawCell(grid_, renderer, cell);
  renderer->DecRef();
  const wxImage image = shown.ConvertToImage();
  wxRect ink;
  for (int y = 0; y < image.GetHeight(); ++y) {
    for (int x = 0; x < image.GetWidth(); ++x) {
      // Dark pixels (channel sum under 100) count as ink, and their bounding box grows one pixel
      // at a time.
      if (image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 100) {
        ink = ink.IsEmpty() ? wxRect(x, y, 1, 1) : ink.Union(wxRect(x, y, 1, 1));
      }
    }
  }
  ASSERT_FALSE(ink.IsEmpty());
  // The text must start within 3 pixels right and 6 pixels down of the cell's corner.
  EXPECT_GE(ink.x, cell.x);
  EXPECT_LE(ink.x, cell.x + 3);
  EXPECT_GE(ink.y, cell.y);
  EXPECT_LE(ink.y, cell.y + 6);
}

TEST_F(WbGridTest, RegularRendererFillsTheCellOrange) {
  auto* renderer = new TmRegularCellRenderer;
  const wxRect cell(10, 5, 120, 30);
  const wxBitmap shown = DrawCell(grid_, renderer, cell);
  renderer->DecRef();
  // Near the bottom-right corner the fill is orange, while the left edge is a black outline.
  EXPECT_EQ(PixelAt(shown, cell.GetRight() - 2, cell.GetBottom() - 2), wxColour(252, 156, 0));
  EXPECT_EQ(PixelAt(shown, cell.x, cell.y + 15), *wxBLACK);
}

}  // namespace
