// The library's three exports. Nothing else is visible outside (see exports.map).
#include <cstdlib>
#include <cstring>

#include "html_to_pdf.h"
#include "qbx_service.h"

namespace {
int ServiceConvert(QboxService*, const char*, const char*, const char*, const char* const*,
                   const PdfSettings*, void*, ProgressCallback) {
  return QBX_STATUS_CONVERT_FAILED;
}
}  // namespace

// The service is zeroed, so every member except convert stays null or zero. It comes from malloc,
// which matches the free in FreeQboxService; null when allocation fails.
extern "C" QboxService* CreateQboxService(void) {
  auto* service = static_cast<QboxService*>(std::malloc(sizeof(QboxService)));
  if (service == nullptr) return nullptr;
  std::memset(service, 0, sizeof(QboxService));
  service->convert = &ServiceConvert;
  return service;
}

// Takes what CreateQboxService returned; free accepts null.
extern "C" void FreeQboxService(QboxService* service) { std::free(service); }

// Returns DeinitRenderer's result unchanged.
extern "C" int ClearQboxService(void) { return DeinitRenderer(); }
