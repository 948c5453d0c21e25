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

// Renders pages into outputPath; the contract of HtmlToPdf::Convert (converted or
// failed). renderer is the conversion's own, set up with its progress.
using PdfRenderFunction = std::function<int(
    HtmlToPdf& renderer, const std::vector<std::string>& pages, const std::string& outputPath,
    const char* const* title, const PdfSettings* settings, const std::string& allowedFolder)>;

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

  // workFolder ends with "/". Returns a QBX_STATUS_* code.
  int Convert(const std::string& epubPath, const std::string& pdfPath,
              const std::string& workFolder, const char* const* title,
              const PdfSettings* settings, void* context, ProgressCallback progress);

  int Unzip(const std::string& epubPath, const std::string& unzipFolder);
  int BuildPageLists(const std::string& unzipFolder, OpfPackage* package);
  int FixUpContent(const std::string& unzipFolder, void* context, ProgressCallback progress);
  int RenderPdf(const char* const* title, const PdfSettings* settings,
                const std::string& tempPdfPath, void* context, ProgressCallback progress);

  const std::vector<std::string>& Pages() const { return pages_; }
  const std::vector<std::string>& Stylesheets() const { return stylesheets_; }

 private:
  // Copies the rendered PDF to pdfPath atomically (AtomicFile): converted or failed.
  int PublishPdf(const std::string& tempPdfPath, const std::string& pdfPath);

  std::vector<std::string> pages_;
  std::vector<std::string> stylesheets_;
  std::string unzip_folder_;
};
