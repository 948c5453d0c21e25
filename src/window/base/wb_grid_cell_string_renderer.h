// A text cell that draws its selection in the grid's selection colours whether or not the
// grid has the focus. The toolkit's own renderer paints a selected cell of a grid without
// the focus (a message box, a menu or another control has it) in the system's button
// shadow under the selection's text colour: white on light grey, hard to read.
#pragma once

#include <wx/grid.h>

class WbGridCellStringRenderer : public wxGridCellStringRenderer {
 public:
  WbGridCellStringRenderer() = default;
  ~WbGridCellStringRenderer() override;

  void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col,
            bool is_selected) override;
  wxGridCellRenderer* Clone() const override;

  // What a cell's background is painted in: the selection colour for a selected cell,
  // with or without the focus; the system's face colour while the grid is disabled.
  static wxColour CellBackground(const wxGrid& grid, const wxGridCellAttr& attr, bool selected);
};
