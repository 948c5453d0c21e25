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
};

// Shuts the renderer down; the result of that call.
int DeinitRenderer();
