// The limits of a printable page (pixels of 1/72 inch), shared by the page-settings
// editor and the page file reader, and the checks the editor runs on typed texts before
// anything is stored.
#pragma once

#include <wx/string.h>

#include <domain/page_setting.h>

enum PageField {
  PAGE_WIDTH = 0,
  PAGE_HEIGHT,
  PAGE_TOP,
  PAGE_BOTTOM,
  PAGE_LEFT,
  PAGE_RIGHT,
  PAGE_FIELD_COUNT
};

class PageSettingCheck {
 public:
  // A page keeps at least one inch of printable width and height: with less the
  // renderer either spreads a book over hundreds of pages or drops its text.
  static constexpr int kMinPrintable = 72;

  struct Texts {
    wxString numbers[PAGE_FIELD_COUNT];  // as typed, in PageField order
    wxString owner_password;
    wxString user_password;
    // The password tips only make sense while the user can edit the passwords.
    bool passwords_enabled = true;
  };

  struct Verdict {
    bool accepted = false;
    wxString message;                    // translated; empty when accepted
    bool product_caption = true;         // false: the toolkit's default message caption
    int numbers[PAGE_FIELD_COUNT] = {};  // the whole numbers, once accepted
  };

  static int GetMinimum(PageField field);
  static int GetMaximum(PageField field);

  // Every field a whole number in its range, top and bottom leaving 72 of the height,
  // left and right 72 of the width, then the two password tips; the first failure wins.
  static Verdict Check(const Texts& texts);

  // The same limits for values read from a file.
  static bool SizeIsUsable(const PageSetting& page);
  static bool MarginsAreUsable(const PageSetting& page);
};
