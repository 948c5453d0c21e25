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

#include <engine/joiner/link_mender.h>
#include <engine/joiner/pdf_merger.h>
#include <engine/protocol/render_protocol.h>

#include "pdf_inspection.h"
#include "temp_folder.h"
#include "test_files.h"

namespace {

// A page of a page PDF, 600 pt high, drawing a black square (a page that shows nothing at
// the start or end of its page PDF is left out) or nothing.
QPDFObjectHandle MakePage(QPDF& pdf, bool draws = true) {
  QPDFObjectHandle page =
      pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 400 600] >>"));
  page.replaceKey("/Contents",
                  QPDFObjectHandle::newStream(&pdf, draws ? "0 g 10 10 50 50 re f" : ""));
  QPDFPageDocumentHelper(pdf).addPage(QPDFPageObjectHelper(page), false);
  return page;
}

// A page PDF: `pages` pages; the first holds a link annotation per URI (and a note,
// which no link mending touches); catalogue entries are added as given.
std::string PagePdf(const std::string& path, int pages, const std::vector<std::string>& uris,
                    const std::string& dests_dictionary = "", const std::string& dests_tree = "") {
  QPDF pdf;
  pdf.emptyPDF();
  std::vector<QPDFObjectHandle> made;
  for (int i = 0; i < pages; ++i) made.push_back(MakePage(pdf));
  std::vector<QPDFObjectHandle> annotations;
  for (const std::string& uri : uris) {
    annotations.push_back(pdf.makeIndirectObject(QPDFObjectHandle::parse(
        "<< /Type /Annot /Subtype /Link /Rect [0 0 10 10] /A << /S /URI /URI (" + uri +
        ") >> >>")));
  }
  annotations.push_back(pdf.makeIndirectObject(QPDFObjectHandle::parse(
      "<< /Type /Annot /Subtype /Text /Rect [0 0 5 5] /Contents (note) >>")));
  made.front().replaceKey("/Annots", QPDFObjectHandle::newArray(annotations));
  // "[P2 ...]" in an entry names the source's second page.
  auto with_pages = [&made](std::string text) {
    for (size_t i = 0; i < made.size(); ++i) {
      const std::string mark = "P" + std::to_string(i + 1);
      for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark))
        text.replace(at, mark.size(), std::to_string(made[i].getObjectID()) + " 0 R");
    }
    return text;
  };
  if (!dests_dictionary.empty())
    pdf.getRoot().replaceKey("/Dests", QPDFObjectHandle::parse(&pdf, with_pages(dests_dictionary)));
  if (!dests_tree.empty()) {
    pdf.getRoot().replaceKey(
        "/Names",
        QPDFObjectHandle::parse(&pdf, "<< /Dests << /Names " + with_pages(dests_tree) + " >> >>"));
  }
  QPDFWriter(pdf, path.c_str()).write();
  return path;
}

