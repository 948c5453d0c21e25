// Links between the page PDFs of a book, made internal where they are joined: page PDFs
// made here hold the file: links the renderer writes, and named destinations in both
// places a PDF keeps them.
#include <gtest/gtest.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <map>
#include <string>
#include <vector>

#include "link_mender.h"
#include "pdf_inspection.h"
#include "pdf_merger.h"
#include "temp_folder.h"
#include "test_files.h"

namespace {

// A page PDF: `pages` pages 600 pt high; the first holds a link annotation per URI
// (and a note, which no link mending touches); catalogue entries are added as given.
std::string PagePdf(const std::string& path, int pages, const std::vector<std::string>& uris,
                    const std::string& destsDictionary = "", const std::string& destsTree = "") {
  QPDF pdf;
  pdf.emptyPDF();
  std::vector<QPDFObjectHandle> made;
  for (int i = 0; i < pages; ++i) {
    made.push_back(pdf.makeIndirectObject(
        QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 400 600] >>")));
    QPDFPageDocumentHelper(pdf).addPage(QPDFPageObjectHelper(made.back()), false);
  }
  std::vector<QPDFObjectHandle> annotations;
  for (const std::string& uri : uris) {
    annotations.push_back(pdf.makeIndirectObject(QPDFObjectHandle::parse(
        "<< /Type /Annot /Subtype /Link /Rect [0 0 10 10] /A << /S /URI /URI (" + uri + ") >> >>")));
  }
  annotations.push_back(pdf.makeIndirectObject(
      QPDFObjectHandle::parse("<< /Type /Annot /Subtype /Text /Rect [0 0 5 5] /Contents (note) >>")));
  made.front().replaceKey("/Annots", QPDFObjectHandle::newArray(annotations));
  // "[P2 ...]" in an entry names the source's second page.
  auto withPages = [&made](std::string text) {
    for (size_t i = 0; i < made.size(); ++i) {
      const std::string mark = "P" + std::to_string(i + 1);
      for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark))
        text.replace(at, mark.size(), std::to_string(made[i].getObjectID()) + " 0 R");
    }
    return text;
  };
  if (!destsDictionary.empty())
    pdf.getRoot().replaceKey("/Dests", QPDFObjectHandle::parse(&pdf, withPages(destsDictionary)));
  if (!destsTree.empty()) {
    pdf.getRoot().replaceKey("/Names", QPDFObjectHandle::parse(
                                           &pdf, "<< /Dests << /Names " + withPages(destsTree) + " >> >>"));
  }
  QPDFWriter(pdf, path.c_str()).write();
  return path;
}

// What each annotation of the first page does: "goto <page number> <view>", "uri <uri>",
// or its subtype.
std::vector<std::string> FirstPageAnnotations(const std::string& pdfPath) {
  QPDF pdf;
  pdf.processFile(pdfPath.c_str());
  std::map<QPDFObjGen, int> number;
  std::vector<QPDFObjectHandle> pages = pdf.getAllPages();
  for (size_t i = 0; i < pages.size(); ++i) number[pages[i].getObjGen()] = static_cast<int>(i + 1);
  std::vector<std::string> found;
  QPDFObjectHandle annotations = pages.front().getKey("/Annots");
  for (int i = 0; annotations.isArray() && i < annotations.getArrayNItems(); ++i) {
    QPDFObjectHandle annotation = annotations.getArrayItem(i);
    QPDFObjectHandle action = annotation.getKey("/A");
    if (!action.isDictionary()) {
      found.push_back(annotation.getKey("/Subtype").getName());
    } else if (action.getKey("/S").isNameAndEquals("/URI")) {
      found.push_back("uri " + action.getKey("/URI").getStringValue());
    } else {
      QPDFObjectHandle destination = action.getKey("/D");
      std::string text = "goto " + std::to_string(number[destination.getArrayItem(0).getObjGen()]);
      for (int k = 1; k < destination.getArrayNItems(); ++k)
        text += " " + destination.getArrayItem(k).unparse();
      found.push_back(text);
    }
  }
  return found;
}

}  // namespace

