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
bool ResolveBookPath(const std::string& unzip_folder, const std::string& package_folder,
                     const std::string& href, std::string& path) {
  std::string relative;
  if (!NormalizeRelativePath(package_folder + PercentDecode(href), relative)) return false;
  path = unzip_folder + relative;
  return true;
}

// The page file an href names, without its fragment. False when it names no file: an
// empty href (also what an unknown spine idref gives), a folder, or a path leaving the
// unzip folder. The renderer must never be handed a folder: it aborts on one.
bool ResolvePagePath(const std::string& unzip_folder, const std::string& package_folder,
                     const std::string& href, std::string& path) {
  const std::string file = href.substr(0, href.find('#'));
  return !file.empty() && ResolveBookPath(unzip_folder, package_folder, file, path) &&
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

int MakeEpubToX::Convert(const std::string& epub_path, const std::string& pdf_path,
                         const std::string& work_folder, const char* const* title,
                         const PdfSettings* settings, void* context, ProgressCallback progress) {
  // "qbx_temp_dir/" would land in the current folder.
  if (work_folder.empty()) return QBX_STATUS_CONVERT_FAILED;
  auto package = std::make_unique<OpfPackage>();
  // Removed at the end, in every outcome; held meanwhile, so that a conversion sharing
  // the work folder leaves it alone.
  RunFolder run(work_folder + "qbx_temp_dir/");
  if (!run.Claim()) return QBX_STATUS_CONVERT_FAILED;
  const std::string& run_folder = run.path();

  int status = QBX_STATUS_CONVERT_FAILED;
  try {
    const std::string unzip_folder = run_folder + "unzip/";
    status = Unzip(epub_path, unzip_folder);
    if (status == QBX_STATUS_CONVERTED) {
      Report(progress, context, 5);
      status = BuildPageLists(unzip_folder, package.get());
    }
    if (status == QBX_STATUS_CONVERTED) {
      Report(progress, context, 10);
      status = FixUpContent(unzip_folder, context, progress);
    }
    if (status == QBX_STATUS_CONVERTED) {
      Report(progress, context, 20);
      const std::string temp_pdf = run_folder + "temp.pdf";
      status = RenderPdf(title, settings, temp_pdf, context, progress);
      if (status == QBX_STATUS_CONVERTED) {
        Report(progress, context, 90);
        status = PublishPdf(temp_pdf, pdf_path);
        if (status == QBX_STATUS_CONVERTED) Report(progress, context, 100);
      }
    }
  } catch (...) {
    status = QBX_STATUS_CONVERT_FAILED;
  }
  package.reset();
  return status;
}

int MakeEpubToX::Unzip(const std::string& epub_path, const std::string& unzip_folder) {
  KVMkdir(unzip_folder.c_str());
  return KV_UnzipFileFromDir(epub_path.c_str(), unzip_folder.c_str()) == 0
             ? QBX_STATUS_CONVERTED
             : QBX_STATUS_UNPACK_FAILED;
}

int MakeEpubToX::BuildPageLists(const std::string& unzip_folder, OpfPackage* package) {
  pages_.clear();
  stylesheets_.clear();
  unzip_folder_ = unzip_folder;
  ExpatAnalysis analysis(unzip_folder, package);
  const int status = analysis.Analyse();
  if (status != QBX_STATUS_CONVERTED) return status;

  // Hrefs are resolved against the package folder, kept relative to the unzip folder so
  // that only the book's own text is decoded.
  const std::string package_folder =
      package->base_path.compare(0, unzip_folder.size(), unzip_folder) == 0
          ? package->base_path.substr(unzip_folder.size())
          : std::string();
  const ManifestHrefs hrefs = IndexManifest(package->manifest);
  // Each file is printed once, however often the spine names it (a fragment names a
  // position inside a page; a damaged book may repeat one page any number of times).
  std::unordered_set<std::string> listed;
  std::string path;
  for (const OpfSpineItemRef& itemref : package->spine) {
    if (!ResolvePagePath(unzip_folder, package_folder, FindManifestHref(hrefs, itemref), path))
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
    if (!ResolvePagePath(unzip_folder, package_folder, reference.href, path)) continue;
    const std::string& first = covers.empty() ? pages_.front() : covers.back();
    if (path != first && covered.insert(path).second) covers.push_back(path);
  }
  pages_.insert(pages_.begin(), covers.rbegin(), covers.rend());
  for (const OpfManifestItem& item : package->manifest) {
    if (item.media_type != "text/css") continue;
    if (ResolveBookPath(unzip_folder, package_folder, item.href, path))
      stylesheets_.push_back(path);
  }
  return QBX_STATUS_CONVERTED;
}

int MakeEpubToX::FixUpContent(const std::string& unzip_folder, void* context,
                              ProgressCallback progress) {
  // A file that could not be read or saved (an I/O error, a full disk) fails the book: it
  // would print unchanged, or cut short, as if the book were whole.
  const bool fixed = StripFontFamilyInStylesheets(stylesheets_) == kFixupDone &&
                     RewriteXhtmlPages(pages_, context, progress) == kFixupDone &&
                     LinkTargetMarker::MarkPages(pages_) &&
                     ConvertImagesToPng(unzip_folder) == kFixupDone;
  return fixed ? QBX_STATUS_CONVERTED : QBX_STATUS_CONVERT_FAILED;
}

int MakeEpubToX::RenderPdf(const char* const* title, const PdfSettings* settings,
                           const std::string& temp_pdf_path, void* context,
                           ProgressCallback progress) {
  if (pages_.empty()) return QBX_STATUS_CONVERT_FAILED;  // nothing to print
  HtmlToPdf renderer(progress, context, 20, 90);
  const PdfRenderFunction render = RenderOverride();
  const int result = render
                         ? render(renderer, pages_, temp_pdf_path, title, settings, unzip_folder_)
                         : renderer.Convert(pages_, temp_pdf_path, title, settings, unzip_folder_);
  return result == QBX_STATUS_CONVERTED ? QBX_STATUS_CONVERTED : QBX_STATUS_CONVERT_FAILED;
}

int MakeEpubToX::PublishPdf(const std::string& temp_pdf_path, const std::string& pdf_path) {
  // An earlier PDF at pdf_path survives every failure: it is replaced only by rename.
  // Temporary files that a killed conversion left in the folder go first.
  AtomicFile::RemoveLeftovers(PathUtil::FolderOf(pdf_path));
  FILE* rendered = KVfopen(temp_pdf_path.c_str(), "rb");
  if (rendered == nullptr) return QBX_STATUS_CONVERT_FAILED;
  const bool published =
      AtomicFile::Write(pdf_path, [rendered](FILE* out) { return CopyStream(rendered, out); });
  std::fclose(rendered);
  return published ? QBX_STATUS_CONVERTED : QBX_STATUS_CONVERT_FAILED;
}
