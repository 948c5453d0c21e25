// The library's three exports. Nothing else is visible outside (see exports.map).
#include <cstdlib>
#include <cstring>
#include <string>

#include <engine/host/html_to_pdf.h>
#include <engine/pipeline/make_epub_to_x.h>
#include <engine/qbx_service.h>

namespace {

// Called through the service's convert pointer; the service argument goes unused, and each call
// builds its own MakeEpubToX, whose Convert gives the QBX_STATUS_* code.
int ServiceConvert(QboxService* /*service*/, const char* epub_path, const char* pdf_path,
                   const char* work_folder, const char* const* title, const PdfSettings* settings,
                   void* context, ProgressCallback progress) {
  // Refusing an empty work folder also keeps folder.back() below from reading an empty string.
  if (epub_path == nullptr || pdf_path == nullptr || work_folder == nullptr || *work_folder == '\0')
    return QBX_STATUS_CONVERT_FAILED;
  try {
    std::string folder = work_folder;
    // Convert expects the work folder to end with "/": "/tmp/w" becomes "/tmp/w/".
    if (folder.back() != '/') folder += '/';
    MakeEpubToX pipeline;
    return pipeline.Convert(epub_path, pdf_path, folder, title, settings, context, progress);
  } catch (...) {
    // No exception leaves through the C interface; any one ends as a failed conversion.
    return QBX_STATUS_CONVERT_FAILED;
  }
}

}  // namespace

extern "C" QboxService* CreateQboxService(void) {
  auto* service = static_cast<QboxService*>(std::malloc(sizeof(QboxService)));
  if (service == nullptr) return nullptr;
  // Zeroed first, so every member but convert starts as zero or null.
  std::memset(service, 0, sizeof(QboxService));
  service->convert = &ServiceConvert;
  return service;
}

extern "C" void FreeQboxService(QboxService* service) { std::free(service); }

extern "C" int ClearQboxService(void) {
  try {
    // DeinitRenderer's result, or 0 when it throws.
    return DeinitRenderer();
  } catch (...) {
    return 0;
  }
}
