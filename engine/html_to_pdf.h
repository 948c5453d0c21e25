// Renders the page list into one PDF and maps the renderer's progress onto the
// caller's range (20..90 during a conversion).
#pragma once

#include <string>
#include <vector>

#include "qbx_service.h"

// Process-wide renderer progress state: one rendering at a time per process.
struct RendererProgressState {
  ProgressCallback callback = nullptr;
  void* context = nullptr;
  int accumulated = 0;
  int range_start = 20;
  int range_end = 90;
};

RendererProgressState& TheRendererProgress();

class HtmlToPdf {
 public:
  // How long the renderer may take for one page (or for the final merge) before it is
  // given up: generous, a slow page with remote resources still finishes.
  static constexpr int kDefaultPageTimeLimitSeconds = 300;

  // Resets the accumulated progress to 0.
  HtmlToPdf();
  virtual ~HtmlToPdf() = default;

  // Renders the pages in order into outputPath. allowedFolder is the only folder the
  // pages may read local files from (the book's unzip folder). Returns 0 or 5.
  int Convert(const std::vector<std::string>& pages, const std::string& outputPath,
              const char* const* title, const PdfSettings* settings,
              const std::string& allowedFolder);

  // One renderer progress report p (0..100) of the running phase.
  static void OnProgressChanged(int progress);

  // The job fields sent to the renderer: the global settings in their fixed order, the
  // readable folder, the pages.
  static std::string BuildJob(const std::vector<std::string>& pages,
                              const std::string& outputPath, const char* const* title,
                              const PdfSettings* settings, const std::string& allowedFolder);

  // The renderer executable: beside the module (library or program) holding the engine.
  static std::string RendererPath();

  // Lets tests give up on a stalled renderer sooner.
  static void SetPageTimeLimit(int seconds);

 private:
  static bool Render(const std::string& job);
};

// Shuts the renderer down; the result of that call.
int DeinitRenderer();