// A file: link to a page of the book goes to the first page of that page's PDF, or to the
// named destination of its fragment (catalogue dictionary or name tree); any other file:
// link goes, with the book's local path; web and mail links and other annotations stay.
TEST(LinkMender, MakesLinksToPagesOfTheBookInternalAndDropsOtherFileLinks) {
  TempFolder folder("qbx-links");
  const std::string book = folder / "Kestrova files/unzip/OEBPS/";
  WriteFile(book + "a.xhtml", "");
  WriteFile(book + "b.xhtml", "");
  WriteFile(book + "sub/c d.xhtml", "");
  const std::string uri = "file://" + book;
  const std::vector<std::string> links = {
      uri + "b.xhtml",
      uri + "sub/../b.xhtml#named",
      uri + "sub/c%20d.xhtml#in%20tree",
      "file://localhost" + book + "b.xhtml#nowhere",
      "FILE://" + book + "a.xhtml?x=1",
      "http://example.org/page.html#top",
      "mailto:someone@example.org",
      uri + "style.css",
      "file:///etc/passwd",
      "file://elsewhere" + book + "b.xhtml",
      "file:relative.xhtml",
  };
  const std::vector<std::string> inputs = {
      PagePdf(folder / "0.pdf", 2, links),
      PagePdf(folder / "1.pdf", 2, {}, "<< /named [P2 /XYZ 10 20 0] >>"),
      PagePdf(folder / "2.pdf", 1, {}, "", "[(in tree) << /D [P1 /Fit] >>]"),
  };
  const std::string out = folder / "out.pdf";
  ASSERT_TRUE(PdfMerger({book + "a.xhtml", book + "b.xhtml", book + "sub/c d.xhtml"})
                  .Merge(inputs, out, nullptr, 2));
  const std::vector<std::string> expected = {
      "goto 3 /XYZ null 600 null",
      "goto 4 /XYZ 10 20 0",
      "goto 5 /Fit",
      "goto 3 /XYZ null 600 null",
      "goto 1 /XYZ null 600 null",
      "uri http://example.org/page.html#top",
      "uri mailto:someone@example.org",
      "/Text",
  };
  EXPECT_EQ(FirstPageAnnotations(out), expected);
  const std::string written = UncompressedPdf(out);
  EXPECT_EQ(written.find("file:"), std::string::npos);
  EXPECT_EQ(written.find("Kestrova files"), std::string::npos);

  // Merged without knowing the pages: every file: link goes.
  ASSERT_TRUE(PdfMerger().Merge(inputs, out, nullptr));
  EXPECT_EQ(FirstPageAnnotations(out),
            (std::vector<std::string>{"uri http://example.org/page.html#top",
                                      "uri mailto:someone@example.org", "/Text"}));
}

TEST(LinkMender, ReadsLocalFileUris) {
  const struct {
    const char* uri;
    bool local;
    const char* path;
    const char* fragment;
  } cases[] = {
      {"file:///a/b%20c.xhtml#x%C3%A9", true, "/a/b c.xhtml", "x\xC3\xA9"},
      {"file://localhost/a.xhtml", true, "/a.xhtml", ""},
      {"File:/a.xhtml?q#f", true, "/a.xhtml", "f"},
      {"file:///a%2x.xhtml", true, "/a%2x.xhtml", ""},
      {"file://host/a.xhtml", false, "", ""},
      {"file:a.xhtml", false, "", ""},
      {"http:///a.xhtml", false, "", ""},
  };
  for (const auto& c : cases) {
    std::string path, fragment;
    EXPECT_EQ(LinkMender::ParseFileUri(c.uri, &path, &fragment), c.local) << c.uri;
    if (!c.local) continue;
    EXPECT_EQ(path, c.path) << c.uri;
    EXPECT_EQ(fragment, c.fragment) << c.uri;
  }
}
