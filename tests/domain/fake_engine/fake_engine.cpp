// A stand-in for the conversion engine, for driver tests. The "book" it is handed
// is a script, one command a line:
//   progress DONE [TOTAL]  one progress report (TOTAL 100 unless given)
//   wait PATH              blocks until PATH exists (gives up after a minute)
//   status CODE            the status to return (0 unless given)
// On status 0 it writes the "PDF": one line per argument it received, as
// name=value ("(null)" for a null text); like the engine it publishes a new file under
// the name (another inode), replacing what stood there.
// Built with FAKE_ENGINE_WITHOUT_FREE it lacks the FreeQboxService export.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <sys/stat.h>

#include <engine/qbx_service.h>

namespace {

bool Exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

void WaitFor(const std::string& path) {
  for (int tries = 0; tries < 12000 && !Exists(path); ++tries)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

const char* Text(const char* text) { return text != nullptr ? text : "(null)"; }

void WriteRecord(std::ofstream& out, const char* epub_path, const char* work_folder,
                 const char* const* title, const PdfSettings* settings) {
  out << "epub=" << epub_path << "\n"
      << "work=" << work_folder << "\n"
      << "title=" << (title != nullptr ? "set" : "(null)") << "\n";
  if (settings == nullptr) {
    out << "settings=(null)\n";
    return;
  }
  out << "top=" << Text(settings->marginTop) << "\n"
      << "bottom=" << Text(settings->marginBottom) << "\n"
      << "left=" << Text(settings->marginLeft) << "\n"
      << "right=" << Text(settings->marginRight) << "\n"
      << "width=" << Text(settings->width) << "\n"
      << "height=" << Text(settings->height) << "\n"
      << "paper=" << Text(settings->paperSize) << "\n"
      << "header=" << Text(settings->headerFontSize) << "\n";
}

int FakeConvert(QboxService*, const char* epub_path, const char* pdf_path, const char* work_folder,
                const char* const* title, const PdfSettings* settings, void* context,
                ProgressCallback progress) {
  std::ifstream script(epub_path);
  if (!script) return QBX_STATUS_UNPACK_FAILED;
  int status = QBX_STATUS_CONVERTED;
  std::string line;
  while (std::getline(script, line)) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    if (command == "progress") {
      double done = 0, total = 100;
      words >> done >> total;
      if (progress != nullptr) progress(context, done, total);
    } else if (command == "wait") {
      std::string path;
      std::getline(words >> std::ws, path);
      WaitFor(path);
    } else if (command == "status") {
      words >> status;
    }
  }
  if (status == QBX_STATUS_CONVERTED) {
    const std::string part = std::string(pdf_path) + ".part";
    {
      std::ofstream out(part);
      WriteRecord(out, epub_path, work_folder, title, settings);
    }
    std::rename(part.c_str(), pdf_path);
  }
  return status;
}

}  // namespace

extern "C" {

QBX_EXPORT QboxService* CreateQboxService(void) {
  auto* service = static_cast<QboxService*>(calloc(1, sizeof(QboxService)));
  if (service != nullptr) service->convert = &FakeConvert;
  return service;
}

#ifndef FAKE_ENGINE_WITHOUT_FREE
QBX_EXPORT void FreeQboxService(QboxService* service) { free(service); }
#endif

}  // extern "C"
