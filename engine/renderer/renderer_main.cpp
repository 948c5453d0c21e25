// The engine's renderer process: reads one job from the engine, takes pages from the
// book's page queue one at a time and renders each with its own wkhtmltox converter into
// a page PDF beside the output, reporting every finished page. Started as the book's
// joiner, it renders nothing and joins the page PDFs into the output as they are
// finished; a renderer alone joins them after its last page. Its own stderr never
// reaches the engine's caller.
//
// A page whose scripts run past the job's script time cannot be stopped from inside (the
// script holds the rendering thread), so the process starts itself over at that page,
// which then prints without scripts; the pages it finished before are already written.
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <engine/joiner/pdf_merger.h>
#include <engine/protocol/page_queue.h>
#include <engine/protocol/render_protocol.h>
#include <engine/renderer/engine_watch.h>
#include <engine/renderer/page_geometry.h>
#include <engine/renderer/page_renderer.h>
#include <engine/renderer/render_job.h>
#include <engine/renderer/report_channel.h>
#include <engine/renderer/script_watchdog.h>

namespace {
using render_protocol::PartPath;

// Puts fd on target, open across exec (a start-over inherits it).
bool MoveTo(int fd, int target) {
  if (fd == target) return fcntl(fd, F_SETFD, 0) == 0;
  const bool moved = dup2(fd, target) == target;
  close(fd);
  return moved;
}

// Keeps the job where a start-over finds it (kJobFd).
bool KeepJob(const std::string& fields) {
  const int fd = memfd_create("qbx-render-job", MFD_CLOEXEC);
  if (fd < 0) return false;
  const bool written =
      write(fd, fields.data(), fields.size()) == static_cast<ssize_t>(fields.size());
  return MoveTo(fd, render_protocol::kJobFd) && written;
}

// A queue of this renderer's own on kQueueFd, when the engine shares none.
bool MakeOwnQueue(size_t pages) {
  const int fd = PageQueue::MakeFile(pages);
  return fd >= 0 && MoveTo(fd, render_protocol::kQueueFd);
}

// This executable's own path, read at the start: started over by that name, the process
// keeps its name.
std::string& OwnPath() {
  static std::string path;
  return path;
}

std::string ReadOwnPath() {
  char path[4096];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}

// Runs on the watchdog's thread: exec ends every thread, the stuck one included.
void StartOverAt(size_t page) {
  std::string index = std::to_string(page);
  std::string resume = render_protocol::kResume;
  std::string path = OwnPath();
  char* const argv[] = {path.data(), resume.data(), index.data(), nullptr};
  execv(path.c_str(), argv);
  _exit(1);
}

// A folder named as a page has nothing to print (and wkhtmltox aborts on one).
bool IsFolder(const std::string& page) {
  std::error_code error;
  return std::filesystem::is_directory(page, error);
}

// Joins the page PDFs into the output in page-list order, reading each as soon as its
// page is finished on as many threads as there are renderers (they wait meanwhile).
bool JoinPages(const RenderJob& job, ReportChannel& channel, PageQueue& queue) {
  const std::string* out = job.Find("out");
  if (out == nullptr) return false;
  std::vector<std::string> parts;
  std::vector<size_t> part_pages;
  std::vector<std::string> part_files;
  for (size_t i = 0; i < job.pages().size(); ++i) {
    if (IsFolder(job.pages()[i])) continue;
    parts.push_back(PartPath(*out, i));
    part_pages.push_back(i);
    part_files.push_back(job.pages()[i]);
  }
  // A short wait at a time, so that a reader that stops is not held up.
  const auto finished = [&](size_t part) { return queue.WaitFinished(part_pages[part], 50); };
  PdfMerger merger(part_files, PageGeometry::Of(job));
  const bool ok = !parts.empty() &&
                  merger.Merge(parts, *out, job.Find("documentTitle"), job.renderers(), finished);
  for (const std::string& part : parts) std::remove(part.c_str());
  return ok && channel.Send(render_protocol::kDone);
}

// The settings pages are printed with: on their printable area alone when the job gives
// the whole page (the joining puts them back on their sheet), else as the job gives them.
std::vector<RenderJob::Setting> PrintSettings(const RenderJob& job) {
  const std::optional<PageGeometry> page = PageGeometry::Of(job);
  return page ? page->PrintableSettings(job.settings()) : job.settings();
}

// Renders pages taken from the queue until none is left, from resume_at on (that page
// without scripts) when this run took over from one whose scripts ran too long. A
// renderer alone joins the pages after the last one.
bool RenderPages(const RenderJob& job, ReportChannel& channel, PageQueue& queue, long resume_at) {
  const std::string* out = job.Find("out");
  const size_t pages = job.pages().size();
  if (out == nullptr || (resume_at >= 0 && static_cast<size_t>(resume_at) >= pages)) return false;
  // Made with the first page to print: a renderer that finds no page left loads nothing.
  std::optional<PageRenderer> renderer;
  ScriptWatchdog watchdog(std::chrono::seconds(job.script_seconds()), &StartOverAt);
  bool scripts = resume_at < 0;
  for (size_t i = scripts ? queue.Take() : static_cast<size_t>(resume_at); i < pages;
       i = queue.Take(), scripts = true) {
    const std::string& page = job.pages()[i];
    if (!IsFolder(page)) {
      if (!renderer) renderer.emplace(PrintSettings(job), job.allowed_folder());
      // Only a page that can run a script is timed: a long page without any may take
      // as long as it needs, and starting it over would only render it twice.
      if (scripts && PageRenderer::MayRunScripts(page)) watchdog.Arm(i);
      const bool ok = renderer->Render(page, PartPath(*out, i), scripts);
      watchdog.Disarm();
      if (!ok) return false;
    }
    if (!channel.Send(render_protocol::kPageDone)) return false;
    if (queue.Finish(i) && job.renderers() == 1) return JoinPages(job, channel, queue);
  }
  return true;
}

// Books of thousands of pages must not run out of descriptors at the common soft limit
// of 1,024 files: the hard limit is ours to take.
void RaiseOpenFileLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max) return;
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limit);
}

