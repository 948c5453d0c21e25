#include <engine/pipeline/make_epub_to_x.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <unordered_set>

#include <engine/host/html_to_pdf.h>
#include <engine/pipeline/content_fixup.h>
#include <engine/pipeline/engine_util.h>
#include <engine/pipeline/expat_analysis.h>
#include <engine/pipeline/link_target_marker.h>
#include <engine/pipeline/run_folder.h>
#include <platform/atomic_file.h>
#include <platform/kv_tool.h>
#include <platform/kv_unpack.h>
#include <platform/path_util.h>

namespace {

PdfRenderFunction& RenderOverride() {
  static PdfRenderFunction render;
  return render;
}

void Report(ProgressCallback progress, void* context, int done) {
  if (progress != nullptr) progress(context, static_cast<double>(done), 100.0);
}

// A path named by the book, relative to the package folder: decoded, resolved without
// the disk, and accepted only when it stays inside the unzip folder.
bool ResolveBookPath(const std::string& unzipFolder, const std::string& packageFolder,
                     const std::string& href, std::string& path) {
  std::string relative;
  if (!NormalizeRelativePath(packageFolder + PercentDecode(href), relative)) return false;
  path = unzipFolder + relative;
  return true;
}

// The page file an href names, without its fragment. False when it names no file: an
// empty href (also what an unknown spine idref gives), a folder, or a path leaving the
// unzip folder. The renderer must never be handed a folder: it aborts on one.
bool ResolvePagePath(const std::string& unzipFolder, const std::string& packageFolder,
                     const std::string& href, std::string& path) {
  const std::string file = href.substr(0, href.find('#'));
  return !file.empty() && ResolveBookPath(unzipFolder, packageFolder, file, path) &&
         path.back() != '/';
}

}  // namespace

PdfRenderFunction SetPdfRenderFunction(PdfRenderFunction render) {
  PdfRenderFunction previous = std::move(RenderOverride());
  RenderOverride() = std::move(render);
  return previous;
}

ManifestHrefs IndexManifest(const std::vector<OpfManifestItem>& manifest) {
  ManifestHrefs hrefs;
  hrefs.reserve(manifest.size());
  for (const OpfManifestItem& item : manifest) hrefs.emplace(item.id, item.href);
  return hrefs;
}

std::string FindManifestHref(const ManifestHrefs& manifest, const OpfSpineItemRef& itemref) {
  const auto found = manifest.find(itemref.idref);
  return found == manifest.end() ? std::string() : found->second;
}

int MakeEpubToX::Convert(const std::string& epubPath, const std::string& pdfPath,
                         const std::string& workFolder, const char* const* title,
                         const PdfSettings* settings, void* context, ProgressCallback progress) {
  // "qbx_temp_dir/" would land in the current folder.
  if (workFolder.empty()) return QBX_STATUS_CONVERT_FAILED;
  auto package = std::make_unique<OpfPackage>();
  // Removed at the end, in every outcome; held meanwhile, so that a conversion sharing
  // the work folder leaves it alone.
  RunFolder run(workFolder + "qbx_temp_dir/");
  if (!run.Claim()) return QBX_STATUS_CONVERT_FAILED;
  const std::string& runFolder = run.path();

  int status = QBX_STATUS_CONVERT_FAILED;
  try {
    const std::string unzipFolder = runFolder + "unzip/";
    status = Unzip(epubPath, unzipFolder);
    if (status == QBX_STATUS_CONVERTED) {
      Report(progress, context, 5);
      status = BuildPageLists(unzipFolder, package.get());
    }
    if (status == QBX_STATUS_CONVERTED) {
      Report(progress, context, 10);
      FixUpContent(unzipFolder, context, progress);
      Report(progress, context, 20);
      const std::string tempPdf = runFolder + "temp.pdf";
      status = RenderPdf(title, settings, tempPdf, context, progress);
      if (status == QBX_STATUS_CONVERTED) {
        Report(progress, context, 90);
        status = PublishPdf(tempPdf, pdfPath);
        if (status == QBX_STATUS_CONVERTED) Report(progress, context, 100);
      }
    }
  } catch (...) {
    status = QBX_STATUS_CONVERT_FAILED;
  }
  package.reset();
  return status;
}

