// Draws a full orange cell reading "100%".
#pragma once

#include <wx/grid.h>

class TmRegularCellRenderer : public wxGridCellStringRenderer {
 public:
  TmRegularCellRenderer() = default;
  ~TmRegularCellRenderer() override;

  // Every cell drawn looks alike: the cell's own text, drawn by the base, ends up under the filled
  // rectangle.
  void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col,
            bool is_selected) override;
};
