// Sheets that show nothing: what the renderer paints on a sheet it leaves empty (its
// part of the document background, white or the book's colour), against anything a
// reader would see; sheets that show a fleck alone; and which sheets of a page file are
// kept.
#include <gtest/gtest.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <string>
#include <vector>

#include <engine/joiner/blank_sheets.h>
#include <engine/joiner/sheet_paint.h>

namespace {
// How the renderer starts every sheet: its scale and the clip to the printable area
// (766 x 1095 device pixels at 0.75 pt, 9.75 pt from the left and top of an A4 sheet).
const std::string kStart =
    "/GSa gs /CSp cs /CSp CS\n"
    "0.75 0 0 -0.75 9.75 832.25 cm\n"
    "q 0 0 m 766 0 l 766 1095 l 0 1095 l 0 0 l h W* n\n";
const std::string kEnd = "\nQ\n";
// A fill of the rectangle x y w h in colour (rgb), in device pixels.
std::string Fill(const std::string& rgb, const std::string& rect) {
  return "q /CSp cs " + rgb + " scn " + rect + " re f Q\n";
}
const std::string kWhite = "1 1 1";
const std::string kTint = "0.93 0.93 1";
const std::string kWhole = "0 0 766 1095";

QPDFObjectHandle Resources(QPDF& pdf, const std::string& more) {
  return QPDFObjectHandle::parse(
      &pdf,
      "<< /ColorSpace << /CSp /DeviceRGB /CSpg /DeviceGray /PCSp [/Pattern /DeviceRGB] >> "
      "/ExtGState << /GSa << /Type /ExtGState /ca 1.0 /CA 1.0 /SMask /None >> "
      "/GSz << /Type /ExtGState /ca 0 /CA 0 >> /GSh << /Type /ExtGState /ca 0.5 >> >> " +
          more + " >>");
}

// One A4 sheet with the content stream and resources given.
QPDFPageObjectHelper MakeSheet(QPDF& pdf, const std::string& content,
                               const std::string& more = "") {
  QPDFObjectHandle page =
      pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 595 842] >>"));
  page.replaceKey("/Resources", Resources(pdf, more));
  page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, content));
  QPDFPageDocumentHelper(pdf).addPage(QPDFPageObjectHelper(page), false);
  return QPDFPageDocumentHelper(pdf).getAllPages().back();
}
}  // namespace

