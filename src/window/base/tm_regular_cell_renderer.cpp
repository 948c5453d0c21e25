/*
 * Lets the stock string renderer draw the cell, then covers the whole cell with an outlined orange
 * rectangle and writes a fixed label in white at its top left.
 */
#include <window/base/tm_regular_cell_renderer.h>

#include <wx/dc.h>

TmRegularCellRenderer::~TmRegularCellRenderer() = default;

void TmRegularCellRenderer::Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect,
                                 int row, int col, bool is_selected) {
  wxGridCellStringRenderer::Draw(grid, attr, dc, rect, row, col, is_selected);
  dc.SetPen(*wxBLACK_PEN);
  dc.SetBrush(wxBrush(wxColour(252, 156, 0), wxBRUSHSTYLE_SOLID));
  dc.DrawRectangle(rect);
  dc.SetTextForeground(*wxWHITE);
  dc.DrawLabel("100%", rect, wxALIGN_LEFT | wxALIGN_TOP);
}
