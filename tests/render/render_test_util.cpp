/*
 * Test helpers that inspect PDFs by running the poppler command-line tools through RunTool and
 * parsing their text output, look through /proc for child processes, drive the engine library
 * through QboxEngineLoader, and run a renderer process directly. PdfText, PdfInfo, PdfImageSizes
 * and PdfWords each run one tool and parse its output, and FirstWordPosition builds on PdfWords.
 * RendererUnderTest owns a spawned renderer and the test's end of a Unix socket pair. The job is
 * written once at construction, then Reports drains replies until the renderer closes its end, and
 * WaitStatus or the destructor reaps the process.
 */
#include "render_test_util.h"

#include <dirent.h>
#include <fcntl.h>
#include <png.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <thread>
#include <utility>

#include <engine/qbx_engine_loader.h>

#include "test_files.h"

extern char** environ;

// Passing an error_code to the iterator means a missing or unreadable folder gives an empty set
// instead of throwing.
std::set<std::string> EntryNames(const std::string& folder) {
  std::set<std::string> names;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
    names.insert(entry.path().filename().string());
  return names;
}

bool WritePng(const std::string& path, int width, int height) {
  // This overload throws if the folders cannot be made. Each pixel takes 3 RGB bytes, so a 2x2
  // picture needs 12, and i * 7 cut to a byte gives varied values rather than one flat colour.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<unsigned char>(i * 7);
  // A row stride of 0 lets libpng work out the stride from the width and format; the result is
  // true only when the write succeeded.
  return png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr) != 0;
}

std::string PdfText(const std::string& pdf) { return RunTool({"pdftotext", pdf, "-"}); }

std::string PdfInfo(const std::string& pdf, const std::string& field) {
  std::istringstream lines(RunTool({"pdfinfo", pdf}));
  std::string line;
  while (std::getline(lines, line)) {
    // Only a line starting with "field:" matches, so "Page size" does not match "Pages:". For
    // "Pages:     3" the result is "3", and it is empty when the field is absent or has no value.
    if (line.compare(0, field.size() + 1, field + ":") != 0) continue;
    const size_t start = line.find_first_not_of(' ', field.size() + 1);
    return start == std::string::npos ? std::string() : line.substr(start);
  }
  return {};
}

std::vector<std::pair<int, int>> PdfImageSizes(const std::string& pdf) {
  std::istringstream lines(RunTool({"pdfimages", "-list", pdf}));
  std::vector<std::pair<int, int>> sizes;
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string page, number, type;
    int width = 0;
    int height = 0;
    // The header and rule lines fail to parse, and rows of other types such as smask are skipped.
    // For a row "1 0 image 640 480 rgb ..." the pair is (640, 480).
    if (fields >> page >> number >> type >> width >> height && type == "image") {
      sizes.emplace_back(width, height);
    }
  }
  return sizes;
}

std::vector<WordBox> PdfWords(const std::string& pdf) {
  std::istringstream lines(RunTool({"pdftotext", "-bbox", pdf, "-"}));
  std::vector<WordBox> words;
  int page = 0;
  std::string line;
  const auto attribute = [&line](const char* name) {
    const size_t at = line.find(std::string(name) + "=\"");
    return at == std::string::npos ? 0.0 : std::atof(line.c_str() + at + std::strlen(name) + 2);
  };
  const auto text = [&line] {
    const size_t start = line.find('>') + 1;
    std::string word = line.substr(start, line.rfind("</word>") - start);
    // "&amp;" is decoded last, so "&amp;lt;" becomes the literal "&lt;" rather than "<".
    for (const auto& entity : {std::make_pair("&lt;", "<"), std::make_pair("&gt;", ">"),
                               std::make_pair("&quot;", "\""), std::make_pair("&amp;", "&")}) {
      for (size_t at = word.find(entity.first); at != std::string::npos;
           at = word.find(entity.first, at + 1))
        word.replace(at, std::strlen(entity.first), entity.second);
    }
    return word;
  };
  while (std::getline(lines, line)) {
    // Pages are counted as their tags appear, so words get page numbers from 1, and any word
    // before the first page tag would get 0.
    if (line.find("<page ") != std::string::npos) ++page;
    // Only a word whose opening and closing tags share one line is taken.
    if (line.find("<word ") == std::string::npos || line.find("</word>") == std::string::npos)
      continue;
    words.push_back(
        {page, attribute("xMin"), attribute("yMin"), attribute("xMax"), attribute("yMax"), text()});
  }
  return words;
}