// "--resume N": the page index this run starts at; -1 for a first run.
long ResumeIndex(int argc, char** argv) {
  if (argc != 3 || std::strcmp(argv[1], render_protocol::kResume) != 0) return -1;
  char* end = nullptr;
  const long index = std::strtol(argv[2], &end, 10);
  return end != argv[2] && *end == '\0' && index >= 0 ? index : -1;
}

bool Run(int argc, char** argv) {
  const long resume_at = ResumeIndex(argc, argv);
  const bool resumed = resume_at >= 0;
  OwnPath() = ReadOwnPath();
  // Nothing of the engine's caller but the channel and the queue (and the kept job) is
  // ours to keep; whether the queue is the engine's, the job tells.
  close_range(render_protocol::kQueueFd + 1, ~0U, 0);
  if (!resumed) close(render_protocol::kJobFd);
  EngineWatch::Start(render_protocol::kChannelFd);
  // No display: Qt renders offscreen whatever the caller's environment says.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  RaiseOpenFileLimit();

  RenderJob job;
  ReportChannel channel(render_protocol::kChannelFd);
  if (resumed) {
    if (lseek(render_protocol::kJobFd, 0, SEEK_SET) != 0 || !job.Read(render_protocol::kJobFd))
      return false;
  } else if (!job.Read(render_protocol::kChannelFd) || !KeepJob(job.fields())) {
    return false;
  } else if (!job.shared_queue()) {
    close(render_protocol::kQueueFd);
    if (!MakeOwnQueue(job.pages().size())) return false;
  }
  // A converter without any page crashes this wkhtmltox build: that is a failure.
  PageQueue queue;
  if (job.pages().empty() || !queue.Open(render_protocol::kQueueFd, job.pages().size()))
    return false;
  return job.joiner() ? JoinPages(job, channel, queue)
                      : RenderPages(job, channel, queue, resume_at);
}
}  // namespace

int main(int argc, char** argv) {
  // A hostile page may crash the renderer: no core file of it lands in the user's folder.
  prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
  // Set at the start as well: a start-over from the watchdog's thread drops it.
  prctl(PR_SET_PDEATHSIG, SIGKILL, 0, 0, 0);
  bool ok = false;
  try {
    ok = Run(argc, argv);
  } catch (const std::exception&) {
    ok = false;  // a page we could not read is a failed page, never a crash
  }
  // Leave at once: Qt's objects are never torn down in this process.
  std::fflush(nullptr);
  _exit(ok ? 0 : 1);
}
