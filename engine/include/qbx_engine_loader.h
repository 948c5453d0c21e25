/* The engine library as C++ callers load it (the program's engine driver, the convert
 * tool, the benchmarks and the tests): opened by path, its entry points found, service
 * records made and freed, the library released with the object. Header only, so no
 * caller links the engine. */
#ifndef QBX_ENGINE_LOADER_H
#define QBX_ENGINE_LOADER_H

#include <dlfcn.h>

#include <memory>
#include <string>

#include <engine/qbx_service.h>

class QboxEngineLoader {
 public:
  // Frees a service record through the library that made it.
  struct ServiceFree {
    FreeQboxServiceFunction free = nullptr;
    void operator()(QboxService* service) const {
      if (service != nullptr && free != nullptr) free(service);
    }
  };
  // A service record; it must go before the library is released.
  using Service = std::unique_ptr<QboxService, ServiceFree>;
  // What Convert and Clear give when there is nothing to call.
  static constexpr int kNoService = -1;

  QboxEngineLoader() = default;
  ~QboxEngineLoader() { Unload(); }
  QboxEngineLoader(const QboxEngineLoader&) = delete;
  QboxEngineLoader& operator=(const QboxEngineLoader&) = delete;

  // Opens the library at path (used as given: never searched for, so no other library
  // of that name can be slipped in) and finds CreateQboxService and FreeQboxService.
  // False when the file or an entry point cannot be had; Error() then says why.
  bool Load(const std::string& path) {
    Unload();
    dlerror();
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
      // The loader's text names the path.
      const char* why = dlerror();
      error_ = std::string("cannot load the engine: ") + (why != nullptr ? why : "unknown error");
      return false;
    }
    create_ = reinterpret_cast<CreateQboxServiceFunction>(dlsym(handle_, "CreateQboxService"));
    free_ = reinterpret_cast<FreeQboxServiceFunction>(dlsym(handle_, "FreeQboxService"));
    if (create_ == nullptr || free_ == nullptr) {
      error_ = "the engine " + path + " lacks " +
               (create_ == nullptr ? "CreateQboxService" : "FreeQboxService");
      Unload();
      return false;
    }
    error_.clear();
    return true;
  }

  // Why the last Load failed.
  const std::string& Error() const { return error_; }

  // A new service record; null when the library is not loaded or gives none.
  Service CreateService() const {
    return Service(create_ != nullptr ? create_() : nullptr, ServiceFree{free_});
  }

  // One book through a record of its own (made, used once, freed): the status code, or
  // kNoService when there was no record with a convert function.
  int Convert(const char* epub_path, const char* pdf_path, const char* work_folder,
              const char* const* title, const PdfSettings* settings, void* context,
              ProgressCallback progress) const {
    const Service service = CreateService();
    if (!service || service->convert == nullptr) return kNoService;
    return service->convert(service.get(), epub_path, pdf_path, work_folder, title, settings,
                            context, progress);
  }

  // ClearQboxService's result, or kNoService when the library lacks it. The program never
  // calls it.
  int Clear() const {
    if (handle_ == nullptr) return kNoService;
    const auto clear =
        reinterpret_cast<ClearQboxServiceFunction>(dlsym(handle_, "ClearQboxService"));
    return clear != nullptr ? clear() : kNoService;
  }

  // Releases the library (nothing of it may be used afterwards). False when the loader
  // refused to let it go.
  bool Unload() {
    create_ = nullptr;
    free_ = nullptr;
    if (handle_ == nullptr) return true;
    void* handle = handle_;
    handle_ = nullptr;
    return dlclose(handle) == 0;
  }

 private:
  void* handle_ = nullptr;
  CreateQboxServiceFunction create_ = nullptr;
  FreeQboxServiceFunction free_ = nullptr;
  std::string error_;
};

#endif /* QBX_ENGINE_LOADER_H */
