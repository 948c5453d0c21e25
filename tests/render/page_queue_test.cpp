// The page queue the renderers of one book share, and the joiner waiting on it.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#include <engine/protocol/page_queue.h>

// Renderers in several processes take every page exactly once, each in list order, and
// exactly one of them finishes the book; a joiner waiting for the pages in list order
// sees each one only once it is finished.
TEST(PageQueue, HandsEveryPageToOneRendererAndEachInTurnToTheJoiner) {
  constexpr size_t kPages = 2000;
  constexpr int kRenderers = 6;
  const int file = PageQueue::MakeFile(kPages);
  ASSERT_GE(file, 0);
  // What the renderers wrote before finishing a page: the joiner must find it.
  auto* written = static_cast<unsigned char*>(
      mmap(nullptr, kPages, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(written, MAP_FAILED);
  int results[2];
  ASSERT_EQ(pipe(results), 0);
  std::vector<pid_t> children;
  for (int k = 0; k <= kRenderers; ++k) {
    const pid_t child = fork();
    if (child == 0) {
      PageQueue queue;
      if (!queue.Open(file, kPages)) _exit(2);
      if (k == kRenderers) {  // the joiner
        for (size_t i = 0; i < kPages; ++i) {
          queue.WaitFinished(i);
          if (__atomic_load_n(&written[i], __ATOMIC_ACQUIRE) == 0) _exit(5);
        }
        _exit(0);
      }
      // Each taken index, shifted, with 1 for the page that finished the book: one
      // write each, so the processes' values never mix.
      long previous = -1;
      for (size_t i = queue.Take(); i < kPages; i = queue.Take()) {
        if (static_cast<long>(i) <= previous) _exit(3);
        previous = static_cast<long>(i);
        if (i % 97 == 0) usleep(2000);  // a slow page now and then
        __atomic_store_n(&written[i], 1, __ATOMIC_RELEASE);
        const std::uint32_t value = static_cast<std::uint32_t>(i) << 1 | (queue.Finish(i) ? 1 : 0);
        if (write(results[1], &value, sizeof value) != sizeof value) _exit(4);
      }
      if (queue.Take() != kPages) _exit(6);  // an empty queue stays at its end
      _exit(0);
    }
    children.push_back(child);
  }
  close(results[1]);
  std::vector<int> seen(kPages, 0);
  int lasts = 0;
  std::uint32_t value = 0;
  while (read(results[0], &value, sizeof value) == sizeof value) {
    ASSERT_LT(value >> 1, kPages);
    ++seen[value >> 1];
    lasts += value & 1;
  }
  close(results[0]);
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), static_cast<long>(kPages));
  EXPECT_EQ(lasts, 1);
  munmap(written, kPages);
  close(file);
}

TEST(PageQueue, RefusesAFileThatIsNoQueueForTheBook) {
  char pattern[] = "/tmp/qbx-queue-XXXXXX";
  const int fd = mkstemp(pattern);
  ASSERT_GE(fd, 0);
  std::remove(pattern);
  PageQueue queue;
  EXPECT_FALSE(queue.Open(fd, 3));  // empty
  EXPECT_FALSE(queue.Open(-1, 3));
  close(fd);
  const int file = PageQueue::MakeFile(3);
  ASSERT_GE(file, 0);
  EXPECT_FALSE(queue.Open(file, 4));  // made for another book
  EXPECT_TRUE(queue.Open(file, 3));
  close(file);
}

TEST(PageQueue, WaitsForAPageAtMostAsLongAsAsked) {
  const int file = PageQueue::MakeFile(2);
  ASSERT_GE(file, 0);
  PageQueue queue;
  ASSERT_TRUE(queue.Open(file, 2));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(queue.WaitFinished(1, 100));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
  EXPECT_FALSE(queue.Finish(1));
  EXPECT_TRUE(queue.WaitFinished(1, 100));
  EXPECT_TRUE(queue.WaitFinished(1));
  EXPECT_TRUE(queue.Finish(0));
  EXPECT_FALSE(queue.WaitFinished(2, 0));  // no such page
  close(file);
}
