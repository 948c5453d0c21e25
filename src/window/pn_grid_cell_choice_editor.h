// The editor of the file list's Output Type cells: a read-only drop-down over the output
// types. The cell's text is the index of the chosen type in decimal ("0" for the first),
// so renaming or translating a type never changes what a row holds.
#pragma once

#include <wx/arrstr.h>
#include <wx/combobox.h>
#include <wx/grid.h>

class PnGridCellChoiceEditor : public wxGridCellChoiceEditor {
 public:
  explicit PnGridCellChoiceEditor(const wxArrayString& choices);
  PnGridCellChoiceEditor(const PnGridCellChoiceEditor& other);
  ~PnGridCellChoiceEditor() override;

  // The index shown when the edit ends, as decimal text.
  bool EndEdit(int row, int col, const wxGrid* grid, const wxString& oldval,
               wxString* newval) override;
  // Shows the choice the cell's index names, the first one when it names none.
  void Reset() override;
  wxString GetValue() const override;
  wxGridCellEditor* Clone() const override;

  // The drop-down, once the grid has created the editor.
  wxComboBox* GetCtrl() const { return Combo(); }
  // Index of the choice the drop-down shows.
  int GetSelection() const;

  // The index a cell text names among count choices, or -1 when it names none.
  static int IndexOf(const wxString& text, size_t count);
};
