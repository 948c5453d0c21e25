// How many renderers a book gets.
#include <gtest/gtest.h>

#include <cstdint>

#include <engine/host/renderer_pool.h>

TEST(RendererPool, OneRendererPerCoreWithinMemoryAndPages) {
  // kPlenty is 64 GiB, more than any case's renderers need.
  constexpr std::uint64_t kPlenty = std::uint64_t(64) << 30;
  constexpr std::uint64_t kOne = RendererPool::kRendererBytes;
  // By these cases, memory for four renderers plus a byte allows three and memory for two allows
  // one. A nonzero wanted overrides cores and memory (12 with 0 bytes) but is still capped by
  // pages (5).
  const struct {
    size_t pages;
    unsigned wanted;
    unsigned cores;
    std::uint64_t available;
    size_t count;
  } cases[] = {
      {300, 0, 8, kPlenty, 8},      {300, 0, 16, kPlenty, 8},  // at most eight
      {300, 0, 2, kPlenty, 2},      {3, 0, 8, kPlenty, 3},     // never more than the pages
      {300, 0, 8, 4 * kOne + 1, 3}, {300, 0, 8, 2 * kOne, 1},  // fewer when memory is short
      {300, 0, 8, kOne / 2, 1},     {0, 0, 8, kPlenty, 1},
      {300, 0, 0, kPlenty, 1},                            // never none
      {300, 1, 8, kPlenty, 1},      {300, 12, 4, 0, 12},  // as asked
      {5, 12, 4, kPlenty, 5},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RendererPool::CountFor(c.pages, c.wanted, c.cores, c.available), c.count)
        << c.pages << " pages, " << c.wanted << " wanted, " << c.cores << " cores, " << c.available
        << " bytes";
  }
  // This form uses the machine's own cores and memory, so only its bounds can be checked.
  const size_t here = RendererPool::CountFor(1000, 0);
  EXPECT_GE(here, 1u);
  EXPECT_LE(here, RendererPool::kMostRenderers);
}
