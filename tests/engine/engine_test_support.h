// Helpers shared by the engine tests: a folder listing and a progress recorder.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace engine_test {

namespace fs = std::filesystem;

// Every file, folder and link below root, relative to it, sorted; links not followed.
inline std::vector<std::string> ListTree(const std::string& root) {
  std::vector<std::string> found;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it);
       it.increment(ec))
    found.push_back(fs::relative(it->path(), root).string());
  std::sort(found.begin(), found.end());
  return found;
}

// Collects the progress reports of one conversion.
struct ProgressLog {
  std::vector<double> done;
  int bad_total = 0;
  static void Record(void* context, double done, double total) {
    auto* log = static_cast<ProgressLog*>(context);
    log->done.push_back(done);
    if (total != 100.0) ++log->bad_total;
  }
};

}  // namespace engine_test
