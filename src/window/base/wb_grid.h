// The file grid: Ctrl+click toggles a whole row in the selection, a click below the last
// row clears the selection, and single cells can be looked up and repainted cheaply.
#pragma once

#include <wx/grid.h>

class WbGrid : public wxGrid {
 public:
  WbGrid() = default;
  WbGrid(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
         const wxSize& size = wxDefaultSize, long style = wxWANTS_CHARS,
         const wxString& name = wxGridNameStr);

  bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxWANTS_CHARS,
              const wxString& name = wxGridNameStr);

  // Every selected row, however it was selected: whole rows first, in the grid's order,
  // then the rows of selection blocks in ascending order; each row once.
  wxArrayInt GetAllSelectedRows() const;

  // The cell's editor or renderer without a reference for the caller to release; valid
  // while the grid keeps its own.
  wxGridCellEditor* GetCellEditorNoRef(int row, int col) const;
  wxGridCellRenderer* GetCellRendererNoRef(int row, int col) const;

  // Repaints one cell only; a cell outside the grid does nothing.
  void RefreshCell(int row, int col);

 private:
  void OnCellLeftClick(wxGridEvent& event);
  void OnGridWindowLeftDown(wxMouseEvent& event);

  wxDECLARE_CLASS(WbGrid);
  wxDECLARE_EVENT_TABLE();
};
