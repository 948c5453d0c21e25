#include <engine/renderer/page_renderer.h>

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

PageRenderer::PageRenderer(std::vector<RenderJob::Setting> settings, std::string allowed_folder)
    : settings_(std::move(settings)), allowed_folder_(std::move(allowed_folder)), fit_(settings_) {
  wkhtmltopdf_init(0);
}

wkhtmltopdf_converter* PageRenderer::MakeConverter(const std::string& output_path) {
  wkhtmltopdf_global_settings* global = wkhtmltopdf_create_global_settings();
  bool out_set = false;
  for (const RenderJob::Setting& setting : settings_) {
    const bool is_out = setting.first == "out";
    wkhtmltopdf_set_global_setting(global, setting.first.c_str(),
                                   is_out ? output_path.c_str() : setting.second.c_str());
    out_set = out_set || is_out;
  }
  if (!out_set) wkhtmltopdf_set_global_setting(global, "out", output_path.c_str());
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

bool PageRenderer::Render(const std::string& page, const std::string& output_path, bool scripts) {
  if (!IsPrintable(page)) return false;
  // A script can send the page to an address where nothing loads (the renderer has no
  // network): the page then prints as written, without its scripts.
  if (!Convert(page, output_path, scripts, false)) {
    if (!scripts || !Convert(page, output_path, false, false)) return false;
    scripts = false;
  }
  // Fitting takes a layout more, so only a page that needs it is printed again: most
  // pages never do, and the style sheet alone mends long preformatted lines and words.
  // Over the first print, which is made again should the fitted one fail.
  if (scripts && fit_.Needed(output_path))
    return Convert(page, output_path, true, true) || Convert(page, output_path, true, false);
  return true;
}

bool PageRenderer::Convert(const std::string& page, const std::string& output_path, bool scripts,
                           bool fit) {
  wkhtmltopdf_converter* converter = MakeConverter(output_path);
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
  // Text keeps one size in every page file (PageFit).
  wkhtmltopdf_set_object_setting(object, "web.userStyleSheet", PageFit::StyleSheetUrl().c_str());
  if (fit) {
    wkhtmltopdf_set_object_setting(object, "load.runScript.append", "");
    wkhtmltopdf_set_object_setting(object, "load.runScript[0]", fit_.Script().c_str());
  }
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

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The local name, in lower case, of an element whose start tag begins at text[pos] (just
// after its "<"), "script" for "prefix:script"; *end is set just after the name. Empty
// for anything else ("</p>", "<!--").
std::string ElementNameAt(const std::string& text, size_t pos, size_t* end) {
  size_t name = pos;
  size_t after = pos;
  while (after < text.size() && IsNameChar(text[after])) ++after;
  if (after < text.size() && text[after] == ':') {
    name = after + 1;
    after = name;
    while (after < text.size() && IsNameChar(text[after])) ++after;
  }
  *end = after;
  return Lower(text.substr(name, after - name));
}

// Whether the start tag running from text[pos] to its ">" has an event-handler attribute
// ("onload", "onclick" ...); quoted values are skipped.
bool HasEventHandlerAt(const std::string& text, size_t pos) {
  char quote = 0;
  for (size_t i = pos; i < text.size(); ++i) {
    const char c = text[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>' || c == '<') {
      return false;
    } else if (IsBlank(text[i - 1]) && i + 2 < text.size() &&
               std::tolower(static_cast<unsigned char>(c)) == 'o' &&
               std::tolower(static_cast<unsigned char>(text[i + 1])) == 'n' &&
               IsNameChar(text[i + 2])) {
      return true;
    }
  }
  return false;
}
}  // namespace

bool PageRenderer::HasScriptElement(const std::string& path) {
  const std::string text = ReadWhole(path);
  size_t end = 0;
  for (size_t pos = text.find('<'); pos != std::string::npos; pos = text.find('<', pos + 1)) {
    if (ElementNameAt(text, pos + 1, &end) == "script") return true;
  }
  return false;
}

bool PageRenderer::MayRunScripts(const std::string& path) {
  const std::string text = ReadWhole(path);
  if (Lower(text).find("javascript:") != std::string::npos) return true;
  size_t end = 0;
  for (size_t pos = text.find('<'); pos != std::string::npos; pos = text.find('<', pos + 1)) {
    const std::string name = ElementNameAt(text, pos + 1, &end);
    if (name.empty()) continue;
    // A frame or an object loads another document, which may have scripts of its own.
    for (const char* scripted : {"script", "iframe", "frame", "object", "embed"}) {
      if (name == scripted) return true;
    }
    if (HasEventHandlerAt(text, end)) return true;
  }
  return false;
}
