// The pipeline of one conversion: work folders, unpacking, package, page lists,
// fix-ups, rendering, copying the result and clean-up.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include <engine/pipeline/opf_package.h>
#include <engine/qbx_service.h>

class HtmlToPdf;

// Renders pages into output_path; the contract of HtmlToPdf::Convert (converted or
// failed). renderer is the conversion's own, set up with its progress.
using PdfRenderFunction = std::function<int(
    HtmlToPdf& renderer, const std::vector<std::string>& pages, const std::string& output_path,
    const char* const* title, const PdfSettings* settings, const std::string& allowed_folder)>;

// Puts render in HtmlToPdf::Convert's place for every later conversion of this process
// (an empty function restores HtmlToPdf) and returns the one it replaces. RenderPdf
// still makes its HtmlToPdf with the conversion's progress, so render may report through
// its OnProgressChanged. For tests; not reachable through the library's exports.
PdfRenderFunction SetPdfRenderFunction(PdfRenderFunction render);

// Manifest hrefs by item id; the first item of an id wins. Looked up once per spine
// entry, so a book with a large manifest costs no more than its size.
using ManifestHrefs = std::unordered_map<std::string, std::string>;
ManifestHrefs IndexManifest(const std::vector<OpfManifestItem>& manifest);

// The href of the first manifest item whose id equals the itemref's idref, else "".
std::string FindManifestHref(const ManifestHrefs& manifest, const OpfSpineItemRef& itemref);

class MakeEpubToX {
 public:
  MakeEpubToX() = default;
  virtual ~MakeEpubToX() = default;

  // work_folder ends with "/". Returns a QBX_STATUS_* code.
  int Convert(const std::string& epub_path, const std::string& pdf_path,
              const std::string& work_folder, const char* const* title, const PdfSettings* settings,
              void* context, ProgressCallback progress);

  int Unzip(const std::string& epub_path, const std::string& unzip_folder);
  int BuildPageLists(const std::string& unzip_folder, OpfPackage* package);
  // Converted, or failed when a file of the book could not be read or saved whole.
  int FixUpContent(const std::string& unzip_folder, void* context, ProgressCallback progress);
  int RenderPdf(const char* const* title, const PdfSettings* settings,
                const std::string& temp_pdf_path, void* context, ProgressCallback progress);

  const std::vector<std::string>& Pages() const { return pages_; }
  const std::vector<std::string>& Stylesheets() const { return stylesheets_; }

 private:
  // Copies the rendered PDF to pdf_path atomically (AtomicFile): converted or failed.
  int PublishPdf(const std::string& temp_pdf_path, const std::string& pdf_path);

  std::vector<std::string> pages_;
  std::vector<std::string> stylesheets_;
  std::string unzip_folder_;
};
