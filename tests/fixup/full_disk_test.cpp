// The fix-ups on a full disk: a file they cannot save whole stays as it was and fails the
// book, which then renders nothing and leaves an earlier PDF alone.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <engine/host/html_to_pdf.h>
#include <engine/pipeline/content_fixup.h>
#include <engine/pipeline/link_target_marker.h>
#include <engine/pipeline/make_epub_to_x.h>

#include "epub_builder.h"
#include "small_tmpfs.h"
#include "temp_folder.h"
#include "test_files.h"
#include "test_images.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kTmpfsBytes = 512 << 10;

std::string Page(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>t</title></head><body>" +
         body + "</body></html>\n";
}

const char kMalformedPage[] =
    "<html xmlns=\"http://www.w3.org/1999/xhtml\"><body><p>Salt & pepper<p>open</body>";

struct File {
  std::string name;
  std::string bytes;
};

std::set<std::string> NamesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

int DoneOrFailed(bool done) { return done ? kFixupDone : kFixupFailed; }

std::vector<double> g_reports;
void Record(void*, double done, double) { g_reports.push_back(done); }

}  // namespace

// Every fix-up that writes, on a disk with no room left: it reports the failure, the files
// keep every byte they held and no temporary file stays. With room again the same call
// changes the files, so it was the full disk that stopped it.
TEST(FixupsOnAFullDisk, FailAndLeaveEveryFileAsItWas) {
  SmallTmpfs tmpfs(kTmpfsBytes);
  const std::string why = tmpfs.Mount();
  if (!why.empty()) GTEST_SKIP() << "no small tmpfs: " << why;
  const std::string rtl = Page("<p dir=\"rtl\">\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D world</p>");
  const struct {
    const char* what;
    std::vector<File> files;
    std::function<int(const std::string& folder)> fix;
  } cases[] = {
      {"a stylesheet",
       {{"style.css", "p { font-family: serif; color: red }"}},
       [](const std::string& folder) {
         return StripFontFamilyInStylesheets({folder + "style.css"});
       }},
      {"a page",
       {{"page.xhtml", Page("<img src=\"a.png\" style=\"x\"/>")}},
       [](const std::string& folder) {
         return RewriteXhtmlPages({folder + "page.xhtml"}, nullptr, &Record);
       }},
      {"a page that is not well-formed",
       {{"page.xhtml", kMalformedPage}},
       [](const std::string& folder) {
         return RewriteXhtmlPages({folder + "page.xhtml"}, nullptr, &Record);
       }},
      {"a page with right-to-left words",
       {{"page.xhtml", rtl}},
       [](const std::string& folder) { return RewriteXhtmlFile(folder + "page.xhtml"); }},
      {"link-target marks",
       {{"contents.xhtml", Page("<p><a href=\"page.xhtml#t\">Link</a></p>")},
        {"page.xhtml", Page("<h1 id=\"t\">Title</h1>")}},
       [](const std::string& folder) {
         return DoneOrFailed(
             LinkTargetMarker::MarkPages({folder + "contents.xhtml", folder + "page.xhtml"}));
       }},
      {"a JPEG image",
       {{"images/photo.jpg", EncodeJpeg(JpegKind::kBaseline, 40, 30, {200, 60, 30})}},
       [](const std::string& folder) { return ConvertImagesToPng(folder); }},
      {"a GIF image",
       {{"images/plain.gif", EncodeGif(40, 30, {200, 60, 30}, false)}},
       [](const std::string& folder) { return ConvertImagesToPng(folder); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = tmpfs / "book/";
    for (const File& file : c.files) WriteFile(folder + file.name, file.bytes);
    const std::set<std::string> names = NamesIn(folder);
    g_reports.clear();
    ASSERT_TRUE(tmpfs.Fill());

    EXPECT_EQ(c.fix(folder), kFixupFailed);
    for (const File& file : c.files) EXPECT_EQ(ReadFile(folder + file.name), file.bytes);
    EXPECT_EQ(NamesIn(folder), names) << "no temporary file left behind";
    EXPECT_TRUE(g_reports.empty()) << "a page that failed counts as not rewritten";

    tmpfs.Unfill();
    EXPECT_EQ(c.fix(folder), kFixupDone);
    bool changed = false;
    for (const File& file : c.files)
      changed = changed || ReadFile(folder + file.name) != file.bytes;
    EXPECT_TRUE(changed);
    fs::remove_all(folder);
  }
}

namespace {

// A book of the given files in the package's folder: pages in the spine in the order
// given, stylesheets and images in the manifest.
EpubBuilder BookOf(const std::vector<File>& files) {
  EpubBuilder book;
  book.AddContainer();
  std::string manifest, spine;
  for (size_t i = 0; i < files.size(); ++i) {
    const std::string& name = files[i].name;
    const std::string id = "item" + std::to_string(i);
    const std::string extension = name.substr(name.rfind('.'));
    const char* type = extension == ".xhtml" ? "application/xhtml+xml"
                       : extension == ".css" ? "text/css"
                                             : "image/jpeg";
    manifest += "<item id=\"" + id + "\" href=\"" + name + "\" media-type=\"" + type + "\"/>";
    if (extension == ".xhtml") spine += "<itemref idref=\"" + id + "\"/>";
    book.Add("OEBPS/" + name, files[i].bytes);
  }
  book.Add("OEBPS/content.opf",
           "<?xml version=\"1.0\"?><package xmlns=\"http://www.idpf.org/2007/opf\" "
           "version=\"2.0\"><manifest>" +
               manifest + "</manifest><spine>" + spine + "</spine></package>");
  return book;
}

// What one conversion saw: its progress, and whether the disk was filled when it should.
struct Conversion {
  // Fills tmpfs right after the fill_after-th report; 0: never.
  Conversion(SmallTmpfs* tmpfs, size_t fill_after) : tmpfs(tmpfs), fill_after(fill_after) {}

  static void OnProgress(void* context, double done, double) {
    auto* conversion = static_cast<Conversion*>(context);
    conversion->reports.push_back(done);
    if (conversion->reports.size() == conversion->fill_after)
      conversion->filled = conversion->tmpfs->Fill();
  }

  SmallTmpfs* tmpfs;
  size_t fill_after;
  std::vector<double> reports;
  bool filled = false;
};

}  // namespace

// The work folder's disk fills up while a book's files are fixed up (another program
// takes the room): the book fails with nothing rendered, and an earlier PDF at the output
// path keeps every byte. The same book converts once there is room.
TEST(FixupsOnAFullDisk, FailTheBookBeforeAnythingIsRendered) {
  SmallTmpfs tmpfs(kTmpfsBytes);
  const std::string why = tmpfs.Mount();
  if (!why.empty()) GTEST_SKIP() << "no small tmpfs: " << why;
  TempFolder out;
  const std::string pdf = out / "book.pdf";
  const std::string earlier = "%PDF-1.4 an earlier conversion\n%%EOF\n";
  const File first{"first.xhtml", Page("<p>First</p>")};
  const File second{"second.xhtml", Page("<p>Second</p>")};
  // The disk fills after the report that the page lists are built (before the first
  // fix-up), or after the last page's report (before the link marks and the images).
  const struct {
    const char* what;
    std::vector<File> files;
    std::vector<double> reports;
  } cases[] = {
      {"a stylesheet", {{"style.css", "p { font-family: serif }"}, first, second}, {5, 10}},
      {"a page", {first, second}, {5, 10}},
      {"a page that is not well-formed", {{"first.xhtml", kMalformedPage}, second}, {5, 10}},
      {"link-target marks",
       {{"first.xhtml", Page("<p><a href=\"second.xhtml#t\">Link</a></p>")},
        {"second.xhtml", Page("<h1 id=\"t\">Title</h1>")}},
       {5, 10, 10, 15}},
      {"an image",
       {first, second, {"photo.jpg", EncodeJpeg(JpegKind::kBaseline, 40, 30, {200, 60, 30})}},
       {5, 10, 10, 15}},
  };
  int renders = 0;
  struct Restore {
    ~Restore() { SetPdfRenderFunction(std::move(previous)); }
    PdfRenderFunction previous;
  } restore;
  restore.previous = SetPdfRenderFunction(
      [&renders](HtmlToPdf&, const std::vector<std::string>&, const std::string& output_path,
                 const char* const*, const PdfSettings*, const std::string&) {
        ++renders;
        // Reports success whatever became of the file, so only the fix-ups can fail.
        if (FILE* file = std::fopen(output_path.c_str(), "wb")) {
          std::fputs("%PDF-rendered", file);
          std::fclose(file);
        }
        return 0;
      });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string epub = out / "book.epub";
    ASSERT_TRUE(BookOf(c.files).Write(epub));
    const std::string work = tmpfs / "work/";
    fs::create_directories(work);
    WriteFile(pdf, earlier);
    renders = 0;

    Conversion full(&tmpfs, c.reports.size());
    EXPECT_EQ(
        MakeEpubToX().Convert(epub, pdf, work, nullptr, nullptr, &full, &Conversion::OnProgress),
        QBX_STATUS_CONVERT_FAILED);
    EXPECT_TRUE(full.filled);
    EXPECT_EQ(full.reports, c.reports);
    EXPECT_EQ(renders, 0);
    EXPECT_EQ(ReadFile(pdf), earlier);
    EXPECT_EQ(NamesIn(out.path()), (std::set<std::string>{"book.epub", "book.pdf"}));
    EXPECT_TRUE(NamesIn(work + "qbx_temp_dir").empty());

    tmpfs.Unfill();
    Conversion roomy(&tmpfs, 0);
    EXPECT_EQ(
        MakeEpubToX().Convert(epub, pdf, work, nullptr, nullptr, &roomy, &Conversion::OnProgress),
        QBX_STATUS_CONVERTED);
    EXPECT_EQ(renders, 1);
    EXPECT_EQ(ReadFile(pdf), "%PDF-rendered");
  }
}
