#include "domain/domain_product.h"

#include <cstdlib>

#include <wx/regex.h>
#include <wx/tokenzr.h>

#include "domain/domain_option.h"

namespace {
int ToInt(const wxString& text) { return std::atoi(text.utf8_str().data()); }
}  // namespace

wxString DomainProduct::GetSupportUrl() {
  return TheDomainOption ? TheDomainOption->GetSupportUrl() : wxString();
}

bool DomainProduct::IsValidFileName(wxString& name) {
  name.Trim(true);
  if (name.empty()) return false;
  name.Replace(" ", "");
  static const wxRegEx forbidden("[\\\\|/:*?<>\"]", wxRE_EXTENDED);
  return !forbidden.Matches(name);
}

wxString DomainProduct::ExtractPageRange(const wxString& text) {
  static const wxRegEx range(
      "^[1-9][0-9]*(-[1-9][0-9]*)*(,?[1-9][0-9]*)*(,?[1-9][0-9]*-[1-9][0-9]*)*(,?[1-9][0-9]*)*",
      wxRE_EXTENDED);
  wxString trimmed = text;
  trimmed.Trim(false);
  if (!range.Matches(trimmed)) return wxString();
  return range.GetMatch(trimmed, 0);
}

bool DomainProduct::CheckPageSpan(const wxString& span, int page_count) {
  wxStringTokenizer tokens(span, "-");
  while (tokens.HasMoreTokens()) {
    const int first = ToInt(tokens.GetNextToken());
    const int last = tokens.HasMoreTokens() ? ToInt(tokens.GetNextToken()) : 0;
    if (last > page_count || last < first) return false;
  }
  return true;
}

bool DomainProduct::CheckPageList(const wxString& list, int page_count) {
  wxStringTokenizer items(list, ",");
  while (items.HasMoreTokens()) {
    const wxString item = items.GetNextToken();
    if (item.empty()) return false;
    long page = 0;
    if (item.IsNumber() && item.ToLong(&page)) {
      if (page > page_count) return false;
    } else if (!CheckPageSpan(item, page_count)) {
      return false;
    }
  }
  return true;
}

bool DomainProduct::HasWordApplication() { return false; }
