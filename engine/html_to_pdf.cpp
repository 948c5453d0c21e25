/*
 * Turns a page list into one PDF by running a single renderer process per conversion. BuildJob
 * packs the settings, the script time, the readable folder and the pages into NUL-terminated
 * fields. Render makes the renderer's private folders, gives it an environment pointing at them,
 * starts it inside its sandbox, sends the job and reads report lines until the channel ends.
 * Progress reports are mapped onto the caller's range. The time, memory and namespace limits are
 * shared by the whole process and read under a mutex, so each run works from one copy of them.
 */
#include "html_to_pdf.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "kv_tool.h"
#include "path_util.h"
#include "render_protocol.h"
#include "renderer_process.h"

extern char** environ;

namespace {
// Guards limits; every read or write of it copies the whole struct under this lock.
std::mutex limits_mutex;
RendererLimits limits;

// Every field ends with a NUL, so a value may hold any byte but NUL; a setting takes three fields:
// kSetting, the name, the value.
void AddField(std::string* job, const std::string& value) {
  job->append(value);
  job->push_back('\0');
}

// A null value adds nothing, so the renderer keeps its own default for that name.
void AddSetting(std::string* job, const char* name, const char* value) {
  if (value == nullptr) return;
  AddField(job, render_protocol::kSetting);
  AddField(job, name);
  AddField(job, value);
}

// A report line "0".."100"; -1 for anything else.
int ParseProgress(const std::string& line) {
  // "42" gives 42 and "100" gives 100, but "101", "0042" (more than three characters) and "-5" all
  // give -1.
  if (line.empty() || line.size() > 3) return -1;
  int value = 0;
  for (char c : line) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value <= 100 ? value : -1;
}

// The renderer's own folders, so that it writes nothing outside the run folder: caches
// (fonts, media), the runtime folder Qt insists on (owner-only) and temporary files.
struct PrivateFolders {
  std::string cache, runtime, temp;
};

// The folder names are appended to root, so root must end with "/". EEXIST is accepted, so
// existing folders are reused; chmod still forces runtime to 0700, whatever its earlier mode or
// the umask.
bool MakePrivateFolders(const std::string& root, PrivateFolders* folders) {
  folders->cache = root + "cache";
  folders->runtime = root + "runtime";
  folders->temp = root + "tmp";
  for (const std::string& folder : {root, folders->cache, folders->runtime, folders->temp}) {
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return chmod(folders->runtime.c_str(), 0700) == 0;
}

bool IsRedirected(const char* entry) {
  // The "=" is part of each prefix, so a name such as TMPDIR_X is not matched.
  for (const char* name : {"XDG_CACHE_HOME=", "XDG_RUNTIME_DIR=", "TMPDIR="}) {
    if (std::strncmp(entry, name, std::strlen(name)) == 0) return true;
  }
  return false;
}

// The three redirected names are dropped from the inherited environment first, so each appears
// exactly once, with the private value.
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
}  // namespace

HtmlToPdf::HtmlToPdf(ProgressCallback callback, void* context, int rangeStart, int rangeEnd) {
  progress_.callback = callback;
  progress_.context = context;
  progress_.range_start = rangeStart;
  progress_.range_end = rangeEnd;
}

// With the range 20..90 the slice is 70 / 4 = 17. Report 50 of the first phase gives 20 + 0 + 850
// / 100 = 28. Report 100 gives 37 and adds 17 to accumulated, so the next phase starts at 37.
void HtmlToPdf::OnProgressChanged(int progress) {
  if (progress_.callback == nullptr) return;
  const int slice = (progress_.range_end - progress_.range_start) / 4;
  const int value = progress_.range_start + progress_.accumulated + (progress * slice) / 100;
  progress_.callback(progress_.context, static_cast<double>(value), 100.0);
  if (progress == 100) progress_.accumulated += slice;
}

std::string HtmlToPdf::BuildJob(const std::vector<std::string>& pages,
                                const std::string& outputPath, const char* const* title,
                                const PdfSettings* settings, const std::string& allowedFolder) {
  // The fields come in this order: out, documentTitle, the margins and sizes, the script time, the
  // allowed folder, then one kPage field per page in the given order.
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
  AddField(&job, render_protocol::kScriptTime);
  AddField(&job, std::to_string(Limits().script_seconds));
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

// dladdr1 with RTLD_DL_LINKMAP finds the module holding this function. A shared library has an
// absolute l_name; the main program's does not, so its folder comes from /proc/self/exe.
std::string HtmlToPdf::RendererPath() {
  Dl_info info{};
  link_map* module = nullptr;
  std::string folder;
  if (dladdr1(reinterpret_cast<void*>(&HtmlToPdf::RendererPath), &info,
              reinterpret_cast<void**>(&module), RTLD_DL_LINKMAP) != 0 &&
      module != nullptr && module->l_name != nullptr && module->l_name[0] == '/') {
    folder = PathUtil::FolderOf(std::string(module->l_name));
  } else {
    // Linked into the program itself: its own file.
    char exe[PATH_MAX];
    // readlink adds no terminating NUL, so only its n bytes are used; a failure gives an empty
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

void HtmlToPdf::SetPageTimeLimit(int seconds) {
  // Copying the current limits and changing one field keeps the other limits as they were.
  RendererLimits changed = Limits();
  changed.page_seconds = seconds;
  SetLimits(changed);
}

bool HtmlToPdf::Render(const std::string& job, const std::string& privateFolder) {
  PrivateFolders folders;
  if (!MakePrivateFolders(privateFolder, &folders)) return false;
  // One copy for the whole run, so a SetLimits call during the run does not change it.
  const RendererLimits limits = Limits();
  RendererProcess renderer(RendererPath(),
                           RendererSandbox(limits.address_space_bytes, limits.network_namespace),
                           RendererEnvironment(folders), folders.temp);
  if (!renderer.Start()) return false;
  bool done = false;
  // page_seconds also bounds how long sending the job may take.
  bool broken = !renderer.SendJob(job, limits.page_seconds);
  std::string line;
  while (!broken && renderer.ReadLine(&line, limits.page_seconds)) {
    const int progress = ParseProgress(line);
    // The done line must be the last one. Lines that are neither progress nor done must be kAlive,
    // or the run is broken.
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
  // Killing first keeps Wait from blocking on a renderer that stopped reporting; Wait reaps it in
  // every case.
  if (!done || broken) renderer.Kill();
  return renderer.Wait() && done && !broken;
}

int HtmlToPdf::Convert(const std::vector<std::string>& pages, const std::string& outputPath,
                       const char* const* title, const PdfSettings* settings,
                       const std::string& allowedFolder) {
  // The private folder sits beside the output and is deleted whether rendering succeeded or not.
  const std::string privateFolder = outputPath + ".renderer/";
  const bool rendered = Render(BuildJob(pages, outputPath, title, settings, allowedFolder),
                               privateFolder);
  KVDeleteDir(privateFolder.c_str());
  if (rendered) return 0;
  std::fputs("Convertion failed!", stderr);
  return QBX_STATUS_CONVERT_FAILED;
}

// The renderer lives in its own process per conversion: nothing to shut down here.
int DeinitRenderer() { return 1; }
