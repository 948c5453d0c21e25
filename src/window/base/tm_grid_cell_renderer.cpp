#include <window/base/tm_grid_cell_renderer.h>

#include <wx/dc.h>

#include <window/base/gui_font.h>

TmGridCellRenderer::~TmGridCellRenderer() = default;

void TmGridCellRenderer::Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect,
                              int row, int col, bool is_selected) {
  dc.SetClippingRegion(rect);
  WbGridCellStringRenderer::Draw(grid, attr, dc, rect, row, col, is_selected);
  dc.SetFont(GuiFont::Make());
  dc.SetPen(*wxBLACK_PEN);
  // Until a colour is set the bar is drawn hollow rather than in an undefined colour.
  dc.SetBrush(colour_.IsOk() ? wxBrush(colour_, wxBRUSHSTYLE_SOLID) : *wxTRANSPARENT_BRUSH);
  if (percent_ != 0) {
    const int width = rect.width * percent_ / 100;
    dc.DrawRectangle(rect.x, rect.y, width, rect.height);
  }
  dc.SetTextForeground(*wxBLACK);
  dc.DrawText(text_, rect.x, rect.y);
  dc.DestroyClippingRegion();
}
