// The program's file list as the screen shows it: where its cells stand, which rows it
// shows and how far the progress bar of a row's status cell reaches. Screen coordinates,
// from the main window's place and the staged theme.
#pragma once

#include <wx/gdicmn.h>
#include <wx/image.h>

class FileListView {
 public:
  enum Column { kFileName = 0, kSize = 1, kOutputType = 2, kOutputName = 3, kStatus = 4 };

  explicit FileListView(const wxPoint& window_origin);

  wxRect Cell(int row, int col) const;
  wxPoint CellCentre(int row, int col) const;
  // The strip left of a row holding its number.
  wxRect RowLabel(int row) const;
  // A point on the list below its first rows, where the pointer lights up nothing.
  wxPoint RestingPoint() const;

  // How many rows the list shows: the rows from the first whose number is drawn.
  int RowsShown(const wxImage& screen) const;
  // How much of a row's status cell the progress bar covers, from 0 (no bar) to 1.
  double BarShare(const wxImage& screen, int row) const;
  // True when the status cell's bar covers the whole cell (100 %).
  bool BarFull(const wxImage& screen, int row) const;
  // What a row's status cell shows, inside the bar's outline.
  wxImage StatusPicture(const wxImage& screen, int row) const;
  // True when the cell shows the text editor (its accent-coloured frame over a white
  // field), not the cell's own text.
  bool EditorShown(const wxImage& screen, int row, int col) const;

 private:
  wxPoint origin_;  // the grid's top left corner on the screen
};