// What each annotation of the first page does: "goto <page number> <view>", "uri <uri>",
// or its subtype.
std::vector<std::string> FirstPageAnnotations(const std::string& pdf_path) {
  QPDF pdf;
  pdf.processFile(pdf_path.c_str());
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

namespace {
// A page of a made page PDF: whether it draws, and the marks of the elements printed on
// it, as id (percent-encoded) and the height of the element's top.
struct Sheet {
  bool draws;
  std::vector<std::pair<std::string, int>> marks;
};

// A page PDF of the given pages; the first holds a link annotation per URI, and the
// named destination "named" leads to its first page.
std::string SheetsPdf(const std::string& path, const std::vector<Sheet>& sheets,
                      const std::vector<std::string>& uris = {}) {
  QPDF pdf;
  pdf.emptyPDF();
  std::vector<QPDFObjectHandle> made;
  for (const Sheet& sheet : sheets) {
    made.push_back(MakePage(pdf, sheet.draws));
    std::vector<QPDFObjectHandle> annotations;
    for (const auto& mark : sheet.marks) {
      const std::string top = std::to_string(mark.second);
      annotations.push_back(QPDFObjectHandle::parse(
          "<< /Type /Annot /Subtype /Link /Rect [20 " + std::to_string(mark.second - 1) + " 21 " +
          top + "] /A << /S /URI /URI (file:///qbx-link-target/" + mark.first + ") >> >>"));
    }
    made.back().replaceKey("/Annots", QPDFObjectHandle::newArray(annotations));
  }
  QPDFObjectHandle first = made.front().getKey("/Annots");
  for (const std::string& uri : uris) {
    first.appendItem(QPDFObjectHandle::parse(
        "<< /Type /Annot /Subtype /Link /Rect [0 0 10 10] /A << /S /URI /URI (" + uri + ") >> >>"));
  }
  pdf.getRoot().replaceKey(
      "/Dests",
      QPDFObjectHandle::parse(&pdf, "<< /named [" + std::to_string(made.front().getObjectID()) +
                                        " 0 R /XYZ 10 20 0] >>"));
  QPDFWriter(pdf, path.c_str()).write();
  return path;
}
}  // namespace

size_t PageCount(const std::string& path) {
  QPDF pdf;
  pdf.processFile(path.c_str());
  return pdf.getAllPages().size();
}

// The renderer prints the engine's mark of each element a fragment names as a link
// annotation: links to the fragment go to the page and height where it is printed, and
// the marks go. Sheets that show nothing at the start and end of a page PDF are left out
// (all but the first when none shows anything); a destination on one of them opens the
// top of the next page kept of its file, else of the last one kept.
TEST(LinkMender, LeadsFragmentsToTheirElementsAndPagesLeftOutToTheNextKept) {
  TempFolder folder("qbx-marks");
  const std::string book = folder / "unzip/";
  const std::string uri = "file://" + book;
  const std::vector<std::string> links = {
      uri + "b.xhtml",       uri + "b.xhtml#mid",  uri + "b.xhtml#caf%C3%A9",
      uri + "b.xhtml#lead",  uri + "b.xhtml#tail", uri + "b.xhtml#missing",
      uri + "b.xhtml#named", uri + "a.xhtml#self", uri + "c.xhtml#only",
      uri + "c.xhtml#later",
  };
  const std::vector<std::string> inputs = {
      SheetsPdf(folder / "0.pdf", {{true, {{"self", 100}}}}, links),
      SheetsPdf(folder / "1.pdf", {{false, {{"lead", 500}}},
                                   {true, {{"mid", 300}}},
                                   {true, {{"caf%C3%A9", 200}}},
                                   {false, {{"tail", 100}}}}),
      SheetsPdf(folder / "2.pdf", {{false, {{"only", 400}}}, {false, {{"later", 300}}}}),
  };
  const std::string out = folder / "out.pdf";
  ASSERT_TRUE(PdfMerger({book + "a.xhtml", book + "b.xhtml", book + "c.xhtml"})
                  .Merge(inputs, out, nullptr, 2));
  EXPECT_EQ(PageCount(out), 4u);
  const std::vector<std::string> expected = {
      "goto 2 /XYZ null 600 null", "goto 2 /XYZ null 300 null", "goto 3 /XYZ null 200 null",
      "goto 2 /XYZ null 600 null", "goto 3 /XYZ null 600 null", "goto 2 /XYZ null 600 null",
      "goto 2 /XYZ null 600 null", "goto 1 /XYZ null 100 null", "goto 4 /XYZ null 400 null",
      "goto 4 /XYZ null 600 null",
  };
  EXPECT_EQ(FirstPageAnnotations(out), expected);
  EXPECT_EQ(UncompressedPdf(out).find("qbx-link-target"), std::string::npos);
}

// The engine writes the id in a mark's address with render_protocol::PercentEncoded, and
// the joining reads it, and the fragment of a link, with PercentDecoded: every byte comes
// back as it was ("%00" and a "%" that starts no escape too), so a link reaches the mark
// of the id its fragment names however either is written.
TEST(LinkMender, ReadsEveryIdAsTheEngineWroteIt) {
  std::string every_byte;
  for (int c = 0; c < 256; ++c) every_byte.push_back(static_cast<char>(c));
  const std::vector<std::string> ids = {every_byte, "a%00b",       "100%",
                                        "%zz",      "caf\xC3\xA9", "a b#c?d/e"};
  for (const std::string& id : ids) {
    EXPECT_EQ(render_protocol::PercentDecoded(render_protocol::PercentEncoded(id)), id) << id;
  }
  TempFolder folder("qbx-marks");
  const std::string book = folder / "unzip/";
  std::vector<std::string> links;
  std::vector<std::pair<std::string, int>> marks;
  for (size_t i = 0; i < ids.size(); ++i) {
    links.push_back("file://" + book + "b.xhtml#" + render_protocol::PercentEncoded(ids[i]));
    marks.emplace_back(render_protocol::PercentEncoded(ids[i]), 500 - int(i) * 10);
  }
  // As a book writes them: a percent sign escaped, letters and a blank as they are.
  links.push_back("file://" + book + "b.xhtml#a%2500b");
  links.push_back("file://" + book + "b.xhtml#caf%c3%a9");
  links.push_back("file://" + book + "b.xhtml#a%20b%23c%3Fd%2Fe");
  const std::vector<std::string> inputs = {
      SheetsPdf(folder / "0.pdf", {{true, {}}}, links),
      SheetsPdf(folder / "1.pdf", {{true, {}}, {true, marks}}),
  };
  const std::string out = folder / "out.pdf";
  ASSERT_TRUE(PdfMerger({book + "a.xhtml", book + "b.xhtml"}).Merge(inputs, out, nullptr, 2));
  const std::vector<std::string> expected = {
      "goto 3 /XYZ null 500 null", "goto 3 /XYZ null 490 null", "goto 3 /XYZ null 480 null",
      "goto 3 /XYZ null 470 null", "goto 3 /XYZ null 460 null", "goto 3 /XYZ null 450 null",
      "goto 3 /XYZ null 490 null", "goto 3 /XYZ null 460 null", "goto 3 /XYZ null 450 null",
  };
  EXPECT_EQ(FirstPageAnnotations(out), expected);
}

TEST(LinkMender, ReadsLocalFileUris) {
  const struct {
    const char* uri;
    bool local;
    const char* path;
    std::string fragment;
  } cases[] = {
      {"file:///a/b%20c.xhtml#x%C3%A9", true, "/a/b c.xhtml", "x\xC3\xA9"},
      {"file://localhost/a.xhtml", true, "/a.xhtml", ""},
      {"File:/a.xhtml?q#f", true, "/a.xhtml", "f"},
      {"file:///a%2x.xhtml", true, "/a%2x.xhtml", ""},
      {"file:///a.xhtml#x%00y", true, "/a.xhtml", std::string("x\0y", 3)},
      {"file:///a.xhtml%00.png", false, "", ""},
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
