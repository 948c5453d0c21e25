// Joining the rendered parts into the book's PDF.
#include <gtest/gtest.h>

#include <qpdf/QPDF.hh>

#include <string>
#include <vector>

#include <engine/joiner/pdf_merger.h>

#include "page_pdfs.h"

// Forty one-page inputs merged on six threads must give one document with page widths 100 through
// 139 in input order, so threads never reorder the parts.
TEST(PdfMerger, JoinsInputsInOrderOnSeveralThreads) {
  const PagePdfs pdfs(40);
  const std::string out = pdfs.folder() + "/out.pdf";
  ASSERT_TRUE(PdfMerger().Merge(pdfs.paths(), out, nullptr, 6));
  QPDF merged;
  merged.processFile(out.c_str());
  std::vector<int> expected;
  for (int i = 0; i < 40; ++i) expected.push_back(100 + i);
  EXPECT_EQ(PageWidths(merged), expected);
}
