#include <engine/protocol/page_queue.h>

#include <linux/futex.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <ctime>
#include <limits>

// The counters and flags are changed by several processes at once: atomic operations on
// the shared memory itself, and a futex that is not private to one process.

int PageQueue::MakeFile(size_t pages) {
  if (pages >= std::numeric_limits<std::uint32_t>::max()) return -1;
  const int fd = memfd_create("qbx-page-queue", MFD_CLOEXEC);
  if (fd < 0) return -1;
  // A new memory file reads as zeros: nothing taken, nothing finished.
  if (ftruncate(fd, static_cast<off_t>(FileBytes(pages))) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

PageQueue::~PageQueue() {
  if (header_ != nullptr) munmap(header_, FileBytes(pages_));
}

bool PageQueue::Open(int fd, size_t pages) {
  struct stat info {};
  if (header_ != nullptr || pages >= std::numeric_limits<std::uint32_t>::max() ||
      fstat(fd, &info) != 0 || info.st_size != static_cast<off_t>(FileBytes(pages)))
    return false;
  void* memory = mmap(nullptr, FileBytes(pages), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (memory == MAP_FAILED) return false;
  header_ = static_cast<Header*>(memory);
  finished_pages_ = static_cast<unsigned char*>(memory) + sizeof(Header);
  pages_ = pages;
  return true;
}

size_t PageQueue::Take() {
  // Stops counting at the end: a queue asked again and again never wraps around.
  std::uint32_t taken = __atomic_load_n(&header_->taken, __ATOMIC_ACQUIRE);
  while (taken < pages_ && !__atomic_compare_exchange_n(&header_->taken, &taken, taken + 1, false,
                                                        __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE)) {
  }
  return taken;
}

bool PageQueue::Finish(size_t index) {
  if (index >= pages_) return false;
  __atomic_store_n(&finished_pages_[index], 1, __ATOMIC_RELEASE);
  const std::uint32_t finished = __atomic_add_fetch(&header_->finished, 1, __ATOMIC_ACQ_REL);
  syscall(SYS_futex, &header_->finished, FUTEX_WAKE, INT_MAX, nullptr, nullptr, 0);
  return finished == pages_;
}

bool PageQueue::IsFinished(size_t index) const {
  return __atomic_load_n(&finished_pages_[index], __ATOMIC_ACQUIRE) != 0;
}

bool PageQueue::WaitFinished(size_t index, int timeout_ms) {
  if (index >= pages_) return false;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    // Read before the flag: a Finish after the check changes the word, so the wait
    // returns at once instead of missing it.
    const std::uint32_t seen = __atomic_load_n(&header_->finished, __ATOMIC_ACQUIRE);
    if (IsFinished(index)) return true;
    timespec wait{};
    if (timeout_ms >= 0) {
      const auto left = end - std::chrono::steady_clock::now();
      if (left <= std::chrono::steady_clock::duration::zero()) return false;
      const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
      wait.tv_sec = static_cast<time_t>(nanoseconds / 1000000000);
      wait.tv_nsec = static_cast<long>(nanoseconds % 1000000000);
    }
    syscall(SYS_futex, &header_->finished, FUTEX_WAIT, seen, timeout_ms >= 0 ? &wait : nullptr,
            nullptr, 0);
  }
}
