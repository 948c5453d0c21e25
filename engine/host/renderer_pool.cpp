#include <engine/host/renderer_pool.h>

#include <poll.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <fstream>
#include <limits>
#include <utility>

#include <engine/protocol/page_queue.h>
#include <engine/protocol/render_protocol.h>

extern char** environ;

namespace {
std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// A renderer's own folders, so that it writes nothing outside the run folder: caches
// (fonts, media), the runtime folder Qt insists on (owner-only) and temporary files.
struct PrivateFolders {
  std::string cache, runtime, temp;
};

bool MakeFolder(const std::string& folder) {
  return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

bool MakePrivateFolders(const std::string& root, PrivateFolders* folders) {
  folders->cache = root + "cache";
  folders->runtime = root + "runtime";
  folders->temp = root + "tmp";
  for (const std::string& folder : {root, folders->cache, folders->runtime, folders->temp}) {
    if (!MakeFolder(folder)) return false;
  }
  return chmod(folders->runtime.c_str(), 0700) == 0;
}

bool IsRedirected(const char* entry) {
  for (const char* name : {"XDG_CACHE_HOME=", "XDG_RUNTIME_DIR=", "TMPDIR="}) {
    if (std::strncmp(entry, name, std::strlen(name)) == 0) return true;
  }
  return false;
}

std::vector<std::string> RendererEnvironment(const PrivateFolders& folders) {
  std::vector<std::string> environment;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    if (!IsRedirected(*entry)) environment.emplace_back(*entry);
  }
  environment.push_back("XDG_CACHE_HOME=" + folders.cache);
  environment.push_back("XDG_RUNTIME_DIR=" + folders.runtime);
  environment.push_back("TMPDIR=" + folders.temp);
  return environment;
}

// The cores this process may run on.
unsigned UsableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(CPU_COUNT(&set));
  const long online = sysconf(_SC_NPROCESSORS_ONLN);
  return online > 0 ? static_cast<unsigned>(online) : 1;
}

// The kernel's estimate of the memory that can be had without swapping; unknown counts
// as plenty.
std::uint64_t AvailableMemory() {
  std::ifstream info("/proc/meminfo");
  std::string name;
  std::uint64_t kilobytes = 0;
  std::string unit;
  while (info >> name >> kilobytes >> unit) {
    if (name == "MemAvailable:") return kilobytes * 1024;
  }
  return std::numeric_limits<std::uint64_t>::max();
}
}  // namespace

RendererPool::RendererPool(std::string executable, const RendererLimits& limits,
                           std::string private_root)
    : executable_(std::move(executable)), limits_(limits), private_root_(std::move(private_root)) {}

size_t RendererPool::CountFor(size_t pages, unsigned wanted) {
  return CountFor(pages, wanted, UsableCores(), AvailableMemory());
}

size_t RendererPool::CountFor(size_t pages, unsigned wanted, unsigned cores,
                              std::uint64_t available_bytes) {
  size_t count = std::min<size_t>(wanted, render_protocol::kQueueMostRenderers);
  if (count == 0) {
    // Several renderers come with a joiner, which holds about as much as one of them.
    const std::uint64_t fit = available_bytes / kRendererBytes;
    count = std::min<size_t>(cores, kMostRenderers);
    count = static_cast<size_t>(std::min<std::uint64_t>(count, fit > 2 ? fit - 1 : 1));
  }
  return std::max<size_t>(1, std::min(count, pages));
}

bool RendererPool::Run(size_t count, const std::string& job, size_t pages,
                       const std::function<void()>& page_done) {
  const int queue = PageQueue::MakeFile(pages);
  bool ok = queue >= 0 && Start(count, job, queue);
  if (queue >= 0) close(queue);  // the renderers hold it now
  ok = ok && Watch(pages, page_done);
  Stop();
  return ok;
}

