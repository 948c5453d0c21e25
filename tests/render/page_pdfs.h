// Rendered parts for the joiner's tests: one-page PDFs told apart by their page widths.
#pragma once

#include <qpdf/QPDF.hh>

#include <cstddef>
#include <string>
#include <vector>

#include "temp_folder.h"

// A folder of one-page PDFs, page i 100 + i points wide.
class PagePdfs {
 public:
  explicit PagePdfs(size_t count);
  const std::vector<std::string>& paths() const { return paths_; }
  const std::string& folder() const { return folder_.path(); }

 private:
  TempFolder folder_;
  std::vector<std::string> paths_;
};

// The width of every page of the document, in points.
std::vector<int> PageWidths(QPDF& pdf);
