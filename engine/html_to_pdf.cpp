#include "html_to_pdf.h"

#include <cstdio>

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

int HtmlToPdf::Convert(const std::vector<std::string>& /*pages*/,
                       const std::string& /*outputPath*/, const char* const* /*title*/,
                       const PdfSettings* /*settings*/, const std::string& /*allowedFolder*/) {
  // Rendering is not wired in yet.
  std::fputs("Convertion failed!", stderr);
  return QBX_STATUS_CONVERT_FAILED;
}

int DeinitRenderer() { return 1; }
