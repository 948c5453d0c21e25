#include "file_list_view.h"

#include <common/theme_names.h>

#include "skin_places.h"

namespace {

// The grid as the file list lays it out: the row numbers' strip, the column labels'
// strip (drawn by the toolkit's native header, taller than the 20 pixels asked for),
// the rows' height and the visible columns' widths.
constexpr int kRowLabelWidth = 20;
constexpr int kColumnLabelHeight = 25;
constexpr int kRowHeight = 30;
constexpr int kColumnWidths[] = {200, 100, 100, 150, 170};
struct Rgb {
  unsigned char red, green, blue;
};
// The progress bar's colour (it has a black outline), and the white of a text field.
constexpr Rgb kBarColour{252, 156, 0};
constexpr Rgb kWhite{255, 255, 255};

bool IsColour(const wxImage& image, const wxPoint& point, const Rgb& colour) {
  return image.GetRed(point.x, point.y) == colour.red &&
         image.GetGreen(point.x, point.y) == colour.green &&
         image.GetBlue(point.x, point.y) == colour.blue;
}

bool IsDark(const wxImage& image, int x, int y) {
  return image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 3 * 100;
}

// The accent colour of a focused text field's frame: clearly blue.
bool IsAccent(const wxImage& image, int x, int y) {
  return image.GetBlue(x, y) > image.GetRed(x, y) + 60;
}

// Orange pixels along the line of the status cell below its text.
int BarPixels(const wxImage& screen, const wxRect& cell) {
  const int y = cell.GetBottom() - 6;
  int count = 0;
  for (int x = cell.x; x <= cell.GetRight(); ++x) count += IsColour(screen, {x, y}, kBarColour);
  return count;
}

}  // namespace

FileListView::FileListView(const wxPoint& window_origin)
    : origin_(window_origin + SkinPlaces::Layout(ThemeLayout::kSelectWindow).GetPosition()) {}

wxRect FileListView::Cell(int row, int col) const {
  int x = kRowLabelWidth;
  for (int c = 0; c < col; ++c) x += kColumnWidths[c];
  return wxRect(origin_ + wxPoint(x, kColumnLabelHeight + row * kRowHeight),
                wxSize(kColumnWidths[col], kRowHeight));
}

wxPoint FileListView::CellCentre(int row, int col) const {
  const wxRect cell = Cell(row, col);
  return cell.GetPosition() + wxPoint(cell.width / 2, cell.height / 2);
}

wxRect FileListView::RowLabel(int row) const {
  return wxRect(origin_ + wxPoint(0, kColumnLabelHeight + row * kRowHeight),
                wxSize(kRowLabelWidth, kRowHeight));
}

wxPoint FileListView::RestingPoint() const { return origin_ + wxPoint(400, 300); }

int FileListView::RowsShown(const wxImage& screen) const {
  int rows = 0;
  for (;; ++rows) {
    const wxRect label = RowLabel(rows);
    if (label.GetBottom() >= screen.GetHeight()) return rows;
    int ink = 0;
    for (int y = label.y; y <= label.GetBottom(); ++y) {
      for (int x = label.x; x <= label.GetRight(); ++x) ink += IsDark(screen, x, y);
    }
    if (ink < 3) return rows;
  }
}

double FileListView::BarShare(const wxImage& screen, int row) const {
  const wxRect cell = Cell(row, kStatus);
  // The bar's inside: the cell less the grid line and the bar's two outline pixels.
  return static_cast<double>(BarPixels(screen, cell)) / (cell.width - 3);
}

bool FileListView::BarFull(const wxImage& screen, int row) const {
  return BarShare(screen, row) >= 1.0;
}

wxImage FileListView::StatusPicture(const wxImage& screen, int row) const {
  // The outline's corners come out a shade darker each time the cell is drawn over
  // itself; what the cell says lies inside them.
  return screen.GetSubImage(Cell(row, kStatus).Deflate(2));
}

bool FileListView::EditorShown(const wxImage& screen, int row, int col) const {
  const wxRect cell = Cell(row, col);
  // The frame runs along the cell's top and bottom edge; the middle half of the
  // cell's width is looked at, clear of the text's selection at its left.
  constexpr int kEdge = 4;
  int framed = 0;
  const int from = cell.x + cell.width / 4, to = cell.x + cell.width * 3 / 4;
  for (int x = from; x < to; ++x) {
    bool top = false, bottom = false;
    for (int d = 0; d < kEdge; ++d) {
      top = top || IsAccent(screen, x, cell.y + d);
      bottom = bottom || IsAccent(screen, x, cell.GetBottom() - d);
    }
    framed += top && bottom;
  }
  // A selected row is coloured all over; the field is white inside.
  const wxPoint inside(cell.GetRight() - 8, cell.y + cell.height / 2);
  return framed == to - from && IsColour(screen, inside, kWhite);
}
