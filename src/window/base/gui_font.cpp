/*
 * Starts from the system GUI font and overrides only the size or weight given.
 */
#include <window/base/gui_font.h>

#include <wx/settings.h>

wxFont GuiFont::Make(int points, wxFontWeight weight) {
  wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  if (points > 0) font.SetPointSize(points);
  if (weight != kSystemWeight) font.SetWeight(weight);
  return font;
}