bool FirstWordPosition(const std::string& pdf, double* x, double* y) {
  const std::vector<WordBox> words = PdfWords(pdf);
  // False, with x and y untouched, when the document has no words or page 1 has none.
  if (words.empty() || words.front().page != 1) return false;
  *x = words.front().x_min;
  *y = words.front().y_min;
  return true;
}

// Each numeric /proc entry's stat reads "pid (comm) state ppid ...". The last ')' is used because
// a command name may itself hold ')' or spaces. Non-numeric entries give atoi 0 and are skipped.
std::vector<pid_t> ChildrenNamed(const std::string& name, pid_t parent) {
  if (parent == 0) parent = getpid();
  std::vector<pid_t> found;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return found;
  while (dirent* entry = readdir(proc)) {
    const pid_t pid = std::atoi(entry->d_name);
    if (pid <= 0) continue;
    const std::string text = ReadFile("/proc/" + std::string(entry->d_name) + "/stat");
    const size_t open = text.find('(');
    const size_t close = text.rfind(')');
    // A process reaped meanwhile leaves an empty or cut text.
    if (open == std::string::npos || close == std::string::npos || close < open ||
        close + 2 > text.size()) {
      continue;
    }
    // close + 2 steps over ") " to reach the state and the parent pid.
    std::istringstream rest(text.substr(close + 2));
    std::string state;
    pid_t parent_of_entry = 0;
    rest >> state >> parent_of_entry;
    if (parent_of_entry == parent && text.substr(open + 1, close - open - 1) == name) {
      found.push_back(pid);
    }
  }
  closedir(proc);
  return found;
}

// waitpid returns 0 while a child still runs. It returns a pid when a child has ended, and that
// child is reaped as a side effect. Only ECHILD means no child at all.
bool NoChildLeft() { return waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD; }

std::string XhtmlPage(const std::string& body, const std::string& head) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
         "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>Page</title>" +
         head + "</head><body>" + body + "</body></html>\n";
}

int ConvertThroughLibrary(const std::string& library, const std::string& epub,
                          const std::string& pdf, const std::string& work,
                          const PdfSettings* settings, void* context, ProgressCallback progress) {
  QboxEngineLoader engine;
  if (!engine.Load(library)) return -1;
  const int status =
      engine.Convert(epub.c_str(), pdf.c_str(), work.c_str(), nullptr, settings, context, progress);
  // A library that fails to unload makes the result -1 even after a successful conversion.
  return engine.Unload() ? status : -1;
}

RendererUnderTest::RendererUnderTest(const std::string& executable, const std::string& job) {
  int ends[2];
  // If the pair cannot be made, pid_ and channel_ stay -1 and no process starts.
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // dup2 clears close-on-exec on descriptor 3, so the renderer keeps its end while both originals
  // close on exec.
  posix_spawn_file_actions_adddup2(&actions, ends[1], 3);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  char* const argv[] = {const_cast<char*>(executable.c_str()), nullptr};
  if (posix_spawn(&pid_, executable.c_str(), &actions, nullptr, argv, environ) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
  // The parent's copy of the renderer's end must close, or recv in Reports would never see end of
  // stream.
  close(ends[1]);
  channel_ = ends[0];
  if (pid_ > 0) {
    (void)!send(channel_, job.data(), job.size(), MSG_NOSIGNAL);
    // Shutting the write side lets the renderer read end-of-file once the job is done.
    shutdown(channel_, SHUT_WR);
  }
}

RendererUnderTest::~RendererUnderTest() {
  if (pid_ > 0) {
    // Reaping after the kill leaves no zombie. A process already reaped by WaitStatus has pid_ -1
    // and is skipped.
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  Hangup();
}

std::vector<std::string> RendererUnderTest::Reports() {
  std::string text;
  char buffer[512];
  ssize_t n;
  // This blocks until recv returns 0. EINTR is retried, and any other error stops with what was
  // read. A last line without a newline is still returned.
  while (channel_ >= 0 && (n = recv(channel_, buffer, sizeof buffer, 0)) != 0) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  std::vector<std::string> lines;
  std::istringstream stream(text);
  std::string line;
  while (std::getline(stream, line)) lines.push_back(line);
  return lines;
}

void RendererUnderTest::Hangup() {
  if (channel_ >= 0) close(channel_);
  // Resetting to -1 makes a second Hangup harmless and makes Reports return nothing.
  channel_ = -1;
}

int RendererUnderTest::WaitStatus(int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  // It polls every 20 ms. A zero timeout makes one check. The raw status needs WIFEXITED to
  // decode, and -1 on timeout keeps pid_ so the destructor still kills the renderer.
  while (pid_ > 0) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return status;
    }
    if (std::chrono::steady_clock::now() >= deadline) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return -1;
}
