#include "page_queue.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "render_protocol.h"

static_assert(sizeof(std::uint64_t) * 2 == render_protocol::kQueueBytes,
              "the queue file holds the two counters");

int PageQueue::MakeFile() {
  const int fd = memfd_create("qbx-page-queue", MFD_CLOEXEC);
  if (fd < 0) return -1;
  // A new memory file reads as zeros: nothing taken, nothing finished.
  if (ftruncate(fd, render_protocol::kQueueBytes) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

PageQueue::~PageQueue() {
  if (counters_ != nullptr) munmap(counters_, sizeof(Counters));
}

bool PageQueue::Open(int fd) {
  struct stat info {};
  if (counters_ != nullptr || fstat(fd, &info) != 0 ||
      info.st_size != static_cast<off_t>(sizeof(Counters)))
    return false;
  void* memory = mmap(nullptr, sizeof(Counters), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (memory == MAP_FAILED) return false;
  counters_ = static_cast<Counters*>(memory);
  return true;
}

// The counters are changed by several processes at once: atomic operations on the shared
// memory itself.
size_t PageQueue::Take() {
  return static_cast<size_t>(__atomic_fetch_add(&counters_->taken, 1, __ATOMIC_ACQ_REL));
}

bool PageQueue::Finish(size_t pages) {
  return __atomic_add_fetch(&counters_->finished, 1, __ATOMIC_ACQ_REL) == pages;
}
