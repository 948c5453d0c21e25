// The sheet and margins a job asks for, in points.
//
// wkhtmltox hands the margins to Qt before the page size, so Qt checks them against its
// default A4 sheet and keeps none of the four when one does not fit there (a left margin
// of 21 cm, a top margin of 30 cm): the pages come out with Qt's default margins. Pages
// are therefore printed on a sheet of their printable area alone, without margins, and
// the joined document puts each back on the whole sheet by growing its media box.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <engine/renderer/render_job.h>

class QPDFObjectHandle;

class PageGeometry {
 public:
  // The geometry of a job whose settings give the whole page (width, height and the
  // four margins) in lengths read the way wkhtmltox reads them, leaving a printable
  // area; none otherwise (the settings then go to wkhtmltox as given).
  static std::optional<PageGeometry> Of(const RenderJob& job);

  // The settings with the page made the printable area and the margins zero.
  std::vector<RenderJob::Setting> PrintableSettings(
      const std::vector<RenderJob::Setting>& settings) const;

  // Puts a page printed on the printable area back on the whole sheet: the left and top
  // margins exactly, the sheet in whole points as wkhtmltox makes its own sheets.
  void PlaceOnSheet(QPDFObjectHandle page) const;

  // The points of a wkhtmltox length ("21.00cm", "12mm", "1.5in", "30pt"; a bare number
  // is millimetres); none for a text wkhtmltox does not read, or device pixels (their
  // size depends on the renderer's resolution).
  static std::optional<double> Points(const std::string& text);

 private:
  double width_ = 0;
  double height_ = 0;
  double top_ = 0;
  double bottom_ = 0;
  double left_ = 0;
  double right_ = 0;
};
