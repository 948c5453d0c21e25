/*
 * Steps through the book's pages, rewriting each one that exists and reporting progress out of 100
 * after it.
 */
#include "content_fixup.h"

#include <cmath>

#include "kv_tool.h"

// Placeholder bodies until the fix-ups land; only the page progress is real.
int StripFontFamilyInStylesheets(const std::vector<std::string>& stylesheets) { return 0; }
int StripFontFamilyInFile(const std::string& path) { return -1; }
int StripFontFamily(std::string& text) { return 0; }

int RewriteXhtmlPages(const std::vector<std::string>& pages, void* context,
                      ProgressCallback progress) {
  // Each page is worth 10/n points; an empty list gives step 0 and the loop never runs.
  const double step = pages.empty() ? 0.0 : 10.0 / static_cast<double>(pages.size());
  for (size_t i = 0; i < pages.size(); ++i) {
    // A missing page gets no report, but i still advances: with 4 pages and the second missing,
    // reports are 10, 15, 17.
    if (KVIsFileExists(pages[i].c_str()) == 0) continue;
    RewriteXhtmlFile(pages[i]);
    if (progress != nullptr) progress(context, std::trunc(10 + i * step), 100.0);
  }
  return 0;
}

int RewriteXhtmlFile(const std::string& path) { return -1; }
void WalkXhtmlTree(xmlDocPtr document, xmlNodePtr root) {}
int RewriteImageNode(xmlNodePtr node) { return 0; }
void ConvertImagesToPng(const std::string& folder) {}
