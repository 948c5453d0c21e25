#include "html_to_pdf.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "render_protocol.h"
#include "renderer_process.h"

namespace {
int page_time_limit_seconds = HtmlToPdf::kDefaultPageTimeLimitSeconds;

void AddField(std::string* job, const std::string& value) {
  job->append(value);
  job->push_back('\0');
}

void AddSetting(std::string* job, const char* name, const char* value) {
  if (value == nullptr) return;
  AddField(job, render_protocol::kSetting);
  AddField(job, name);
  AddField(job, value);
}

// A report line "0".."100"; -1 for anything else.
int ParseProgress(const std::string& line) {
  if (line.empty() || line.size() > 3) return -1;
  int value = 0;
  for (char c : line) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value <= 100 ? value : -1;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}
}  // namespace

RendererProgressState& TheRendererProgress() {
  static RendererProgressState state;
  return state;
}

HtmlToPdf::HtmlToPdf() { TheRendererProgress().accumulated = 0; }

void HtmlToPdf::OnProgressChanged(int progress) {
  RendererProgressState& state = TheRendererProgress();
  if (state.callback == nullptr) return;
  const int slice = (state.range_end - state.range_start) / 4;
  const int value = state.range_start + state.accumulated + (progress * slice) / 100;
  state.callback(state.context, static_cast<double>(value), 100.0);
  if (progress == 100) state.accumulated += slice;
}

std::string HtmlToPdf::BuildJob(const std::vector<std::string>& pages,
                                const std::string& outputPath, const char* const* title,
                                const PdfSettings* settings, const std::string& allowedFolder) {
  std::string job;
  AddSetting(&job, "out", outputPath.c_str());
  if (title != nullptr) AddSetting(&job, "documentTitle", *title);
  if (settings != nullptr) {
    AddSetting(&job, "margin.top", settings->marginTop);
    AddSetting(&job, "margin.bottom", settings->marginBottom);
    AddSetting(&job, "margin.left", settings->marginLeft);
    AddSetting(&job, "margin.right", settings->marginRight);
    AddSetting(&job, "size.width", settings->width);
    AddSetting(&job, "size.height", settings->height);
    AddSetting(&job, "size.paperSize", settings->paperSize);
    AddSetting(&job, "header.fontSize", settings->headerFontSize);
  }
  if (!allowedFolder.empty()) {
    AddField(&job, render_protocol::kAllow);
    AddField(&job, allowedFolder);
  }
  for (const std::string& page : pages) {
    AddField(&job, render_protocol::kPage);
    AddField(&job, page);
  }
  return job;
}

std::string HtmlToPdf::RendererPath() {
  Dl_info info{};
  link_map* module = nullptr;
  std::string folder;
  if (dladdr1(reinterpret_cast<void*>(&HtmlToPdf::RendererPath), &info,
              reinterpret_cast<void**>(&module), RTLD_DL_LINKMAP) != 0 &&
      module != nullptr && module->l_name != nullptr && module->l_name[0] == '/') {
    folder = FolderOf(module->l_name);
  } else {
    // Linked into the program itself: its own file.
    char exe[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return {};
    folder = FolderOf(std::string(exe, static_cast<size_t>(n)));
  }
  return folder + "/" + render_protocol::kRendererName;
}

void HtmlToPdf::SetPageTimeLimit(int seconds) { page_time_limit_seconds = seconds; }

bool HtmlToPdf::Render(const std::string& job) {
  RendererProcess renderer(RendererPath());
  if (!renderer.Start()) return false;
  bool done = false;
  bool broken = !renderer.SendJob(job, page_time_limit_seconds);
  std::string line;
  while (!broken && renderer.ReadLine(&line, page_time_limit_seconds)) {
    const int progress = ParseProgress(line);
    if (done) {
      broken = true;  // nothing may follow the end
    } else if (line == render_protocol::kDone) {
      done = true;
    } else if (progress >= 0) {
      OnProgressChanged(progress);
    } else {
      broken = line != render_protocol::kAlive;
    }
  }
  if (!done || broken) renderer.Kill();
  return renderer.Wait() && done && !broken;
}

int HtmlToPdf::Convert(const std::vector<std::string>& pages, const std::string& outputPath,
                       const char* const* title, const PdfSettings* settings,
                       const std::string& allowedFolder) {
  if (Render(BuildJob(pages, outputPath, title, settings, allowedFolder))) return 0;
  std::fputs("Convertion failed!", stderr);
  return QBX_STATUS_CONVERT_FAILED;
}

// The renderer lives in its own process per conversion: nothing to shut down here.
int DeinitRenderer() { return 1; }
