/*
 * Paints selected text cells in the grid's selection colours by giving the base renderer a cloned
 * attribute that carries those colours and a false selected flag. Unselected cells, and every cell
 * of a disabled grid, go to the base drawing unchanged; CellBackground gives the colour such a
 * cell's background gets.
 */
#include <window/base/wb_grid_cell_string_renderer.h>

#include <wx/settings.h>

WbGridCellStringRenderer::~WbGridCellStringRenderer() = default;

void WbGridCellStringRenderer::Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc,
                                    const wxRect& rect, int row, int col, bool is_selected) {
  if (!is_selected || !grid.IsThisEnabled()) {
    wxGridCellStringRenderer::Draw(grid, attr, dc, rect, row, col, is_selected);
    return;
  }
  // Drawn as an unselected cell whose own colours are the selection's, so the toolkit's
  // focus test never comes into it.
  const wxGridCellAttrPtr selected(attr.Clone());
  selected->SetBackgroundColour(grid.GetSelectionBackground());
  selected->SetTextColour(grid.GetSelectionForeground());
  wxGridCellStringRenderer::Draw(grid, *selected, dc, rect, row, col, false);
}

// The renderer holds no state of its own, so a fresh default instance is a full copy.
wxGridCellRenderer* WbGridCellStringRenderer::Clone() const { return new WbGridCellStringRenderer; }

wxColour WbGridCellStringRenderer::CellBackground(const wxGrid& grid, const wxGridCellAttr& attr,
                                                  bool selected) {
  // A disabled grid takes precedence over selection, so a selected cell of a disabled grid still
  // gets the face colour.
  if (!grid.IsThisEnabled()) return wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
  return selected ? grid.GetSelectionBackground() : attr.GetBackgroundColour();
}
