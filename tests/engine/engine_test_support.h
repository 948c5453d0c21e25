// Helpers shared by the engine tests: a scratch folder, small file helpers and a
// progress recorder.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace engine_test {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "qbx-engine-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? pattern + "/" : std::string();
  }
  ~TempFolder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  // Ends with "/".
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

inline void WriteFile(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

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
