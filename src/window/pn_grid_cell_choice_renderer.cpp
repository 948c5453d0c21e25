/*
 * Paints each Output Type cell as a closed native drop-down showing the name its index text stands
 * for. Draw fills the cell with the grid's row background and draws the native choice frame inside
 * a small margin. It then clips the label and draws it clear of the arrow. GetBestSize builds its
 * size from the same margin, indent and square arrow. The index goes through the editor's IndexOf,
 * so the editor and the renderer agree on which texts name a choice.
 */
#include <window/pn_grid_cell_choice_renderer.h>

#include <wx/dc.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include <window/base/wb_grid_cell_string_renderer.h>
#include <window/pn_grid_cell_choice_editor.h>

namespace {
// Room left around the drop-down so the row's selection colour still shows.
constexpr int kMargin = 2;
// Left padding of the label inside the drop-down.
constexpr int kTextIndent = 6;
}  // namespace

PnGridCellChoiceRenderer::PnGridCellChoiceRenderer(const wxArrayString& choices)
    : choices_(choices) {}

PnGridCellChoiceRenderer::~PnGridCellChoiceRenderer() {}

wxRect PnGridCellChoiceRenderer::ChoiceRect(const wxRect& cell) {
  return wxRect(cell).Deflate(kMargin);
}

void PnGridCellChoiceRenderer::Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc,
                                    const wxRect& rect, int row, int col, bool is_selected) {
  // The whole cell is painted first, so the selected or normal row colour shows in the margin
  // around the drop-down.
  dc.SetBrush(WbGridCellStringRenderer::CellBackground(grid, attr, is_selected));
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.DrawRectangle(rect);
  const wxRect box = ChoiceRect(rect);
  // A cell no more than twice the margin wide or high gets only its background.
  if (box.width <= 0 || box.height <= 0) return;
  // A disabled grid draws the drop-down greyed, and its label in the grey text colour below.
  const int flags = grid.IsThisEnabled() ? 0 : static_cast<int>(wxCONTROL_DISABLED);
  wxRendererNative::Get().DrawChoice(&grid, dc, box, flags);

  // The label stays clear of the drop-down's arrow, which takes about a square.
  const wxRect label(box.x + kTextIndent, box.y, box.width - kTextIndent - box.height, box.height);
  // A 100x30 cell gives a 96x26 box and a label 96 - 6 - 26 = 64 pixels wide; a cell too narrow
  // for any label shows the empty drop-down.
  if (label.width <= 0) return;
  // Clipping keeps a long type name from running under the arrow.
  wxDCClipper clip(dc, label);
  dc.SetFont(attr.GetFont());
  dc.SetTextForeground(
      wxSystemSettings::GetColour(flags != 0 ? wxSYS_COLOUR_GRAYTEXT : wxSYS_COLOUR_WINDOWTEXT));
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  dc.DrawLabel(GetChoiceText(grid.GetCellValue(row, col)), label,
               wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
}

wxSize PnGridCellChoiceRenderer::GetBestSize(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, int row,
                                             int col) {
  dc.SetFont(attr.GetFont());
  const wxSize text = dc.GetTextExtent(GetChoiceText(grid.GetCellValue(row, col)));
  // Text measuring 50x14 gives a height of 14 + 8 = 22 and a width of 50 + 6 + 22 + 4 = 82, with
  // the arrow counted as a square of the height.
  const int height = text.y + 4 * kMargin;
  return wxSize(text.x + kTextIndent + height + 2 * kMargin, height);
}

wxGridCellRenderer* PnGridCellChoiceRenderer::Clone() const {
  // The copy holds the same list of choices, which is all the renderer keeps.
  return new PnGridCellChoiceRenderer(choices_);
}

wxString PnGridCellChoiceRenderer::GetChoiceText(const wxString& cell) const {
  const int index = PnGridCellChoiceEditor::IndexOf(cell, choices_.size());
  return index >= 0 ? choices_[index] : wxString();
}