bool RendererPool::Start(size_t count, const std::string& job, int queue) {
  if (!MakeFolder(private_root_)) return false;
  const size_t processes = count > 1 ? count + 1 : count;
  for (size_t k = 0; k < processes; ++k) {
    if (!StartOne(private_root_ + std::to_string(k) + "/", queue, k == count)) return false;
  }
  std::string joiner_job = job;
  render_protocol::AddField(&joiner_job, render_protocol::kRole);
  render_protocol::AddField(&joiner_job, render_protocol::kJoiner);
  // All are started before any job is sent: they load their libraries meanwhile. A
  // renderer's start has a time of its own, ahead of its first page's.
  for (Member& member : members_) {
    if (!member.process->SendJob(member.joiner ? joiner_job : job, limits_.start_seconds))
      return false;
    member.deadline_ms = NowMs() + StartMs() + PageMs();
  }
  return true;
}

bool RendererPool::StartOne(const std::string& folder, int queue, bool joiner) {
  PrivateFolders folders;
  if (!MakePrivateFolders(folder, &folders)) return false;
  Member member;
  member.joiner = joiner;
  member.process = std::make_unique<RendererProcess>(
      executable_, RendererSandbox(limits_.address_space_bytes, limits_.network_namespace),
      RendererEnvironment(folders), folders.temp, queue);
  if (!member.process->Start()) return false;
  members_.push_back(std::move(member));
  return true;
}

std::int64_t RendererPool::Deadline(const Member& member, size_t pages) const {
  return member.joiner && finished_ < pages ? std::numeric_limits<std::int64_t>::max()
                                            : member.deadline_ms;
}

bool RendererPool::Watch(size_t pages, const std::function<void()>& page_done) {
  for (;;) {
    std::vector<pollfd> entries;
    std::vector<Member*> polled;
    std::int64_t next = std::numeric_limits<std::int64_t>::max();
    bool rendering = false;
    for (Member& member : members_) {
      if (!member.reading) continue;
      entries.push_back({member.process->channel(), POLLIN, 0});
      polled.push_back(&member);
      next = std::min(next, Deadline(member, pages));
      rendering = rendering || !member.joiner;
    }
    if (entries.empty()) return written_ && finished_ == pages;
    if (!rendering && finished_ < pages) return false;  // pages nobody will finish
    int timeout = -1;                                   // only the joiner, waiting for pages
    if (next != std::numeric_limits<std::int64_t>::max()) {
      const std::int64_t left = next - NowMs();
      if (left <= 0) return false;  // a renderer went silent for too long
      timeout = static_cast<int>(std::min<std::int64_t>(left, INT_MAX));
    }
    const int ready = poll(entries.data(), entries.size(), timeout);
    if (ready < 0 && errno != EINTR) return false;
    for (size_t i = 0; ready > 0 && i < entries.size(); ++i) {
      if (entries[i].revents == 0) continue;
      Member& member = *polled[i];
      const RendererProcess::Reception reception = member.process->Receive();
      if (reception == RendererProcess::Reception::kBroken ||
          !TakeReports(member, pages, page_done))
        return false;
      if (reception == RendererProcess::Reception::kEnded) {
        // The channel closes only as the renderer exits.
        member.reading = false;
        if (!member.process->Wait()) return false;
      } else {
        member.deadline_ms = NowMs() + PageMs();
      }
    }
  }
}

bool RendererPool::TakeReports(Member& member, size_t pages,
                               const std::function<void()>& page_done) {
  std::string line;
  while (member.process->NextLine(&line)) {
    if (member.wrote) return false;  // nothing follows the finished PDF
    if (line == render_protocol::kPageDone && !member.joiner) {
      if (++finished_ > pages) return false;
      page_done();
      // The first page shows the renderers started: from then on one that is silent has
      // a page's time, so a stall is found as soon as it would be later in the book.
      if (finished_ == 1) {
        for (Member& other : members_)
          other.deadline_ms = std::min(other.deadline_ms, NowMs() + PageMs());
      }
      // The joiner's own time starts with the last page.
      if (finished_ == pages) {
        for (Member& other : members_) {
          if (other.joiner) other.deadline_ms = NowMs() + PageMs();
        }
      }
    } else if (line == render_protocol::kDone && !written_) {
      // Its last page may still be on its way from another renderer.
      written_ = member.wrote = true;
    } else {
      return false;
    }
  }
  return true;
}

void RendererPool::Stop() {
  // All are killed before any is waited for, so they end together.
  for (Member& member : members_) member.process->Kill();
  for (Member& member : members_) member.process->Wait();
}
