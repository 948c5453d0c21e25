// Converts one EPUB file with the engine library loaded by path:
//   qbx_convert [--engine LIB] [--width W] [--height H] [--top T] [--bottom B]
//               [--left L] [--right R] [--title TEXT] [--work DIR] BOOK.epub OUT.pdf
// Sizes are renderer texts such as "15.00cm". Prints "progress N" for every report and,
// whatever the outcome, "status N" at the end (standard output); the exit code is 0 for
// status 0, 1 for any other status, 2 for wrong arguments and 3 when the library or a work
// folder cannot be had (the reason on standard error).
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <engine/qbx_engine_loader.h>

namespace {
void PrintProgress(void*, double done, double) {
  std::printf("progress %.0f\n", done);
  std::fflush(stdout);
}

int Usage() {
  std::fputs(
      "usage: qbx_convert [--engine LIB] [--width W] [--height H] [--top T] "
      "[--bottom B] [--left L] [--right R] [--title TEXT] [--work DIR] "
      "BOOK.epub OUT.pdf\n",
      stderr);
  return 2;
}

const char* Option(const std::map<std::string, std::string>& options, const char* name) {
  const auto found = options.find(name);
  return found == options.end() ? nullptr : found->second.c_str();
}
}  // namespace

int main(int argc, char** argv) {
  std::map<std::string, std::string> options;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--", 2) == 0) {
      if (i + 1 >= argc) return Usage();
      options[argv[i] + 2] = argv[i + 1];
      ++i;
    } else {
      files.push_back(argv[i]);
    }
  }
  if (files.size() != 2) return Usage();

  const char* given = Option(options, "engine");
  QboxEngineLoader engine;
  if (!engine.Load(given ? given : QBX_DEFAULT_ENGINE)) {
    std::fprintf(stderr, "%s\n", engine.Error().c_str());
    return 3;
  }

  std::string work;
  bool own_work = false;
  if (const char* given = Option(options, "work")) {
    work = given;
  } else {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/qbx-convert.XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
      std::fprintf(stderr, "cannot make a work folder %s: %s\n", pattern.c_str(),
                   std::strerror(errno));
      return 3;
    }
    work = pattern;
    own_work = true;
  }

  const PdfSettings settings{Option(options, "top"),
                             Option(options, "bottom"),
                             Option(options, "left"),
                             Option(options, "right"),
                             Option(options, "width"),
                             Option(options, "height"),
                             nullptr,
                             nullptr};
  const char* title = Option(options, "title");
  const int status = engine.Convert(files[0].c_str(), files[1].c_str(), work.c_str(),
                                    title ? &title : nullptr, &settings, nullptr, &PrintProgress);
  engine.Unload();
  if (own_work) {
    std::error_code ignored;
    std::filesystem::remove_all(work, ignored);
  }
  std::printf("status %d\n", status);
  return status == QBX_STATUS_CONVERTED ? 0 : 1;
}
