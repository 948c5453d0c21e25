// The Save and Reset buttons every page of the Preferences dialog has: their ids, which
// each page's event table binds, and the row that places them.
#pragma once

#include <wx/sizer.h>
#include <wx/window.h>

// Every page's own two buttons.
enum { ID_PAGE_SAVE = 1, ID_PAGE_RESET = 2 };

class SettingButtons {
 public:
  // A page's bottom row: Save and Reset kept at the right, right_space after them; the
  // row stretches with the page.
  static wxSizer* MakeButtonRow(wxWindow* page, int right_space);
};
