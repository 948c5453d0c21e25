// Renders the page list into one PDF and maps the renderer's progress onto the
// caller's range (20..90 during a conversion).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <engine/qbx_service.h>

// The progress of one rendering: each conversion has its own, so conversions running at
// the same time in one process never see each other's reports.
struct RendererProgressState {
  ProgressCallback callback = nullptr;
  void* context = nullptr;
  int accumulated = 0;
  int range_start = 20;
  int range_end = 90;
};

// What a renderer may use. The defaults serve real books; tests lower them.
struct RendererLimits {
  // How long the renderers may take to start (their libraries loaded, the job read)
  // before the first page's time begins: generous, a busy machine starts them slowly.
  // Once a first page is done, every renderer has a page's time.
  int start_seconds = 120;
  // How long the renderer may take for one page (or for the final merge) before it is
  // given up: generous, a long page still finishes.
  int page_seconds = 300;
  // How long a page's scripts may hold it before the page is printed without them.
  int script_seconds = 10;
  // The renderer's address-space ceiling: a page that would take more fails the book
  // instead of exhausting the machine. Its libraries alone reserve about 1.5 GiB.
  std::uint64_t address_space_bytes = std::uint64_t(3) << 30;
  // Whether the renderer starts in a network namespace of its own (where the kernel
  // allows one; a test turns it off). Either way it may make no new socket.
  bool network_namespace = true;
  // How many renderers share a book's pages; 0: one per core, as memory allows (see
  // RendererPool::CountFor). 1 renders the whole book in one process.
  unsigned renderers = 0;
};

class HtmlToPdf {
 public:
  // Reports nothing.
  HtmlToPdf() = default;
  // Reports through callback with context, mapped onto range_start..range_end.
  HtmlToPdf(ProgressCallback callback, void* context, int range_start, int range_end);
  virtual ~HtmlToPdf() = default;

  // Renders the pages in order into output_path, on several renderer processes at once.
  // allowed_folder is the only folder the pages may read local files from (the book's
  // unzip folder). The renderers' own cache, runtime and temporary folders are made
  // beside output_path and removed afterwards; a failed rendering leaves nothing at
  // output_path. Returns QBX_STATUS_CONVERTED or QBX_STATUS_CONVERT_FAILED.
  int Convert(const std::vector<std::string>& pages, const std::string& output_path,
              const char* const* title, const PdfSettings* settings,
              const std::string& allowed_folder);

  // One renderer progress report p (0..100) of the running phase.
  void OnProgressChanged(int progress);

  // The job fields of a renderer with a queue of its own: the global settings in their
  // fixed order, the script time, the readable folder, the pages.
  static std::string BuildJob(const std::vector<std::string>& pages, const std::string& output_path,
                              const char* const* title, const PdfSettings* settings,
                              const std::string& allowed_folder);

  // The renderer executable: beside the module (library or program) holding the engine.
  static std::string RendererPath();

  // The limits of every later rendering in this process (tests lower them).
  static void SetLimits(const RendererLimits& limits);
  static RendererLimits Limits();

 private:
  // Renders the job (fields of BuildJob) with the shared page queue added.
  bool Render(std::string job, size_t pages, const std::string& private_root);

  RendererProgressState progress_;
};

// Shuts the renderer down; the result of that call.
int DeinitRenderer();
