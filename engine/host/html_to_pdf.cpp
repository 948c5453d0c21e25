/*
 * Builds a renderer job as a flat run of protocol fields, runs it on a pool of renderer processes
 * sharing one page queue, and maps their page reports through PhaseProgress onto the caller's
 * progress range. Limits are process-wide behind a mutex, and each rendering copies them once.
 * Convert owns the private folder beside output_path and deletes it whether or not rendering
 * succeeds.
 */
#include <engine/host/html_to_pdf.h>

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <mutex>

#include <engine/host/phase_progress.h>
#include <engine/host/renderer_pool.h>
#include <engine/protocol/render_protocol.h>
#include <platform/kv_tool.h>
#include <platform/path_util.h>

namespace {
std::mutex limits_mutex;
RendererLimits limits;

using render_protocol::AddField;

void AddSetting(std::string* job, const char* name, const char* value) {
  // A null value adds no fields at all, so an unset setting is left out rather than sent empty.
  if (value == nullptr) return;
  AddField(job, render_protocol::kSetting);
  AddField(job, name);
  AddField(job, value);
}

// What a failed rendering may have left beside the output: page PDFs, a partial PDF.
void RemoveRendering(const std::string& output_path, size_t pages) {
  // Removes the part path of each page index, then the output itself; a file that was never
  // written just makes remove fail quietly.
  for (size_t i = 0; i < pages; ++i) std::remove(render_protocol::PartPath(output_path, i).c_str());
  std::remove(output_path.c_str());
}
}  // namespace

HtmlToPdf::HtmlToPdf(ProgressCallback callback, void* context, int range_start, int range_end) {
  progress_.callback = callback;
  progress_.context = context;
  progress_.range_start = range_start;
  progress_.range_end = range_end;
}

void HtmlToPdf::OnProgressChanged(int progress) {
  if (progress_.callback == nullptr) return;
  // Each of the four phases gets a quarter of the range: with 20..90 the slice is 70/4 = 17, so
  // the phases run 20..37, 37..54, 54..71, 71..88, and the last report is 88, not 90.
  const int slice = (progress_.range_end - progress_.range_start) / 4;
  const int value = progress_.range_start + progress_.accumulated + (progress * slice) / 100;
  progress_.callback(progress_.context, static_cast<double>(value), 100.0);
  // Only a report of 100 moves the base up a slice, so each phase must end with exactly one 100.
  if (progress == 100) progress_.accumulated += slice;
}

std::string HtmlToPdf::BuildJob(const std::vector<std::string>& pages,
                                const std::string& output_path, const char* const* title,
                                const PdfSettings* settings, const std::string& allowed_folder) {
  std::string job;
  AddSetting(&job, "out", output_path.c_str());
  // title is a pointer to a C string: a null pointer or a null string both add nothing.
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
  AddField(&job, render_protocol::kScriptTime);
  // The limits are read under the lock, so a SetLimits running at the same time gives either the
  // old value or the new one, never a mix.
  AddField(&job, std::to_string(Limits().script_seconds));
  if (!allowed_folder.empty()) {
    AddField(&job, render_protocol::kAllow);
    AddField(&job, allowed_folder);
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
  // RTLD_DL_LINKMAP gives the link map of the module holding this function; only an absolute
  // l_name is used, and any other name falls back to the program's own file.
  if (dladdr1(reinterpret_cast<void*>(&HtmlToPdf::RendererPath), &info,
              reinterpret_cast<void**>(&module), RTLD_DL_LINKMAP) != 0 &&
      module != nullptr && module->l_name != nullptr && module->l_name[0] == '/') {
    folder = PathUtil::FolderOf(std::string(module->l_name));
  } else {
    // Linked into the program itself: its own file.
    char exe[PATH_MAX];
    // readlink does not terminate the string, so its length n is used; a failure gives an empty
    // path.
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return {};
    folder = PathUtil::FolderOf(std::string(exe, static_cast<size_t>(n)));
  }
  return folder + "/" + render_protocol::kRendererName;
}

void HtmlToPdf::SetLimits(const RendererLimits& given) {
  std::lock_guard<std::mutex> lock(limits_mutex);
  limits = given;
}

RendererLimits HtmlToPdf::Limits() {
  std::lock_guard<std::mutex> lock(limits_mutex);
  return limits;
}

bool HtmlToPdf::Render(std::string job, size_t pages, const std::string& private_root) {
  const RendererLimits limits = Limits();
  // The renderer count is added as the queue field after BuildJob's fields, which is why the job
  // is taken by value.
  const size_t renderers = RendererPool::CountFor(pages, limits.renderers);
  AddField(&job, render_protocol::kQueue);
  AddField(&job, std::to_string(renderers));
  // progress is captured by reference in the page callback, so it has to outlive pool.Run.
  PhaseProgress progress(pages, [this](int value) { OnProgressChanged(value); });
  RendererPool pool(RendererPath(), limits, private_root);
  if (!pool.Run(renderers, job, pages, [&progress] { progress.PageDone(); })) return false;
  // Finish runs only on success, so a failed book never reports the final 100.
  progress.Finish();
  return true;
}

int HtmlToPdf::Convert(const std::vector<std::string>& pages, const std::string& output_path,
                       const char* const* title, const PdfSettings* settings,
                       const std::string& allowed_folder) {
  const std::string private_root = output_path + ".renderer/";
  const std::string job = BuildJob(pages, output_path, title, settings, allowed_folder);
  const bool rendered = Render(job, pages.size(), private_root);
  // The private folder is deleted on both paths, before the result is chosen.
  KVDeleteDir(private_root.c_str());
  if (rendered) return QBX_STATUS_CONVERTED;
  RemoveRendering(output_path, pages.size());
  std::fputs("Convertion failed!", stderr);
  return QBX_STATUS_CONVERT_FAILED;
}

// The renderers live in processes of their own per conversion: nothing to shut down here.
int DeinitRenderer() { return 1; }
