// The page list of one book as a queue that its renderer processes share, in a memory
// file every one of them maps: which page is the next to take, and which pages are
// finished. Pages are taken in list order, one at a time, so a slow page holds up only
// the renderer that took it; whoever joins the pages waits for each in turn.
#pragma once

#include <cstddef>
#include <cstdint>

class PageQueue {
 public:
  // A new queue for a book of pages pages, none taken: a memory file (closed on exec) to
  // hand to the renderers. -1 when none can be made.
  static int MakeFile(size_t pages);

  PageQueue() = default;
  virtual ~PageQueue();
  PageQueue(const PageQueue&) = delete;
  PageQueue& operator=(const PageQueue&) = delete;

  // Maps the queue in fd; false when fd holds no queue for pages pages.
  bool Open(int fd, size_t pages);
  // The index of the next page nobody has taken; the page count or more once all are.
  size_t Take();
  // The page at index is finished; true only for the call that finishes the last page.
  bool Finish(size_t index);
  // Waits until the page at index is finished, or at most timeout_ms (-1: no end);
  // whether it is.
  bool WaitFinished(size_t index, int timeout_ms = -1);

 private:
  // The futex word is the finished count: every Finish changes it and wakes the waiters.
  struct Header {
    std::uint32_t taken;
    std::uint32_t finished;
  };
  static size_t FileBytes(size_t pages) { return sizeof(Header) + pages; }
  bool IsFinished(size_t index) const;

  Header* header_ = nullptr;
  unsigned char* finished_pages_ = nullptr;  // one flag per page
  size_t pages_ = 0;
};
