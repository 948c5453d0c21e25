// Product catalogue: the support address and a few input checks.
#pragma once

#include <wx/string.h>

class DomainProduct {
 public:
  virtual ~DomainProduct() = default;

  // The option file's support address.
  static wxString GetSupportUrl();
  // Blanks are removed from the name; then the output-name rule for typed names
  // (OutputName::IsPortable).
  static bool IsValidFileName(wxString& name);
  // The leading page-range expression of the text, or the empty text.
  static wxString ExtractPageRange(const wxString& text);
  // A span "first-last" within the page count.
  static bool CheckPageSpan(const wxString& span, int page_count);
  // A comma-separated list of pages and spans within the page count.
  static bool CheckPageList(const wxString& list, int page_count);
  // There is no word processor registry here: always false.
  static bool HasWordApplication();
};
