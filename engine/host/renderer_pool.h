// The renderer processes of one book, all taking pages from one shared queue, and where
// there are several, the joiner process that joins their pages as they are finished.
// Each runs in a sandbox of its own (network, address-space ceiling, parent-death signal)
// with its own cache, runtime and temporary folders. One that fails, crashes or falls
// silent fails the book: the others are stopped at once, and every one is reaped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <engine/host/html_to_pdf.h>
#include <engine/host/renderer_process.h>

class RendererPool {
 public:
  // What a renderer (or the joiner) holds, as the count of renderers reckons it.
  static constexpr std::uint64_t kRendererBytes = std::uint64_t(250) << 20;
  static constexpr size_t kMostRenderers = 8;

  // private_root: the folder (ending with "/") under which each renderer gets its own.
  RendererPool(std::string executable, const RendererLimits& limits, std::string private_root);
  virtual ~RendererPool() = default;
  RendererPool(const RendererPool&) = delete;
  RendererPool& operator=(const RendererPool&) = delete;

  // Runs count renderers (and a joiner when count is more than 1) on the job of a book of
  // pages pages until every one has ended; page_done is called on this thread for every
  // page any of them finishes. True when the book's PDF is written and every process
  // ended well.
  bool Run(size_t count, const std::string& job, size_t pages,
           const std::function<void()>& page_done);

  // How many renderers a book of pages pages gets: wanted when it is not 0 (within what
  // the protocol allows), else one per core up to kMostRenderers, fewer when the available
  // memory does not hold that many and the joiner; never more than the pages, never none.
  static size_t CountFor(size_t pages, unsigned wanted);
  static size_t CountFor(size_t pages, unsigned wanted, unsigned cores,
                         std::uint64_t available_bytes);

 private:
  struct Member {
    std::unique_ptr<RendererProcess> process;
    bool joiner = false;
    bool reading = true;  // until its channel closes
    bool wrote = false;   // said that the PDF is written
    std::int64_t deadline_ms = 0;
  };

  bool Start(size_t count, const std::string& job, int queue);
  bool StartOne(const std::string& folder, int queue, bool joiner);
  // Reads the reports until every channel has closed; false at the first failure.
  bool Watch(size_t pages, const std::function<void()>& page_done);
  // Handles what one renderer sent; false when it broke the protocol.
  bool TakeReports(Member& member, size_t pages, const std::function<void()>& page_done);
  // The joiner waits for pages as long as they take; its own time runs once all are done.
  std::int64_t Deadline(const Member& member, size_t pages) const;
  std::int64_t PageMs() const { return std::int64_t(limits_.page_seconds) * 1000; }
  std::int64_t StartMs() const { return std::int64_t(limits_.start_seconds) * 1000; }
  // Kills every renderer still running and reaps them all.
  void Stop();

  std::string executable_;
  RendererLimits limits_;
  std::string private_root_;
  std::vector<Member> members_;
  size_t finished_ = 0;
  bool written_ = false;
};
