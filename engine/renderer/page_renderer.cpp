#include "page_renderer.h"

#include <sys/stat.h>
#include <wkhtmltox/pdf.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <utility>

namespace {
// The discard port of this machine: nothing listens there, and the renderer's sandbox
// reaches nothing anyway.
constexpr char kNoProxy[] = "http://127.0.0.1:9";

// The path with every link and "..", resolved; empty when it does not exist.
std::string Resolved(const std::string& path) {
  std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr), &std::free);
  return real ? std::string(real.get()) : std::string();
}
}  // namespace

PageRenderer::PageRenderer(std::vector<RenderJob::Setting> settings, std::string allowedFolder)
    : settings_(std::move(settings)), allowed_folder_(std::move(allowedFolder)) {
  wkhtmltopdf_init(0);
}

wkhtmltopdf_converter* PageRenderer::MakeConverter(const std::string& outputPath) {
  wkhtmltopdf_global_settings* global = wkhtmltopdf_create_global_settings();
  bool outSet = false;
  for (const RenderJob::Setting& setting : settings_) {
    const bool isOut = setting.first == "out";
    wkhtmltopdf_set_global_setting(global, setting.first.c_str(),
                                   isOut ? outputPath.c_str() : setting.second.c_str());
    outSet = outSet || isOut;
  }
  if (!outSet) wkhtmltopdf_set_global_setting(global, "out", outputPath.c_str());
  return wkhtmltopdf_create_converter(global);
}

bool PageRenderer::IsPrintable(const std::string& page) const {
  const std::string real = Resolved(page);
  struct stat info {};
  if (real.empty() || stat(real.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  if (allowed_folder_.empty()) return true;
  const std::string folder = Resolved(allowed_folder_);
  return !folder.empty() && real.compare(0, folder.size() + 1, folder + "/") == 0;
}

bool PageRenderer::Render(const std::string& page, const std::string& outputPath, bool scripts) {
  if (!IsPrintable(page)) return false;
  // A script can send the page to an address where nothing loads (the renderer has no
  // network): the page then prints as written, without its scripts.
  return Convert(page, outputPath, scripts) || (scripts && Convert(page, outputPath, false));
}

bool PageRenderer::Convert(const std::string& page, const std::string& outputPath, bool scripts) {
  wkhtmltopdf_converter* converter = MakeConverter(outputPath);
  wkhtmltopdf_object_settings* object = wkhtmltopdf_create_object_settings();
  wkhtmltopdf_set_object_setting(object, "page", page.c_str());
  // Local files only from the book's own folder (the page file itself is always allowed).
  wkhtmltopdf_set_object_setting(object, "load.blockLocalFileAccess", "true");
  if (!allowed_folder_.empty()) {
    wkhtmltopdf_set_object_setting(object, "load.allowed.append", "");
    wkhtmltopdf_set_object_setting(object, "load.allowed[0]", allowed_folder_.c_str());
  }
  // Every remote request goes to a proxy that cannot answer, with its host name: Qt then
  // resolves none of the book's host names itself (the sandbox refuses sockets as well).
  wkhtmltopdf_set_object_setting(object, "load.proxy", kNoProxy);
  wkhtmltopdf_set_object_setting(object, "load.proxyHostNameLookup", "true");
  if (!scripts) wkhtmltopdf_set_object_setting(object, "web.enableJavascript", "false");
  // The wait after loading only serves scripts; without any it is lost time.
  if (!scripts || !HasScriptElement(page))
    wkhtmltopdf_set_object_setting(object, "load.jsdelay", "0");
  wkhtmltopdf_add_object(converter, object, nullptr);
  const bool ok = wkhtmltopdf_convert(converter) != 0;
  wkhtmltopdf_destroy_converter(converter);
  return ok;
}

namespace {
bool IsNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
}

// Matches "script" or "prefix:script" as an element name starting at text[pos].
bool ScriptNameAt(const std::string& text, size_t pos) {
  size_t name = pos;
  size_t end = pos;
  while (end < text.size() && IsNameChar(text[end])) ++end;
  if (end < text.size() && text[end] == ':') {
    name = end + 1;
    end = name;
    while (end < text.size() && IsNameChar(text[end])) ++end;
  }
  if (end - name != 6) return false;
  for (size_t i = 0; i < 6; ++i) {
    if (std::tolower(static_cast<unsigned char>(text[name + i])) != "script"[i]) return false;
  }
  return end == text.size() || !IsNameChar(text[end]);
}
}  // namespace

bool PageRenderer::HasScriptElement(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (size_t pos = text.find('<'); pos != std::string::npos; pos = text.find('<', pos + 1)) {
    if (ScriptNameAt(text, pos + 1)) return true;
  }
  return false;
}
