// The engine's renderer process: reads one job from the engine, renders each page with its
// own wkhtmltox converter into a page PDF beside the output, joins the pages into the
// output and reports progress. Its own stderr never reaches the engine's caller.
//
// A page whose scripts run past the job's script time cannot be stopped from inside (the
// script holds the rendering thread), so the process starts itself over at that page,
// which then prints without scripts; the pages before it are already written.
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "engine_watch.h"
#include "page_renderer.h"
#include "pdf_merger.h"
#include "phase_progress.h"
#include "render_job.h"
#include "render_protocol.h"
#include "report_channel.h"
#include "script_watchdog.h"

namespace {
// Keeps the job where a start-over finds it (kJobFd, inherited across exec).
bool KeepJob(const std::string& fields) {
  const int fd = memfd_create("qbx-render-job", 0);
  if (fd < 0) return false;
  const bool written = write(fd, fields.data(), fields.size()) == static_cast<ssize_t>(fields.size());
  if (fd != render_protocol::kJobFd) {
    const bool moved = dup2(fd, render_protocol::kJobFd) == render_protocol::kJobFd;
    close(fd);
    return written && moved;
  }
  return written;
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

std::string PartPath(const std::string& out, size_t index) {
  return out + "." + std::to_string(index) + ".pdf";
}

// A folder named as a page has nothing to print (and wkhtmltox aborts on one).
bool IsFolder(const std::string& page) {
  std::error_code error;
  return std::filesystem::is_directory(page, error);
}

// Renders pages from first on (first without scripts when this run took over from one
// that ran too long), joins every page and closes the phases.
bool RenderAll(const RenderJob& job, ReportChannel& channel, size_t first, bool resumed) {
  const std::string* out = job.Find("out");
  // A converter without any page crashes this wkhtmltox build: that is a failure.
  if (out == nullptr || job.pages().empty() || first >= job.pages().size()) return false;
  PageRenderer renderer(job.settings(), job.allowed_folder());
  PhaseProgress progress(job.pages().size(), channel);
  progress.Skip(first);

  bool ok = true;
  {
    ScriptWatchdog watchdog(job.script_seconds(), &StartOverAt);
    for (size_t i = first; ok && i < job.pages().size(); ++i) {
      if (!IsFolder(job.pages()[i])) {
        const bool scripts = !(resumed && i == first);
        if (scripts) watchdog.Arm(i);
        ok = renderer.Render(job.pages()[i], PartPath(*out, i), scripts);
        watchdog.Disarm();
      }
      ok = ok && progress.PageDone(i);
    }
  }
  // Every page PDF, written by this run or by the runs it took over from.
  std::vector<std::string> parts;
  for (size_t i = 0; i < job.pages().size(); ++i) {
    if (!IsFolder(job.pages()[i])) parts.push_back(PartPath(*out, i));
  }
  ok = ok && !parts.empty() && PdfMerger().Merge(parts, *out, job.Find("documentTitle"));
  for (const std::string& part : parts) std::remove(part.c_str());
  return ok && progress.Finish();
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
  const long resumeAt = ResumeIndex(argc, argv);
  const bool resumed = resumeAt >= 0;
  OwnPath() = ReadOwnPath();
  // Nothing of the engine's caller but the channel (and the kept job) is ours to keep.
  close_range(resumed ? render_protocol::kJobFd + 1 : render_protocol::kChannelFd + 1, ~0U, 0);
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
  }
  return RenderAll(job, channel, resumed ? static_cast<size_t>(resumeAt) : 0, resumed) &&
         channel.Send(render_protocol::kDone);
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
