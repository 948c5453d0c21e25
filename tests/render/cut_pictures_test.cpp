// A picture printed across a sheet's edge, told from the page PDF: an image drawn
// reaching above or below its sheet, however the renderer transforms it, against pictures
// that lie inside their sheet and drawings that are not pictures.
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
// How the renderer draws on a sheet of 400 x 600 pt: device pixels of 0.75 pt from its
// top left corner, a picture as the unit square scaled to its pixels.
const std::string kStart = "0.75 0 0 -0.75 0 600 cm\n";
std::string Picture(const std::string& name, double x, double y, double width, double height) {
  return "q " + std::to_string(width) + " 0 0 " + std::to_string(-height) + " " +
         std::to_string(x) + " " + std::to_string(y + height) + " cm /" + name + " Do Q\n";
}

// A PDF at path of one sheet a stream, its resources holding an image Im1 and a form Fm1.
void WritePdf(const std::string& path, const std::vector<std::string>& sheets) {
  QPDF pdf;
  pdf.emptyPDF();
  QPDFObjectHandle image = QPDFObjectHandle::newStream(&pdf, std::string(3, '\x80'));
  image.replaceDict(QPDFObjectHandle::parse(
      "<< /Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceRGB "
      "/BitsPerComponent 8 >>"));
  QPDFObjectHandle form = QPDFObjectHandle::newStream(&pdf, "0 0 1 1 re f");
  form.replaceDict(QPDFObjectHandle::parse("<< /Type /XObject /Subtype /Form /BBox [0 0 1 1] >>"));
  for (const std::string& content : sheets) {
    QPDFObjectHandle page = pdf.makeIndirectObject(
        QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 400 600] >>"));
    QPDFObjectHandle objects = QPDFObjectHandle::newDictionary();
    objects.replaceKey("/Im1", image);
    objects.replaceKey("/Fm1", form);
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

TEST(CutPictures, FindsAPictureReachingPastItsSheet) {
  // The sheet is 533 x 800 device pixels.
  const struct {
    const char* name;
    std::vector<std::string> sheets;
    bool cut;
  } cases[] = {
      {"no picture", {kStart + "0 0 100 100 re f"}, false},
      {"a picture inside its sheet", {kStart + Picture("Im1", 10, 10, 500, 780)}, false},
      {"a picture filling its sheet exactly", {kStart + Picture("Im1", 0, 0, 533, 800)}, false},
      {"a picture running off the foot of its sheet",
       {kStart + Picture("Im1", 10, 10, 500, 810)},
       true},
      {"the rest of it at the top of the next sheet",
       {kStart + Picture("Im1", 0, -790, 500, 810)},
       true},
      {"a picture cut on the second of three sheets",
       {kStart, kStart + Picture("Im1", 10, 300, 100, 600), kStart},
       true},
      {"a picture wider than its sheet, but not taller",
       {kStart + Picture("Im1", -100, 10, 800, 300)},
       false},
      {"a drawing running off its sheet", {kStart + Picture("Fm1", 10, 10, 500, 2000)}, false},
      {"a picture drawn without a transformation of its own", {"/Im1 Do"}, false},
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
