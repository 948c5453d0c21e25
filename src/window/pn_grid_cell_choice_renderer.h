// Draws an Output Type cell as a closed native drop-down showing the chosen type. One
// renderer serves the whole column, so a long list costs no native control per row;
// the drop-down itself opens only in the cell being edited.
#pragma once

#include <wx/arrstr.h>
#include <wx/grid.h>

class PnGridCellChoiceRenderer : public wxGridCellRenderer {
 public:
  explicit PnGridCellChoiceRenderer(const wxArrayString& choices);
  ~PnGridCellChoiceRenderer() override;

  void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col,
            bool is_selected) override;
  wxSize GetBestSize(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, int row, int col) override;
  wxGridCellRenderer* Clone() const override;

  // The text of the choice a cell text names; empty when it names none.
  wxString GetChoiceText(const wxString& cell) const;

  // The drop-down's rectangle inside a cell.
  static wxRect ChoiceRect(const wxRect& cell);

 private:
  wxArrayString choices_;
};
