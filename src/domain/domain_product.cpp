/*
 * Static checks behind the product's dialogs: the support address from the global options, whether
 * a typed output name is usable, and page-range text. ExtractPageRange keeps the leading range
 * expression; CheckPageList splits it on commas and sends each span to CheckPageSpan, both
 * measured against a page count.
 */
#include <domain/domain_product.h>

#include <regex.h>

#include <cstdlib>
#include <string>

#include <wx/tokenzr.h>

#include <domain/domain_option.h>
#include <domain/output_name.h>

namespace {
// Reads the leading digits, so "12x" gives 12, and text without digits gives 0.
int ToInt(const wxString& text) { return std::atoi(text.utf8_str().data()); }
}  // namespace

wxString DomainProduct::GetSupportUrl() {
  return TheDomainOption ? TheDomainOption->GetSupportUrl() : wxString();
}

bool DomainProduct::IsValidFileName(wxString& name) {
  // Only trailing blanks go before the empty check; inner spaces are then dropped, so "my book" is
  // checked as "mybook".
  name.Trim(true);
  if (name.empty()) return false;
  name.Replace(" ", "");
  return OutputName::IsPortable(name);
}

wxString DomainProduct::ExtractPageRange(const wxString& text) {
  // POSIX matching gives the longest match ("1-3,5,7-9", not "1-3,5,7").
  static const char kRange[] =
      "^[1-9][0-9]*(-[1-9][0-9]*)*(,?[1-9][0-9]*)*(,?[1-9][0-9]*-[1-9][0-9]*)*(,?[1-9][0-9]*)*";
  wxString trimmed = text;
  // Leading blanks are cut because the pattern is anchored at the start.
  trimmed.Trim(false);
  const std::string subject(trimmed.utf8_str());
  regex_t range;
  if (regcomp(&range, kRange, REG_EXTENDED) != 0) return wxString();
  regmatch_t match[1];
  const bool found = regexec(&range, subject.c_str(), 1, match, 0) == 0;
  regfree(&range);
  if (!found) return wxString();
  return wxString::FromUTF8(subject.c_str() + match[0].rm_so, match[0].rm_eo - match[0].rm_so);
}

bool DomainProduct::CheckPageSpan(const wxString& span, int page_count) {
  wxStringTokenizer tokens(span, "-");
  while (tokens.HasMoreTokens()) {
    const int first = ToInt(tokens.GetNextToken());
    // A token with no partner gets last 0 and fails: "7" alone gives first 7, last 0.
    const int last = tokens.HasMoreTokens() ? ToInt(tokens.GetNextToken()) : 0;
    // A first page above the count also fails, because last is then either below first or above
    // the count.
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
    // Items of digits alone are single pages, checked only against the count; all other items are
    // treated as spans.
    if (item.IsNumber() && item.ToLong(&page)) {
      if (page > page_count) return false;
    } else if (!CheckPageSpan(item, page_count)) {
      return false;
    }
  }
  return true;
}

bool DomainProduct::HasWordApplication() { return false; }
