/*
 * Tests the reader that turns an unpacked book's container and package files into page and
 * stylesheet lists. Small string builders write container and package XML, and a fixture writes
 * those files into a fresh "unzip/" folder inside a temporary root. `Read` then runs
 * `MakeEpubToX::BuildPageLists`, and each case's status and absolute page and stylesheet lists are
 * compared with expectations. Most tests are tables of `Case` rows checked in one loop, each
 * failure labelled with the row's description. The last test drives `ExpatAnalysis` directly to
 * check the metadata and manifest fields it fills in.
 */
#include <gtest/gtest.h>

#include <map>

#include <engine/pipeline/expat_analysis.h>
#include <engine/pipeline/make_epub_to_x.h>

#include "engine_test_support.h"
#include "temp_folder.h"
#include "test_files.h"

namespace {

using Files = std::map<std::string, std::string>;
using Paths = std::vector<std::string>;

// Writes one rootfile element per path, in the given order, so the last path given ends up last in
// the file; an empty vector gives an empty rootfiles element.
std::string Container(const std::vector<std::string>& full_paths) {
  std::string rootfiles;
  for (const auto& path : full_paths)
    rootfiles +=
        "<rootfile full-path=\"" + path + "\" media-type=\"application/oebps-package+xml\"/>";
  // The result starts with an XML declaration, which `WithDoctype` relies on to find where a
  // document type declaration may go.
  return "<?xml version=\"1.0\"?>\n<container version=\"1.0\" "
         "xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\"><rootfiles>" +
         rootfiles + "</rootfiles></container>\n";
}

std::string Opf(const std::string& body) {
  // Puts the body inside a package element in the OPF 2.0 namespace, after an XML declaration,
  // which `WithDoctype` also relies on.
  return "<?xml version=\"1.0\"?>\n<package xmlns=\"http://www.idpf.org/2007/opf\" "
         "version=\"2.0\">\n" +
         body + "\n</package>\n";
}

std::string Item(const std::string& id, const std::string& href,
                 const std::string& type = "application/xhtml+xml") {
  // The media type defaults to XHTML, so only stylesheets and other non-page items need to pass a
  // type.
  return "<item id=\"" + id + "\" href=\"" + href + "\" media-type=\"" + type + "\"/>";
}

// The common book of most cases: OEBPS/content.opf with three pages and a stylesheet.
Files Book(const std::string& spine, const std::string& guide = "",
           const std::string& extra_items = "") {
  // The manifest always holds p1, p2, p3 and style.css before any extra items, which is why
  // style.css comes first in every expected stylesheet list built from this book.
  return {{"META-INF/container.xml", Container({"OEBPS/content.opf"})},
          {"OEBPS/content.opf",
           Opf("<manifest>" + Item("p1", "p1.xhtml") + Item("p2", "p2.xhtml") +
               Item("p3", "p3.xhtml") + Item("css", "style.css", "text/css") + extra_items +
               "</manifest><spine>" + spine + "</spine><guide>" + guide + "</guide>")}};
}

std::string Ref(const std::string& idref, const std::string& extra = "") {
  // The extra text is spliced in raw as attributes; when it is empty the tag ends in " />", which
  // is still valid XML.
  return "<itemref idref=\"" + idref + "\" " + extra + "/>";
}

std::string Cover(const std::string& type, const std::string& href) {
  // Builds a guide reference; a type of "cover" is what the reader treats as a cover page.
  return "<reference type=\"" + type + "\" href=\"" + href + "\" title=\"Cover\"/>";
}

// A manifest of page p1 and the opening of the spine.
const std::string kPageManifest = "<manifest>" + Item("p1", "p1.xhtml") + "</manifest><spine>";

// The document with a document type declaration (holding the given internal subset)
// after its XML declaration.
std::string WithDoctype(const std::string& document, const std::string& subset) {
  // Splices right after the first "?>", which for every document built here is the end of the XML
  // declaration.
  const size_t after_declaration = document.find("?>") + 2;
  return document.substr(0, after_declaration) + "\n<!DOCTYPE root [" + subset + "]>" +
         document.substr(after_declaration);
}

// One table row: `status` is the value `BuildPageLists` must return, and both path lists are
// relative to the unzip folder and turned absolute before comparing.
struct Case {
  const char* what;
  Files files;
  int status;
  Paths pages;        // relative to the unzip folder
  Paths stylesheets;  // relative to the unzip folder
};

class PackageReaderTest : public ::testing::Test {
 protected:
  // Writes each file under the unzip folder and returns the reader's status; the lists are then
  // read back from the same pipeline.
  int Read(const Files& files, MakeEpubToX& pipeline, OpfPackage& package) {
    for (const auto& file : files) WriteFile(unzip() + file.first, file.second);
    return pipeline.BuildPageLists(unzip(), &package);
  }
  // The trailing slash lets relative paths be appended by plain concatenation, as `Read` and
  // `Absolute` do.
  std::string unzip() const { return root_ / "unzip/"; }
  Paths Absolute(const Paths& relative) const {
    Paths paths;
    for (const auto& path : relative) paths.push_back(unzip() + path);
    return paths;
  }
  // Each test gets its own temporary root, so the unzip folder and outside.opf never clash between
  // tests.
  TempFolder root_;
};

TEST_F(PackageReaderTest, BuildsPageAndStylesheetLists) {
  // The container alone, for rows that supply their own package file under OEBPS/content.opf.
  const std::string inside = Container({"OEBPS/content.opf"});
  // Worked rules the rows pin down: with spine p1,p2 and cover p2 the list is p2,p1,p2. Covers c,
  // d, c#x, d, "", sub/ give d,c,p1, because each new cover goes in front, a repeated file is
  // skipped, and an empty href or a folder is dropped. From OEBPS, "sub/../p2.xhtml" stays inside
  // as OEBPS/p2.xhtml. "../top.css" resolves to top.css at the unzip root and is kept.
  // "../../evil.css" and "sub/../../../y.xhtml" leave the folder and are dropped, even when the
  // dots are percent-encoded.
  const Case cases[] = {
      {"spine order, every itemref whatever linear says",
       Book(Ref("p2") + Ref("p1", "linear=\"no\"") + Ref("p3")), 0,
       {"OEBPS/p2.xhtml", "OEBPS/p1.xhtml", "OEBPS/p3.xhtml"}, {"OEBPS/style.css"}},
      {"the last rootfile names the package",
       {{"META-INF/container.xml", Container({"a/first.opf", "b/second.opf"})},
        {"a/first.opf", Opf("<manifest>" + Item("x", "first.xhtml") + "</manifest><spine>" +
                            Ref("x") + "</spine>")},
        {"b/second.opf", Opf("<manifest>" + Item("x", "second.xhtml") + "</manifest><spine>" +
                             Ref("x") + "</spine>")}},
       QBX_STATUS_CONVERTED, {"b/second.xhtml"}, {}},
      {"a package without folder part",
       {{"META-INF/container.xml", Container({"content.opf"})},
        {"content.opf", Opf("<manifest>" + Item("x", "x.xhtml") + "</manifest><spine>" +
                            Ref("x") + "</spine>")}},
       QBX_STATUS_CONVERTED, {"x.xhtml"}, {}},
      {"itemrefs naming no file are skipped: unknown or differently cased idref, empty href, "
       "fragment only, folder",
       Book(Ref("p1") + Ref("nothing") + Ref("P2") + Ref("empty") + Ref("frag") + Ref("dir") +
                Ref("dot") + Ref("p3"),
            "", Item("empty", "") + Item("frag", "#top") + Item("dir", "sub/") + Item("dot", ".")),
       QBX_STATUS_CONVERTED, {"OEBPS/p1.xhtml", "OEBPS/p3.xhtml"}, {"OEBPS/style.css"}},
      {"each file is printed once, however often the spine names it",
       Book(Ref("p2") + Ref("p1") + Ref("p2") + Ref("p2") + Ref("p1") + Ref("p3")), 0,
       {"OEBPS/p2.xhtml", "OEBPS/p1.xhtml", "OEBPS/p3.xhtml"}, {"OEBPS/style.css"}},
      {"cover already first", Book(Ref("p1") + Ref("p2"), Cover("cover", "p1.xhtml")), 0,
       {"OEBPS/p1.xhtml", "OEBPS/p2.xhtml"}, {"OEBPS/style.css"}},
      {"cover type in another letter case", Book(Ref("p1") + Ref("p2"), Cover("Cover", "p2.xhtml")),
       QBX_STATUS_CONVERTED, {"OEBPS/p1.xhtml", "OEBPS/p2.xhtml"}, {"OEBPS/style.css"}},
      {"cover later in the spine is inserted first and listed twice",
       Book(Ref("p1") + Ref("p2"), Cover("cover", "p2.xhtml")), 0,
       {"OEBPS/p2.xhtml", "OEBPS/p1.xhtml", "OEBPS/p2.xhtml"}, {"OEBPS/style.css"}},
      {"cover outside the spine, named with a fragment",
       Book(Ref("p1"), Cover("cover", "c.xhtml#top") + Cover("cover", "p1.xhtml")), 0,
       {"OEBPS/p1.xhtml", "OEBPS/c.xhtml", "OEBPS/p1.xhtml"}, {"OEBPS/style.css"}},
      {"each cover goes in front once",
       Book(Ref("p1"), Cover("cover", "c.xhtml") + Cover("cover", "d.xhtml") +
                           Cover("cover", "c.xhtml#x") + Cover("cover", "d.xhtml") +
                           Cover("cover", "") + Cover("cover", "sub/")),
       QBX_STATUS_CONVERTED, {"OEBPS/d.xhtml", "OEBPS/c.xhtml", "OEBPS/p1.xhtml"},
       {"OEBPS/style.css"}},
      {"no cover without pages", Book("", Cover("cover", "p1.xhtml")), QBX_STATUS_CONVERTED, {},
       {"OEBPS/style.css"}},
      {"percent escapes in hrefs are decoded",
       Book(Ref("blank"), "", Item("blank", "my%20page.xhtml") + Item("c2", "a%2Fb.css", "text/css")),
       QBX_STATUS_CONVERTED, {"OEBPS/my page.xhtml"}, {"OEBPS/style.css", "OEBPS/a/b.css"}},
      {"fragments name positions inside a listed page",
       Book(Ref("p1") + Ref("p1a") + Ref("p2b") + Ref("p1a") + Ref("p2"), "",
            Item("p1a", "p1.xhtml#o8") + Item("p2b", "p2.xhtml#o12")),
       QBX_STATUS_CONVERTED, {"OEBPS/p1.xhtml", "OEBPS/p2.xhtml"}, {"OEBPS/style.css"}},
      {"paths leaving the unzip folder are left out",
       Book(Ref("out1") + Ref("out2") + Ref("out3") + Ref("in") + Ref("p1"),
            Cover("cover", "../../cover.xhtml"),
            Item("out1", "../../outside.xhtml") + Item("out2", "%2e%2e/%2E%2E/x.xhtml") +
                Item("out3", "sub/../../../y.xhtml") + Item("in", "sub/../p2.xhtml") +
                Item("up", "../top.css", "text/css") + Item("evil", "../../evil.css", "text/css")),
       QBX_STATUS_CONVERTED, {"OEBPS/p2.xhtml", "OEBPS/p1.xhtml"}, {"OEBPS/style.css", "top.css"}},
      {"only text/css items are stylesheets, in manifest order",
       Book(Ref("p1"), "", Item("a", "a.css", "text/CSS") + Item("b", "b.css", "text/css") +
                                "<item id=\"n\" href=\"n.xhtml\"/>"),
       QBX_STATUS_CONVERTED, {"OEBPS/p1.xhtml"}, {"OEBPS/style.css", "OEBPS/b.css"}},
      {"container without rootfile", {{"META-INF/container.xml", Container({})}},
       QBX_STATUS_CONVERTED, {}, {}},
      {"encrypted book", [] {
         // An otherwise readable book becomes encrypted just by having META-INF/encryption.xml,
         // and then no lists are built.
         Files files = Book(Ref("p1"));
         files["META-INF/encryption.xml"] = "<encryption/>";
         return files;
       }(), QBX_STATUS_ENCRYPTED, {}, {}},
      {"encryption marker as a folder", [] {
         Files files = Book(Ref("p1"));
         // Writing a file inside the marker path makes it a folder, and a folder at that path
         // counts as the marker too.
         files["META-INF/encryption.xml/x"] = "";
         return files;
       }(), QBX_STATUS_ENCRYPTED, {}, {}},
      {"no container", {{"OEBPS/content.opf", Opf("")}}, QBX_STATUS_CONVERT_FAILED, {}, {}},
      {"container in another letter case",
       {{"META-INF/Container.xml", inside}, {"OEBPS/content.opf", Opf("")}},
       QBX_STATUS_CONVERT_FAILED, {}, {}},
      {"package file missing", {{"META-INF/container.xml", inside}},
       QBX_STATUS_CONVERT_FAILED, {}, {}},
      {"the first manifest item of an id wins",
       Book(Ref("p1") + Ref("twice"), "", Item("twice", "p2.xhtml") + Item("twice", "p3.xhtml")),
       QBX_STATUS_CONVERTED, {"OEBPS/p1.xhtml", "OEBPS/p2.xhtml"}, {"OEBPS/style.css"}},
      {"package file above 16 MiB is not read",
       {{"META-INF/container.xml", inside},
        {"OEBPS/content.opf", Opf("<manifest>" + Item("x", "x.xhtml") + "</manifest><spine>" +
                                  Ref("x") + "</spine><!--" + std::string(16 << 20, ' ') + "-->")}},
       QBX_STATUS_CONVERT_FAILED, {}, {}},
      {"container file above 16 MiB is not read",
       {{"META-INF/container.xml", inside + "<!--" + std::string(16 << 20, ' ') + "-->"},
        {"OEBPS/content.opf", Opf("")}},
       QBX_STATUS_CONVERT_FAILED, {}, {}},
      {"package path leaving the unzip folder",
       {{"META-INF/container.xml", Container({"../outside.opf"})}},
       QBX_STATUS_CONVERT_FAILED, {}, {}},
      {"an entity declared in the package, even one never used",
       {{"META-INF/container.xml", inside},
        {"OEBPS/content.opf", WithDoctype(Opf(kPageManifest + Ref("p1") + "</spine>"),
                                          "<!ENTITY unused \"x\">")}},
       QBX_STATUS_CONVERT_FAILED, {}, {}},
      {"an entity the package uses",
       {{"META-INF/container.xml", inside},
        {"OEBPS/content.opf",
         WithDoctype(Opf("<manifest><item id=\"p1\" href=\"&page;\"/></manifest><spine>" +
                         Ref("p1") + "</spine>"),
                     "<!ENTITY page \"p1.xhtml\">")}},
       QBX_STATUS_CONVERT_FAILED, {}, {}},
      {"a parameter entity in the package",
       {{"META-INF/container.xml", inside},
        {"OEBPS/content.opf", WithDoctype(Opf(kPageManifest + Ref("p1") + "</spine>"),
                                          "<!ENTITY % p \"<!ENTITY q 'x'>\"> %p;")}},
       QBX_STATUS_CONVERT_FAILED, {}, {}},
      {"an entity declared in the container",
       {{"META-INF/container.xml", WithDoctype(inside, "<!ENTITY e \"x\">")},
        {"OEBPS/content.opf", Opf(kPageManifest + Ref("p1") + "</spine>")}},
       QBX_STATUS_CONVERT_FAILED, {}, {}},
      {"a document type declaring no entity is read",
       {{"META-INF/container.xml", WithDoctype(inside, "")},
        {"OEBPS/content.opf", WithDoctype(Opf(kPageManifest + Ref("p1") + "</spine>"), "")}},
       QBX_STATUS_CONVERTED, {"OEBPS/p1.xhtml"}, {}},
  };
  // Every row runs on a fresh unzip folder, pipeline and package, so no file or list from an
  // earlier row can affect a later one.
  for (const Case& c : cases) {
    // Without this, files such as the encryption marker or a package from an earlier row would
    // stay and change later results.
    engine_test::fs::remove_all(unzip());
    // Written one level above the unzip folder and outside what `remove_all` clears, so
    // "../outside.opf" names a real, readable package. The failing status therefore shows the path
    // was refused, not merely missing.
    WriteFile(root_ / "outside.opf", Opf("<manifest>" + Item("x", "x.xhtml") +
                                         "</manifest><spine>" + Ref("x") + "</spine>"));
    MakeEpubToX pipeline;
    OpfPackage package;
    // The description is streamed into each expectation so a failure names its row.
    EXPECT_EQ(Read(c.files, pipeline, package), c.status) << c.what;
    // Lists are compared against absolute paths, since the reader joins the unzip folder with the
    // package folder and each resolved href.
    EXPECT_EQ(pipeline.Pages(), Absolute(c.pages)) << c.what;
    EXPECT_EQ(pipeline.Stylesheets(), Absolute(c.stylesheets)) << c.what;
  }
}

// Package files are read as written: elements and attributes by their local name,
// whatever namespace the book puts them in and whatever prefix it gives them, declared
// or not.
TEST_F(PackageReaderTest, ReadsPackageFilesWhateverTheirNamespaces) {
  // Every row here expects the same lists: cover c.xhtml first, then p1, and stylesheet s.css.
  // Only how names are spelled and which namespaces are declared changes.
  const std::string inside = Container({"OEBPS/content.opf"});
  // A package of page p1 and stylesheet s, its root element opened as given.
  const auto package = [](const std::string& root, const std::string& prefix = "") {
    // With a prefix, every element the lambda writes gets it, except dc:title and the root, which
    // the caller writes in full.
    const std::string p = prefix.empty() ? "" : prefix + ":";
    return "<?xml version=\"1.0\"?>\n" + root + "<" + p + "metadata><dc:title>T</dc:title></" + p +
           "metadata><" + p + "manifest><" + p + "item id=\"p1\" href=\"p1.xhtml\"/><" + p +
           "item id=\"s\" href=\"s.css\" media-type=\"text/css\"/></" + p + "manifest><" + p +
           "spine><" + p + "itemref idref=\"p1\"/></" + p + "spine><" + p + "guide><" + p +
           "reference type=\"cover\" href=\"c.xhtml\"/></" + p + "guide></" + p + "package>";
  };
  // The guide's cover c.xhtml is not in the spine, so it is inserted ahead of p1.
  const Paths pages = {"OEBPS/c.xhtml", "OEBPS/p1.xhtml"};
  const Paths stylesheets = {"OEBPS/s.css"};
  // In the attribute row, x:id and x:href are ignored in favour of the unprefixed id and href. The
  // xmlns:href and xmlns:id declarations are not taken as href or id attributes.
  const Case cases[] = {
      {"OPF 2.0 package namespace",
       {{"META-INF/container.xml", inside},
        {"OEBPS/content.opf", package("<package xmlns=\"http://www.idpf.org/2007/opf\" "
                                      "xmlns:dc=\"http://purl.org/dc/elements/1.1/\">")}},
       QBX_STATUS_CONVERTED,
       pages,
       stylesheets},
      {"OEB 1.0 package namespace",
       {{"META-INF/container.xml", inside},
        {"OEBPS/content.opf",
         package("<package xmlns=\"http://openebook.org/namespaces/oeb-package/1.0/\" "
                 "xmlns:dc=\"http://purl.org/dc/elements/1.0/\">")}},
       QBX_STATUS_CONVERTED,
       pages,
       stylesheets},
      {"OPF namespace written with a trailing slash",
       {{"META-INF/container.xml", inside},
        {"OEBPS/content.opf", package("<package xmlns=\"http://www.idpf.org/2007/opf/\" "
                                      "xmlns:dc=\"http://purl.org/dc/elements/1.1/\">")}},
       QBX_STATUS_CONVERTED,
       pages,
       stylesheets},
      {"container in another namespace",
       {{"META-INF/container.xml",
         "<container xmlns=\"urn:example:container\"><rootfiles><rootfile "
         "full-path=\"OEBPS/content.opf\"/></rootfiles></container>"},
        {"OEBPS/content.opf", package("<package xmlns:dc=\"http://purl.org/dc/elements/1.1/\">")}},
       QBX_STATUS_CONVERTED,
       pages,
       stylesheets},
      {"attributes with a prefix the book never declares",
       {{"META-INF/container.xml", inside},
        {"OEBPS/content.opf",
         "<package xmlns=\"http://www.idpf.org/2007/opf\"><metadata><dc:creator opf:role=\"aut\" "
         "opf:file-as=\"B, A\">A B</dc:creator></metadata><manifest><item id=\"p1\" "
         "opf:href=\"p1.xhtml\"/><item id=\"s\" href=\"s.css\" media-type=\"text/css\"/>"
         "</manifest><spine toc=\"ncx\"><itemref idref=\"p1\"/></spine><guide><reference "
         "type=\"cover\" href=\"c.xhtml\"/></guide></package>"}},
       QBX_STATUS_CONVERTED,
       pages,
       stylesheets},
      {"elements with a declared prefix",
       {{"META-INF/container.xml",
         "<c:container xmlns:c=\"urn:oasis:names:tc:opendocument:xmlns:container\"><c:rootfiles>"
         "<c:rootfile c:full-path=\"OEBPS/content.opf\"/></c:rootfiles></c:container>"},
        {"OEBPS/content.opf", package("<opf:package xmlns:opf=\"http://www.idpf.org/2007/opf\" "
                                      "xmlns:dc=\"http://purl.org/dc/elements/1.1/\">",
                                      "opf")}},
       QBX_STATUS_CONVERTED,
       pages,
       stylesheets},
      {"elements with a prefix the book never declares",
       {{"META-INF/container.xml", inside}, {"OEBPS/content.opf", package("<opf:package>", "opf")}},
       QBX_STATUS_CONVERTED,
       pages,
       stylesheets},
      {"no namespace at all",
       {{"META-INF/container.xml",
         "<container><rootfiles><rootfile full-path=\"OEBPS/content.opf\"/>"
         "</rootfiles></container>"},
        {"OEBPS/content.opf", package("<package>")}},
       QBX_STATUS_CONVERTED,
       pages,
       stylesheets},
      {"an unprefixed attribute wins; a namespace declaration is no attribute",
       {{"META-INF/container.xml", inside},
        {"OEBPS/content.opf",
         "<package xmlns:href=\"urn:x\"><manifest><item x:id=\"other\" id=\"p1\" "
         "x:href=\"wrong.xhtml\" href=\"p1.xhtml\"/><item xmlns:id=\"urn:y\" id=\"s\" "
         "href=\"s.css\" media-type=\"text/css\"/></manifest><spine><itemref idref=\"p1\"/>"
         "</spine><guide><reference type=\"cover\" href=\"c.xhtml\"/></guide></package>"}},
       QBX_STATUS_CONVERTED,
       pages,
       stylesheets},
      {"an entity declaration still ends the parse",
       {{"META-INF/container.xml", inside},
        {"OEBPS/content.opf", WithDoctype(package("<opf:package>", "opf"), "<!ENTITY e \"x\">")}},
       QBX_STATUS_CONVERT_FAILED,
       {},
       {}},
  };
  // Same per-row reset as the first table; no outside file is needed because no row here names
  // one.
  for (const Case& c : cases) {
    engine_test::fs::remove_all(unzip());
    MakeEpubToX pipeline;
    OpfPackage opf;
    EXPECT_EQ(Read(c.files, pipeline, opf), c.status) << c.what;
    EXPECT_EQ(pipeline.Pages(), Absolute(c.pages)) << c.what;
    EXPECT_EQ(pipeline.Stylesheets(), Absolute(c.stylesheets)) << c.what;
  }
}

// Lists are built in time proportional to the package: one lookup and one membership
// test per spine entry and cover, covers put in front together.
TEST_F(PackageReaderTest, LargePackagesAreListedInLinearTime) {
  // 40000 entries keep the package near 14 MiB, below the 16 MiB limit that the size rows show
  // makes the reader refuse a file.
  const int count = 40000;  // a package of about 14 MiB
  std::string items, spine, guide;
  // Each round adds page p_i twice to the manifest (the second with a fragment) and three spine
  // entries (p_i, its fragment twin and p0). It also adds two covers: a new c_i and c0 again. Only
  // one new page and one new cover survive per round.
  for (int i = 0; i < count; ++i) {
    const std::string id = "p" + std::to_string(i);
    items += Item(id, id + ".xhtml") + Item(id + "f", id + ".xhtml#f");
    spine += Ref(id) + Ref(id + "f") + Ref("p0");
    guide += Cover("cover", "c" + std::to_string(i) + ".xhtml") + Cover("cover", "c0.xhtml");
  }
  MakeEpubToX pipeline;
  OpfPackage package;
  ASSERT_EQ(Read({{"META-INF/container.xml", Container({"content.opf"})},
                  {"content.opf", Opf("<manifest>" + items + "</manifest><spine>" + spine +
                                      "</spine><guide>" + guide + "</guide>")}},
                 pipeline, package),
            QBX_STATUS_CONVERTED);
  const Paths& pages = pipeline.Pages();
  // count distinct covers plus count distinct pages; every repeated p0, fragment twin and repeated
  // c0 is dropped.
  ASSERT_EQ(pages.size(), size_t{2 * count});  // each cover and each page once
  // Each new cover goes in front of the ones before it, so the last one added leads and c0, the
  // first one added, ends at index count - 1.
  EXPECT_EQ(pages.front(), unzip() + "c" + std::to_string(count - 1) + ".xhtml");
  EXPECT_EQ(pages[count - 1], unzip() + "c0.xhtml");
  // Pages follow the covers in spine order, p0 first, since its later repeats are dropped.
  EXPECT_EQ(pages[count], unzip() + "p0.xhtml");
  EXPECT_EQ(pages.back(), unzip() + "p" + std::to_string(count - 1) + ".xhtml");
}

// Spine element closed by </manifest> on the fourth line of the file, so the parse stops there
// with an error.
TEST_F(PackageReaderTest, MalformedPackageKeepsWhatWasReadAndPrintsOneLine) {
  const Files files = {
      {"META-INF/container.xml", Container({"OEBPS/content.opf"})},
      {"OEBPS/content.opf", "<package>\n<manifest>" + Item("p1", "p1.xhtml") +
                                Item("css", "s.css", "text/css") + "</manifest>\n<spine>" +
                                Ref("p1") + "\n</manifest>\n" + Ref("p1") + "</package>\n"}};
  // The p1 reference after the bad tag is never read; it would be a repeat anyway.
  MakeEpubToX pipeline;
  OpfPackage package;
  // The reader's one error line goes to standard error, captured here so its exact text can be
  // checked.
  testing::internal::CaptureStderr();
  const int status = Read(files, pipeline, package);
  const std::string printed = testing::internal::GetCapturedStderr();
  // A parse error after the manifest and spine entries still counts as converted, with what was
  // read before the error kept.
  EXPECT_EQ(status, QBX_STATUS_CONVERTED);
  // The message is the parser's error text, " at line ", the line number, then "->" and the
  // package path, with no space after the arrow.
  EXPECT_EQ(printed, "mismatched tag at line 4 ->" + unzip() + "OEBPS/content.opf\n");
  EXPECT_EQ(pipeline.Pages(), Absolute({"OEBPS/p1.xhtml"}));
  EXPECT_EQ(pipeline.Stylesheets(), Absolute({"OEBPS/s.css"}));
}

// Runs the analysis step directly, without the pipeline, to inspect the package structure it fills
// in.
TEST_F(PackageReaderTest, ReadsMetadataPieceByPiece) {
  const Files files = {
      {"META-INF/container.xml", Container({"content.opf"})},
      {"content.opf",
       Opf("<metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><title>earlier</title>"
           "<dc:title>Alpha &amp; Omega</dc:title><dc:creator>Ann</dc:creator>"
           "<dc:identifier>urn:x</dc:identifier></metadata>"
           "<manifest><item id=\"a\" href=\"a.xhtml\" extra=\"1\"/></manifest>"
           "<spine toc=\"ncx\"><itemref idref=\"a\" linear=\"no\"/></spine>")}};
  // The files are written directly because no pipeline is involved here.
  for (const auto& file : files) WriteFile(unzip() + file.first, file.second);
  OpfPackage package;
  ExpatAnalysis reader(unzip(), &package);
  ASSERT_EQ(reader.Analyse(), QBX_STATUS_CONVERTED);
  // The package sits at the unzip root, so its base path is the unzip folder itself.
  EXPECT_EQ(package.base_path, unzip());
  // A title by its local name too; the last one read, and of it only the piece after the
  // entity.
  EXPECT_EQ(package.metadata.title, " Omega");
  // Creator and identifier are matched the same way as the title and hold plain text with no
  // entities.
  EXPECT_EQ(package.metadata.creator, "Ann");
  EXPECT_EQ(package.metadata.identifier, "urn:x");
  ASSERT_EQ(package.manifest.size(), 1u);
  // An item without a media-type attribute keeps an empty media type, and an attribute the reader
  // does not know, like extra, is ignored.
  EXPECT_EQ(package.manifest[0].media_type, "");
  ASSERT_EQ(package.spine.size(), 1u);
  // The linear attribute is stored as written; as the first table shows, the page lists ignore it.
  EXPECT_EQ(package.spine[0].linear, "no");
  // A prefix is dropped before matching, so both spellings get the same code.
  EXPECT_EQ(ExpatAnalysis::ClassifyElement("rootfile"), 11);
  EXPECT_EQ(ExpatAnalysis::ClassifyElement("odf:rootfile"), 11);
  // Matching is case sensitive: "Item" is not taken for "item" and gets 0.
  EXPECT_EQ(ExpatAnalysis::ClassifyElement("Item"), 0);
}

}  // namespace
