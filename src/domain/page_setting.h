// Page size, margins (pixels of 1/72 inch) and document security of the PDF output.
#pragma once

#include <wx/string.h>

class PageSetting {
 public:
  PageSetting() {}

  float width_ = 0;
  float height_ = 0;
  float top_ = 0;
  float bottom_ = 0;
  float left_ = 0;
  float right_ = 0;
  wxString author_;
  wxString owner_password_;
  wxString user_password_;
  int allow_copy_ = 1;  // 1 allowed, 0 not
  int allow_print_ = 1;
  int allow_edit_ = 1;
};
