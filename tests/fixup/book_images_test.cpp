// A whole book through the engine library, as the program loads it: its JPEG and GIF
// pictures, one of them wrapped in SVG markup, end up in the PDF.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <engine/qbx_service.h>

#include "epub_builder.h"
#include "render_test_util.h"
#include "temp_folder.h"
#include "test_images.h"

namespace {

// Package builds the OPF 2.0 package. Its hrefs are relative to OEBPS, where content.opf sits, and
// so match the paths the test adds. The spine lists the photo page and then the drawing page,
// which is why the PDF is expected to have two pages.
std::string Package() {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<package xmlns=\"http://www.idpf.org/2007/opf\" version=\"2.0\" unique-identifier=\"id\">"
         "<metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>Pictures</dc:title>"
         "<dc:identifier id=\"id\">pictures</dc:identifier></metadata><manifest>"
         "<item id=\"p1\" href=\"text/photo.xhtml\" media-type=\"application/xhtml+xml\"/>"
         "<item id=\"p2\" href=\"text/drawing.xhtml\" media-type=\"application/xhtml+xml\"/>"
         "<item id=\"css\" href=\"style.css\" media-type=\"text/css\"/>"
         "<item id=\"i1\" href=\"images/photo.jpg\" media-type=\"image/jpeg\"/>"
         "<item id=\"i2\" href=\"images/drawing.gif\" media-type=\"image/gif\"/>"
         "</manifest><spine><itemref idref=\"p1\"/><itemref idref=\"p2\"/></spine></package>\n";
}

// PageWith wraps a body in an XHTML page that also declares the xlink namespace, which the drawing
// page's SVG image needs for xlink:href. The stylesheet is linked as ../style.css because the
// pages lie in OEBPS/text.
std::string PageWith(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<html xmlns=\"http://www.w3.org/1999/xhtml\" "
         "xmlns:xlink=\"http://www.w3.org/1999/xlink\">"
         "<head><title>Page</title><link rel=\"stylesheet\" type=\"text/css\" "
         "href=\"../style.css\"/>"
         "</head><body>" +
         body + "</body></html>\n";
}

// Ignore is a progress callback that drops every report; it has the (context, double, double)
// shape that ConvertThroughLibrary takes.
void Ignore(void*, double, double) {}

}  // namespace

// The photo's img is styled display: none, yet its 120 x 80 image is still expected in the PDF.
// The GIF reaches the page only through an SVG image element.
TEST(BookImages, JpegAndGifPicturesReachThePdf) {
  TempFolder folder;
  const std::string epub = folder / "book.epub";
  const std::string pdf = folder / "book.pdf";
  const std::string work = folder.path();
  EpubBuilder book;
  book.AddContainer()
      .Add("OEBPS/content.opf", Package())
      .Add("OEBPS/style.css", "body { font-family: serif; margin: 0 }\n")
      .Add("OEBPS/images/photo.jpg", EncodeJpeg(JpegKind::kProgressive, 120, 80, {200, 60, 30}))
      .Add("OEBPS/images/drawing.gif", EncodeGif(64, 48, {20, 90, 200}, false))
      .Add("OEBPS/text/photo.xhtml",
           PageWith("<p>Photo</p><img src=\"../images/photo.jpg\" style=\"display: none\"/>"))
      .Add("OEBPS/text/drawing.xhtml",
           PageWith(
               "<p>Drawing</p><svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 64 48\">"
               "<image xlink:href=\"../images/drawing.gif\" width=\"64\" height=\"48\"/></svg>"));
  // If the archive cannot be written, the test stops here instead of converting a missing book.
  ASSERT_TRUE(book.Write(epub));

  const int status =
      ConvertThroughLibrary(QBX_ENGINE_PATH, epub, pdf, work, nullptr, nullptr, &Ignore);
  ASSERT_EQ(status, QBX_STATUS_CONVERTED);

  // The PDF may hold its images in any order. Sorting the pairs by width and then height puts {64,
  // 48} before {120, 80}. The exact comparison means each picture appears once and no other image
  // does.
  std::vector<std::pair<int, int>> sizes = PdfImageSizes(pdf);
  std::sort(sizes.begin(), sizes.end());
  EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{64, 48}, {120, 80}}));
  EXPECT_EQ(PdfInfo(pdf, "Pages"), "2");
}
