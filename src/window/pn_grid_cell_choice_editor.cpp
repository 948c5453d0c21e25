/*
 * Stores the chosen output type in the cell as the decimal index of the drop-down's selection.
 * GetValue formats that selection and EndEdit keeps it only when it differs from the cell's last
 * value. Reset turns the stored text back into a selection through IndexOf, which the renderer and
 * the file list also use to read a cell.
 */
#include <window/pn_grid_cell_choice_editor.h>

// The false argument makes the drop-down read-only, so only a listed type can be picked.
PnGridCellChoiceEditor::PnGridCellChoiceEditor(const wxArrayString& choices)
    : wxGridCellChoiceEditor(choices, false) {}

PnGridCellChoiceEditor::PnGridCellChoiceEditor(const PnGridCellChoiceEditor& other)
    : wxGridCellChoiceEditor(other) {}

PnGridCellChoiceEditor::~PnGridCellChoiceEditor() {}

bool PnGridCellChoiceEditor::EndEdit(int, int, const wxGrid*, const wxString&, wxString* newval) {
  const wxString value = GetValue();
  // Returning false tells the grid nothing changed: a selection of 2 over a stored "2" writes
  // nothing and raises no change.
  if (value == m_value) return false;
  m_value = value;
  if (newval != nullptr) *newval = value;
  return true;
}

void PnGridCellChoiceEditor::Reset() {
  // Text naming no choice, such as "7" among three, gives -1 and the first choice shows; with no
  // choices the selection is left as it is.
  const int index = IndexOf(m_value, m_choices.size());
  if (!m_choices.empty()) Combo()->SetSelection(index >= 0 ? index : 0);
}

// Before the grid has made the drop-down, GetSelection gives wxNOT_FOUND and the text is "-1".
wxString PnGridCellChoiceEditor::GetValue() const { return wxString::Format("%d", GetSelection()); }

wxGridCellEditor* PnGridCellChoiceEditor::Clone() const {
  return new PnGridCellChoiceEditor(*this);
}

int PnGridCellChoiceEditor::GetSelection() const {
  return Combo() != nullptr ? Combo()->GetSelection() : wxNOT_FOUND;
}

int PnGridCellChoiceEditor::IndexOf(const wxString& text, size_t count) {
  long index = -1;
  // With three choices, "2" gives 2, while "3", "", "x" or a negative number give -1.
  if (text.empty() || !text.IsNumber() || !text.ToLong(&index)) return -1;
  return index >= 0 && static_cast<size_t>(index) < count ? static_cast<int>(index) : -1;
}
