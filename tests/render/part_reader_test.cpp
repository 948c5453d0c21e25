// The joiner's reader of the rendered parts: in order, each once it is ready.
#include <gtest/gtest.h>

#include <qpdf/QPDF.hh>

#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include <engine/joiner/part_reader.h>
#include <engine/joiner/pdf_merger.h>

#include "page_pdfs.h"

// Inputs become ready out of order; every one is read only once it is ready, and they
// come out in order, with one thread or several.
TEST(PartReader, HandsOutInputsInOrderEachReadOnceReady) {
  const PagePdfs pdfs(12);
  for (unsigned threads : {1u, 4u}) {
    std::atomic<size_t> ready_up_to{0};
    std::atomic<int> early{0};
    std::vector<std::atomic<bool>> released(pdfs.paths().size());
    auto ready = [&](size_t position) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      const bool is_ready = position < ready_up_to;
      if (is_ready) released[position] = true;
      return is_ready;
    };
    PartReader reader(pdfs.paths(), ready, threads);
    std::vector<int> widths;
    for (size_t i = 0; i < pdfs.paths().size(); ++i) {
      ready_up_to = i + 1;
      std::unique_ptr<QPDF> source = reader.Next();
      ASSERT_TRUE(source) << i;
      if (!released[i]) ++early;
      const std::vector<int> width = PageWidths(*source);
      widths.insert(widths.end(), width.begin(), width.end());
    }
    EXPECT_EQ(early, 0);
    std::vector<int> expected;
    for (int i = 0; i < 12; ++i) expected.push_back(100 + i);
    EXPECT_EQ(widths, expected) << threads << " threads";
  }
}

// A damaged input fails the merge; a reader given up while inputs are not ready yet
// stops at once.
TEST(PartReader, FailsOnADamagedInputAndStopsWhenGivenUp) {
  const PagePdfs pdfs(3);
  std::vector<std::string> inputs = pdfs.paths();
  std::ofstream(inputs[1], std::ios::trunc) << "not a PDF";
  for (unsigned threads : {1u, 3u}) {
    PdfMerger merger;
    EXPECT_FALSE(merger.Merge(inputs, pdfs.folder() + "/out.pdf", nullptr, threads));
    const auto start = std::chrono::steady_clock::now();
    {
      PartReader reader(
          pdfs.paths(),
          [](size_t) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return false;
          },
          threads);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  }
}
