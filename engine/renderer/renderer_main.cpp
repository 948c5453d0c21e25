// The engine's renderer process: reads one job from the engine, renders each page with its
// own wkhtmltox converter into a page PDF beside the output, joins the pages into the
// output and reports progress. Its own stderr never reaches the engine's caller.
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "page_renderer.h"
#include "pdf_merger.h"
#include "phase_progress.h"
#include "render_job.h"
#include "render_protocol.h"
#include "report_channel.h"

namespace {
bool RenderAll(const RenderJob& job, ReportChannel& channel) {
  const std::string* out = job.Find("out");
  // A converter without any page crashes this wkhtmltox build: that is a failure.
  if (out == nullptr || job.pages().empty()) return false;
  PageRenderer renderer(job.settings(), job.allowed_folder());
  PhaseProgress progress(job.pages().size(), channel);

  std::vector<std::string> parts;
  bool ok = true;
  for (size_t i = 0; ok && i < job.pages().size(); ++i) {
    // A folder named as a page has nothing to print (and wkhtmltox aborts on one).
    std::error_code error;
    if (!std::filesystem::is_directory(job.pages()[i], error)) {
      parts.push_back(*out + "." + std::to_string(i) + ".pdf");
      ok = renderer.Render(job.pages()[i], parts.back());
    }
    ok = ok && progress.PageDone(i);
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
}  // namespace

int main() {
  // Nothing of the engine's caller but the channel is ours to keep open.
  close_range(render_protocol::kChannelFd + 1, ~0U, 0);
  // No display: Qt renders offscreen whatever the caller's environment says.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  RaiseOpenFileLimit();

  RenderJob job;
  ReportChannel channel(render_protocol::kChannelFd);
  const bool ok = job.Read(render_protocol::kChannelFd) && RenderAll(job, channel) &&
                  channel.Send(render_protocol::kDone);
  // Leave at once: Qt's objects are never torn down in this process.
  std::fflush(nullptr);
  _exit(ok ? 0 : 1);
}