TEST(SheetPaint, ShowsNothingOnlyWhenNothingButTheBackgroundIsPainted) {
  const std::string font = "/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >>";
  const struct {
    const char* name;
    std::string content;
    std::string resources;
    bool nothing;
  } cases[] = {
      {"no content at all", "", "", true},
      {"the white background (a forced break)", kStart + Fill(kWhite, kWhole) + kEnd, "", true},
      {"the book's background colour all over", kStart + Fill(kTint, kWhole) + kEnd, "", true},
      {"the background's last band at the top", kStart + Fill(kTint, "0 0 766 8") + kEnd, "", true},
      {"a background of no height (an exactly filled sheet)",
       kStart + Fill(kTint, "0 0 766 0") + kEnd, "", true},
      {"the background painted again over itself",
       kStart + Fill(kTint, kWhole) + Fill(kTint, "10 10 100 100") + kEnd, "", true},
      {"white boxes on white", kStart + Fill(kWhite, kWhole) + Fill(kWhite, "10 10 100 100") + kEnd,
       "", true},
      {"white below the background's band",
       kStart + Fill(kTint, "0 0 766 8") + Fill(kWhite, "0 500 766 20") + kEnd, "", true},
      {"a transparent box", kStart + "/GSz gs 0 0 1 rg 10 10 100 100 re f" + kEnd, "", true},
      {"a clip alone", kStart + "0 0 10 10 re W n" + kEnd, "", true},
      {"a coloured box painted over in white (a page's grey behind a white one)",
       kStart + Fill(kWhite, "0 0 766 2") + Fill("0.9 0.9 0.9", "0 0 766 5000") +
           Fill(kWhite, "0 0 766 5000") + kEnd,
       "", true},
      {"a coloured box", kStart + Fill(kWhite, kWhole) + Fill("1 0 0", "10 10 100 100") + kEnd, "",
       false},
      {"a coloured box partly painted over",
       kStart + Fill(kWhite, kWhole) + Fill("1 0 0", "10 10 100 100") +
           Fill(kWhite, "10 10 100 50") + kEnd,
       "", false},
      {"a coloured box painted over by a translucent white",
       kStart + Fill(kWhite, kWhole) + Fill("1 0 0", "10 10 100 100") + "/GSh gs " +
           Fill(kWhite, kWhole) + kEnd,
       "", false},
      {"a coloured band further down", kStart + Fill(kTint, "0 400 766 8") + kEnd, "", false},
      {"a band at the top not across the whole width", kStart + Fill(kTint, "0 0 700 8") + kEnd, "",
       false},
      {"a white box on the background colour",
       kStart + Fill(kTint, kWhole) + Fill(kWhite, "10 10 100 100") + kEnd, "", false},
      {"a box of another colour on the background",
       kStart + Fill(kTint, kWhole) + Fill("0.9 0.9 1", "10 10 100 100") + kEnd, "", false},
      {"the first fill inside a smaller clip",
       kStart + "0 0 766 30 re W n " + Fill(kTint, kWhole) + kEnd, "", false},
      {"a rule (stroked line)", kStart + "0 0 0 RG 1 w 10 10 m 500 10 l S" + kEnd, "", false},
      {"text", kStart + "BT /F1 12 Tf (x) Tj ET" + kEnd, font, false},
      {"text without a font listed", kStart + "BT (x) Tj ET" + kEnd, "", false},
      {"a picture", kStart + "q 100 0 0 100 0 0 cm /Im1 Do Q" + kEnd,
       "/XObject << /Im1 << /Type /XObject /Subtype /Form /BBox [0 0 1 1] >> >>", false},
      {"a shading", kStart + "/Sh1 sh" + kEnd, "/Shading << /Sh1 << /ShadingType 2 >> >>", false},
      {"a pattern fill", kStart + "/PCSp cs /P1 scn 0 0 766 1095 re f" + kEnd, "", false},
      {"an inline image", kStart + "BI /W 1 /H 1 /CS /G /BPC 8 ID \x80 EI" + kEnd, "", false},
      {"a path the stream cannot give", kStart + "0 0 10 re f" + kEnd, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QPDF pdf;
    pdf.emptyPDF();
    QPDFPageObjectHelper sheet = MakeSheet(pdf, c.content, c.resources);
    EXPECT_EQ(SheetPaint::ShowsNothing(sheet), c.nothing);
  }
}

// A sheet without text or pictures whose painting covers under 1 % of it shows a fleck:
// the last points of a page's grey side band run over onto a sheet of its own, the end of
// a rule. More painting, or any text or picture however small, shows something. (An A4
// sheet here is 766 x 1095 device pixels at 0.75 pt: 1 % of it is about 91 x 91.)
TEST(SheetPaint, TellsAFleckFromWhatShows) {
  using Shown = SheetPaint::Shown;
  const std::string grey = "0.93 0.93 0.93";
  const std::string font = "/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >>";
  std::string boxes;
  for (int i = 0; i < 10; ++i) boxes += Fill("1 0 0", std::to_string(i * 50) + " 10 40 40");
  const struct {
    const char* name;
    std::string content;
    std::string resources;
    Shown shown;
  } cases[] = {
      {"the white background alone", kStart + Fill(kWhite, kWhole) + kEnd, "", Shown::kNothing},
      {"a side band's last points beside the page's white (Sphinx)",
       kStart + Fill(kWhite, "0 0 766 12") + Fill(grey, "0 -2000 766 2012") +
           Fill(kWhite, "0 -2000 733 2012") + kEnd,
       "", Shown::kFleck},
      {"a small box", kStart + Fill(kWhite, kWhole) + Fill("1 0 0", "10 10 60 60") + kEnd, "",
       Shown::kFleck},
      {"what two white boxes leave of a grey one",
       kStart + Fill(kWhite, kWhole) + Fill(grey, "0 0 766 200") + Fill(kWhite, "0 0 400 200") +
           Fill(kWhite, "405 0 361 200") + kEnd,
       "", Shown::kFleck},
      {"a short rule", kStart + Fill(kWhite, kWhole) + "0 0 0 RG 2 w 10 10 m 300 10 l S" + kEnd, "",
       Shown::kFleck},
      {"a box of 3 % of the sheet",
       kStart + Fill(kWhite, kWhole) + Fill("1 0 0", "10 10 160 160") + kEnd, "",
       Shown::kSomething},
      {"ten small boxes together over 1 %", kStart + Fill(kWhite, kWhole) + boxes + kEnd, "",
       Shown::kSomething},
      {"a rule across the sheet, thick", kStart + "0 0 0 RG 20 w 0 500 m 766 500 l S" + kEnd, "",
       Shown::kSomething},
      {"a grey band down the whole sheet",
       kStart + Fill(kWhite, "0 0 766 12") + Fill(grey, "0 -2000 766 3095") +
           Fill(kWhite, "0 -2000 700 3095") + kEnd,
       "", Shown::kSomething},
      {"one word", kStart + "BT /F1 4 Tf (x) Tj ET" + kEnd, font, Shown::kSomething},
      {"a small picture", kStart + "q 10 0 0 10 0 0 cm /Im1 Do Q" + kEnd,
       "/XObject << /Im1 << /Type /XObject /Subtype /Form /BBox [0 0 1 1] >> >>",
       Shown::kSomething},
      {"a small shading", kStart + "0 0 5 5 re W n /Sh1 sh" + kEnd,
       "/Shading << /Sh1 << /ShadingType 2 >> >>", Shown::kSomething},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QPDF pdf;
    pdf.emptyPDF();
    QPDFPageObjectHelper sheet = MakeSheet(pdf, c.content, c.resources);
    EXPECT_EQ(SheetPaint::WhatShows(sheet), c.shown);
  }
}

// Runs of sheets that show nothing or a fleck go at the start and the end of a page file,
// never between sheets that show something; a page file showing nothing more keeps one
// sheet: its first fleck, else its first sheet.
TEST(BlankSheets, KeepsAllButTheEmptySheetsAtTheStartAndEnd) {
  const struct {
    std::string sheets;  // "x" shows something, "f" a fleck, "." nothing
    std::vector<bool> kept;
  } cases[] = {
      {"x", {true}},
      {".", {true}},
      {"...", {true, false, false}},
      {".x", {false, true}},
      {"x.", {true, false}},
      {"..x.x..", {false, false, true, true, true, false, false}},
      {"x..x", {true, true, true, true}},
      {"xf", {true, false}},
      {"f.x", {false, false, true}},
      {"f.xf.", {false, false, true, false, false}},
      {"xfx", {true, true, true}},
      {"x.f.x", {true, true, true, true, true}},
      {"f", {true}},
      {".f.", {false, true, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sheets);
    QPDF pdf;
    pdf.emptyPDF();
    for (char sheet : c.sheets) {
      const std::string painted = sheet == 'x'   ? Fill("0 0 0", "1 1 300 300")
                                  : sheet == 'f' ? Fill("0 0 0", "1 1 9 9")
                                                 : "";
      MakeSheet(pdf, kStart + Fill(kWhite, kWhole) + painted + kEnd);
    }
    std::vector<QPDFPageObjectHelper> sheets = QPDFPageDocumentHelper(pdf).getAllPages();
    EXPECT_EQ(BlankSheets::Kept(sheets), c.kept);
  }
}