int MakeEpubToX::Unzip(const std::string& epubPath, const std::string& unzipFolder) {
  KVMkdir(unzipFolder.c_str());
  return KV_UnzipFileFromDir(epubPath.c_str(), unzipFolder.c_str()) == 0
             ? QBX_STATUS_CONVERTED
             : QBX_STATUS_UNPACK_FAILED;
}

int MakeEpubToX::BuildPageLists(const std::string& unzipFolder, OpfPackage* package) {
  pages_.clear();
  stylesheets_.clear();
  unzip_folder_ = unzipFolder;
  ExpatAnalysis analysis(unzipFolder, package);
  const int status = analysis.Analyse();
  if (status != QBX_STATUS_CONVERTED) return status;

  // Hrefs are resolved against the package folder, kept relative to the unzip folder so
  // that only the book's own text is decoded.
  const std::string packageFolder =
      package->base_path.compare(0, unzipFolder.size(), unzipFolder) == 0
          ? package->base_path.substr(unzipFolder.size())
          : std::string();
  const ManifestHrefs hrefs = IndexManifest(package->manifest);
  // Each file is printed once, however often the spine names it (a fragment names a
  // position inside a page; a damaged book may repeat one page any number of times).
  std::unordered_set<std::string> listed;
  std::string path;
  for (const OpfSpineItemRef& itemref : package->spine) {
    if (!ResolvePagePath(unzipFolder, packageFolder, FindManifestHref(hrefs, itemref), path))
      continue;
    if (listed.insert(path).second) pages_.push_back(path);
  }
  // Each cover that differs from the page first at its turn goes before it, once:
  // collected first and put in front together, so many cover references cost no more
  // than their number.
  std::vector<std::string> covers;
  std::unordered_set<std::string> covered;
  for (const OpfGuideReference& reference : package->guide) {
    if (reference.type != "cover" || pages_.empty()) continue;
    if (!ResolvePagePath(unzipFolder, packageFolder, reference.href, path)) continue;
    const std::string& first = covers.empty() ? pages_.front() : covers.back();
    if (path != first && covered.insert(path).second) covers.push_back(path);
  }
  pages_.insert(pages_.begin(), covers.rbegin(), covers.rend());
  for (const OpfManifestItem& item : package->manifest) {
    if (item.media_type != "text/css") continue;
    if (ResolveBookPath(unzipFolder, packageFolder, item.href, path)) stylesheets_.push_back(path);
  }
  return QBX_STATUS_CONVERTED;
}

int MakeEpubToX::FixUpContent(const std::string& unzipFolder, void* context,
                              ProgressCallback progress) {
  StripFontFamilyInStylesheets(stylesheets_);
  RewriteXhtmlPages(pages_, context, progress);
  LinkTargetMarker::MarkPages(pages_);
  ConvertImagesToPng(unzipFolder);
  return QBX_STATUS_CONVERTED;
}

int MakeEpubToX::RenderPdf(const char* const* title, const PdfSettings* settings,
                           const std::string& tempPdfPath, void* context,
                           ProgressCallback progress) {
  if (pages_.empty()) return QBX_STATUS_CONVERT_FAILED;  // nothing to print
  HtmlToPdf renderer(progress, context, 20, 90);
  const PdfRenderFunction render = RenderOverride();
  const int result = render
                         ? render(renderer, pages_, tempPdfPath, title, settings, unzip_folder_)
                         : renderer.Convert(pages_, tempPdfPath, title, settings, unzip_folder_);
  return result == QBX_STATUS_CONVERTED ? QBX_STATUS_CONVERTED : QBX_STATUS_CONVERT_FAILED;
}

int MakeEpubToX::PublishPdf(const std::string& tempPdfPath, const std::string& pdfPath) {
  // An earlier PDF at pdfPath survives every failure: it is replaced only by rename.
  // Temporary files that a killed conversion left in the folder go first.
  AtomicFile::RemoveLeftovers(PathUtil::FolderOf(pdfPath));
  FILE* rendered = KVfopen(tempPdfPath.c_str(), "rb");
  if (rendered == nullptr) return QBX_STATUS_CONVERT_FAILED;
  const bool published =
      AtomicFile::Write(pdfPath, [rendered](FILE* out) { return CopyStream(rendered, out); });
  std::fclose(rendered);
  return published ? QBX_STATUS_CONVERTED : QBX_STATUS_CONVERT_FAILED;
}
