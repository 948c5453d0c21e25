/*
 * Extends the grid with Ctrl-click toggling of whole rows and a cleared selection on a click
 * outside every row. It also adds a row list that counts block selections too, and editor and
 * renderer getters that leave no reference to release. The left-down handler is bound in Create to
 * the grid's inner window, where the clicks land.
 */
#include <window/base/wb_grid.h>

#include <set>

wxIMPLEMENT_CLASS(WbGrid, wxGrid);

wxBEGIN_EVENT_TABLE(WbGrid, wxGrid)
  EVT_GRID_CELL_LEFT_CLICK(WbGrid::OnCellLeftClick)
wxEND_EVENT_TABLE()

namespace {
template <typename Counted>
Counted* DropExtraReference(Counted* object) {
  // Drops the reference the getter added, but never the last one, so nothing is freed here;
  // callers must not DecRef the result.
  if (object && object->GetRefCount() > 1) object->DecRef();
  return object;
}
}  // namespace

WbGrid::WbGrid(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
               const wxString& name) {
  Create(parent, id, pos, size, style, name);
}

bool WbGrid::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                    long style, const wxString& name) {
  if (!wxGrid::Create(parent, id, pos, size, style, name)) return false;
  GetGridWindow()->Bind(wxEVT_LEFT_DOWN, &WbGrid::OnGridWindowLeftDown, this);
  return true;
}

void WbGrid::OnCellLeftClick(wxGridEvent& event) {
  // Plain clicks keep the grid's usual handling; only with Ctrl (Command on macOS) does the row
  // toggle.
  if (!event.CmdDown()) {
    event.Skip();
    return;
  }
  const int row = event.GetRow();
  if (IsInSelection(row, 0)) {
    DeselectRow(row);
    Refresh();
  } else {
    SelectRow(row, true);
  }
}

void WbGrid::OnGridWindowLeftDown(wxMouseEvent& event) {
  // With clipping off, YToRow gives -1 for a y that lies in no row, such as the empty area below
  // the last one.
  if (YToRow(event.GetY(), false) == -1) ClearSelection();
  event.Skip();
}

wxArrayInt WbGrid::GetAllSelectedRows() const {
  wxArrayInt rows = GetSelectedRows();
  // The set keeps rows from repeating: rows {2} plus a block covering 1..3 gives 2, 1, 3.
  std::set<int> listed(rows.begin(), rows.end());
  const wxGridCellCoordsArray top_left = GetSelectionBlockTopLeft();
  const wxGridCellCoordsArray bottom_right = GetSelectionBlockBottomRight();
  if (top_left.empty() || bottom_right.empty()) return rows;
  for (size_t i = 0; i < top_left.size(); ++i) {
    for (int row = top_left[i].GetRow(); row <= bottom_right[i].GetRow(); ++row) {
      if (listed.insert(row).second) rows.Add(row);
    }
  }
  return rows;
}

wxGridCellEditor* WbGrid::GetCellEditorNoRef(int row, int col) const {
  return DropExtraReference(GetCellEditor(row, col));
}

wxGridCellRenderer* WbGrid::GetCellRendererNoRef(int row, int col) const {
  return DropExtraReference(GetCellRenderer(row, col));
}

void WbGrid::RefreshCell(int row, int col) {
  const wxRect cell = CellToRect(row, col);
  // A cell with an empty rectangle has nothing to refresh.
  if (cell.width <= 0 || cell.height <= 0) return;
  wxRect shown = cell;
  // Cell rectangles are in unscrolled coordinates; RefreshRect needs window coordinates.
  CalcScrolledPosition(cell.x, cell.y, &shown.x, &shown.y);
  GetGridWindow()->RefreshRect(shown, true);
}
