// Draws a bar of a given percentage of the cell's width and a text over the cell.
#pragma once

#include <wx/grid.h>

#include <window/base/wb_grid_cell_string_renderer.h>

class TmGridCellRenderer : public WbGridCellStringRenderer {
 public:
  TmGridCellRenderer() = default;
  ~TmGridCellRenderer() override;

  // Neither repaints; callers follow with WbGrid::RefreshCell.
  void SetText(const wxString& text) { text_ = text; }
  void SetColour(const wxColour& colour) { colour_ = colour; }
  const wxString& GetText() const { return text_; }
  const wxColour& GetColour() const { return colour_; }

  void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col,
            bool is_selected) override;

  // Length of the bar in percent of the cell's width; 0 draws no bar.
  int percent_ = 0;

 private:
  wxString text_;
  wxColour colour_;
};
