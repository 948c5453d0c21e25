// A picture printed across a sheet's edge, told from the page PDF: a picture drawn
// reaching past the foot of its sheet and on into the next, however the renderer
// transforms it, against pictures that lie inside their sheets, the small images Qt
// draws a box's corners with, and drawings that are not pictures.
#include <gtest/gtest.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <string>
#include <vector>

#include <engine/renderer/cut_pictures.h>

#include "temp_folder.h"
#include "test_files.h"

namespace {
// How the renderer draws on a sheet of 400 x 600 pt (533 x 800 device pixels): device
// pixels of 0.75 pt from its top left corner, a picture as the unit square scaled to its
// pixels.
const std::string kStart = "0.75 0 0 -0.75 0 600 cm\n";
std::string Draw(const std::string& name, double x, double y, double width, double height) {
  return "q " + std::to_string(width) + " 0 0 " + std::to_string(-height) + " " +
         std::to_string(x) + " " + std::to_string(y + height) + " cm /" + name + " Do Q\n";
}

QPDFObjectHandle Image(QPDF& pdf, int width, int height) {
  QPDFObjectHandle image =
      QPDFObjectHandle::newStream(&pdf, std::string(size_t(width) * height * 3, '\x80'));
  image.replaceDict(QPDFObjectHandle::parse(
      "<< /Type /XObject /Subtype /Image /Width " + std::to_string(width) + " /Height " +
      std::to_string(height) + " /ColorSpace /DeviceRGB /BitsPerComponent 8 >>"));
  return image;
}

// A PDF at path of one sheet a stream, all sheets' resources holding a picture Im1, a
// box's corner Im2 (9 pixels) and a form Fm1.
void WritePdf(const std::string& path, const std::vector<std::string>& sheets) {
  QPDF pdf;
  pdf.emptyPDF();
  QPDFObjectHandle objects = QPDFObjectHandle::newDictionary();
  objects.replaceKey("/Im1", Image(pdf, 40, 60));
  objects.replaceKey("/Im2", Image(pdf, 9, 9));
  QPDFObjectHandle form = QPDFObjectHandle::newStream(&pdf, "0 0 1 1 re f");
  form.replaceDict(QPDFObjectHandle::parse("<< /Type /XObject /Subtype /Form /BBox [0 0 1 1] >>"));
  objects.replaceKey("/Fm1", form);
  for (const std::string& content : sheets) {
    QPDFObjectHandle page = pdf.makeIndirectObject(
        QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 400 600] >>"));
    QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
    resources.replaceKey("/XObject", objects);
    page.replaceKey("/Resources", resources);
    page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, content));
    QPDFPageDocumentHelper(pdf).addPage(QPDFPageObjectHelper(page), false);
  }
  QPDFWriter writer(pdf, path.c_str());
  writer.write();
}
}  // namespace

TEST(CutPictures, FindsAPictureCutWhereItsSheetEnds) {
  const struct {
    const char* name;
    std::vector<std::string> sheets;
    bool cut;
  } cases[] = {
      {"no picture", {kStart + "0 0 100 100 re f", kStart}, false},
      {"a picture cut at the foot of its sheet, the rest on the next",
       {kStart + Draw("Im1", 10, 10, 500, 810), kStart + Draw("Im1", 10, -790, 500, 810)},
       true},
      {"a picture cut on the second of three sheets",
       {kStart, kStart + Draw("Im1", 10, 300, 100, 600), kStart + Draw("Im1", 10, -500, 100, 600)},
       true},
      {"a picture filling its sheet exactly, again on the next",
       {kStart + Draw("Im1", 0, 0, 533, 800), kStart + Draw("Im1", 0, 0, 533, 800)},
       false},
      {"a picture inside each of two sheets",
       {kStart + Draw("Im1", 10, 10, 500, 780), kStart + Draw("Im1", 10, 10, 100, 100)},
       false},
      {"a picture its box cuts at the foot of the last sheet",
       {kStart, kStart + Draw("Im1", 10, 10, 500, 810)},
       false},
      {"a short picture reaching past the sheet's foot",
       {kStart + Draw("Im1", 10, 700, 100, 300), kStart + Draw("Im1", 10, -100, 100, 300)},
       false},
      {"a box's rounded corners reaching past the sheet's foot",
       {kStart + Draw("Im2", 10, 795, 12, 12), kStart + Draw("Im2", 10, -5, 12, 12)},
       false},
      {"a drawing cut at the sheet's foot",
       {kStart + Draw("Fm1", 10, 10, 500, 2000), kStart + Draw("Fm1", 10, -790, 500, 2000)},
       false},
      {"a picture drawn without a transformation of its own", {"/Im1 Do", "/Im1 Do"}, false},
  };
  TempFolder scratch("qbx-cut");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = scratch.path() + "/page.pdf";
    WritePdf(path, c.sheets);
    EXPECT_EQ(CutPictures::Found(path), c.cut);
  }
  EXPECT_FALSE(CutPictures::Found(scratch.path() + "/missing.pdf"));
  WriteFile(scratch.path() + "/broken.pdf", "%PDF-1.4\nnot a PDF");
  EXPECT_FALSE(CutPictures::Found(scratch.path() + "/broken.pdf"));
}
