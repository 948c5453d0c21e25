// The page list of one book as a queue that its renderer processes share: two counters in
// a memory file every renderer maps. Pages are taken in list order, one at a time, so a
// slow page holds up only the renderer that took it.
#pragma once

#include <cstddef>
#include <cstdint>

class PageQueue {
 public:
  // A new queue with no page taken: a memory file (closed on exec) to hand to the
  // renderers. -1 when none can be made.
  static int MakeFile();

  PageQueue() = default;
  virtual ~PageQueue();
  PageQueue(const PageQueue&) = delete;
  PageQueue& operator=(const PageQueue&) = delete;

  // Maps the queue in fd; false when fd holds no queue.
  bool Open(int fd);
  // The index of the next page nobody has taken; the page count or more once all are.
  size_t Take();
  // One more page of a book of pages pages is finished; true only for the call that
  // finishes the last one.
  bool Finish(size_t pages);

 private:
  struct Counters {
    std::uint64_t taken;
    std::uint64_t finished;
  };
  Counters* counters_ = nullptr;
};
