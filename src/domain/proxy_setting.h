// Proxy of the update check; lives in memory for one run only.
#pragma once

#include <wx/string.h>

class ProxySetting {
 public:
  ProxySetting() {}

  wxString type_;  // "HTTP" at start-up
  wxString address_;
  wxString port_;
  wxString user_;
  wxString password_;
};
