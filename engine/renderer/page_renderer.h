// Renders single pages to PDF through wkhtmltox. This wkhtmltox is built against an
// unpatched Qt: one page per converter, initialised once per process, every call on the
// thread that initialised it.
#pragma once

#include <string>
#include <vector>

#include <engine/renderer/page_fit.h>
#include <engine/renderer/render_job.h>

class PageRenderer {
 public:
  // settings: the global settings for every page ("out" is replaced per page);
  // allowed_folder: the only folder pages may read local files from.
  PageRenderer(std::vector<RenderJob::Setting> settings, std::string allowed_folder);

  // Renders one page into output_path, with or without its scripts; false when the page
  // is not printable or wkhtmltox reports failure. A page printed smaller than the others
  // (something on it is wider than the page), or with a picture cut at a sheet's edge, is
  // printed again with that fitted to the page (PageFit), when its scripts may run.
  bool Render(const std::string& page, const std::string& output_path, bool scripts);

  // Whether the page is a regular file inside the readable folder (when there is one):
  // a damaged spine can name a folder, or a path outside the book.
  bool IsPrintable(const std::string& page) const;

  // Whether the file holds a script element (then the page keeps the wait for scripts).
  static bool HasScriptElement(const std::string& path);
  // Whether the page may run a script at all: a script element, an event-handler
  // attribute, a "javascript:" address, or a frame or object loading another document.
  // Only such a page can be held by its scripts.
  static bool MayRunScripts(const std::string& path);

 private:
  struct wkhtmltopdf_converter* MakeConverter(const std::string& output_path);
  // fit: with the script that fits to the page what is wider than it.
  bool Convert(const std::string& page, const std::string& output_path, bool scripts, bool fit);

  std::vector<RenderJob::Setting> settings_;
  std::string allowed_folder_;
  PageFit fit_;
};
