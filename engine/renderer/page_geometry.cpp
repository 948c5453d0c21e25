/*
 * Turns a job's sheet size and four margins, given as wkhtmltox length texts, into points;
 * rewrites the settings so a page prints on its printable area with zero margins; then grows each
 * printed PDF page's media box back to the whole sheet. PrintableSettings and PlaceOnSheet are
 * used only on a geometry that Of returned, and the same geometry serves both steps.
 */
#include <engine/renderer/page_geometry.h>

#include <strings.h>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <charconv>
#include <cmath>

namespace {
// wkhtmltox's length units and their points (Qt's factors for Didot and Cicero).
struct Unit {
  const char* name;
  double points;
};
constexpr double kPointsPerMm = 72.0 / 25.4;
// The empty name matches a bare number, read as millimetres. Units match without regard to case,
// so "21CM" reads like "21cm". A unit not listed here, "px" among them, makes Points return none.
constexpr Unit kUnits[] = {
    {"", kPointsPerMm},
    {"mm", kPointsPerMm},
    {"millimeter", kPointsPerMm},
    {"cm", 10 * kPointsPerMm},
    {"centimeter", 10 * kPointsPerMm},
    {"m", 1000 * kPointsPerMm},
    {"meter", 1000 * kPointsPerMm},
    {"in", 72.0},
    {"inch", 72.0},
    {"pt", 1.0},
    {"point", 1.0},
    {"pc", 12.0},
    {"pica", 12.0},
    {"didot", 1.065826771},
    {"cicero", 12.789921252},
};

const char* const kMargins[] = {"margin.top", "margin.bottom", "margin.left", "margin.right"};

bool IsPageLength(const std::string& name) {
  for (const char* margin : kMargins) {
    if (name == margin) return true;
  }
  return name == "size.width" || name == "size.height";
}

// None when the job lacks the setting or its text is not a length Points reads.
std::optional<double> PointsOf(const RenderJob& job, const char* name) {
  const std::string* text = job.Find(name);
  return text != nullptr ? PageGeometry::Points(*text) : std::nullopt;
}

// Points as a wkhtmltox length: a decimal point whatever the renderer's locale.
std::string PointsText(double points) {
  // Four fixed decimals: 481.8898 points gives "481.8898pt".
  char text[64];
  const std::to_chars_result end =
      std::to_chars(text, text + sizeof text, points, std::chars_format::fixed, 4);
  return std::string(text, end.ptr) + "pt";
}
}  // namespace

std::optional<double> PageGeometry::Points(const std::string& text) {
  // The number as wkhtmltox reads it: digits, a point, digits; no sign, no exponent.
  size_t end = 0;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  // Trace of "21.00cm": digits stop at the point, which is taken, more digits follow, and end is
  // 5. The number is 21 and the unit is "cm", giving 595.28 points. "-3mm" stops at 0, so the
  // empty span fails to parse. "1e3mm" leaves the unit "e3mm", which matches nothing.
  if (end < text.size() && text[end] == '.') ++end;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  double number = 0;
  const std::from_chars_result read = std::from_chars(text.data(), text.data() + end, number);
  if (read.ec != std::errc() || read.ptr != text.data() + end) return std::nullopt;
  const std::string unit = text.substr(end);
  for (const Unit& known : kUnits) {
    if (strcasecmp(unit.c_str(), known.name) == 0) return number * known.points;
  }
  return std::nullopt;
}

std::optional<PageGeometry> PageGeometry::Of(const RenderJob& job) {
  // All six lengths must read; a single missing or unreadable one gives none.
  const std::optional<double> lengths[6] = {
      PointsOf(job, "size.width"), PointsOf(job, "size.height"), PointsOf(job, kMargins[0]),
      PointsOf(job, kMargins[1]),  PointsOf(job, kMargins[2]),   PointsOf(job, kMargins[3])};
  for (const std::optional<double>& length : lengths) {
    if (!length) return std::nullopt;
  }
  PageGeometry page;
  page.width_ = *lengths[0];
  page.height_ = *lengths[1];
  page.top_ = *lengths[2];
  page.bottom_ = *lengths[3];
  page.left_ = *lengths[4];
  page.right_ = *lengths[5];
  // Margins must leave a positive area both ways: a 210 mm width with 110 mm side margins gives
  // none.
  if (page.width_ - page.left_ - page.right_ <= 0 || page.height_ - page.top_ - page.bottom_ <= 0)
    return std::nullopt;
  return page;
}

std::vector<RenderJob::Setting> PageGeometry::PrintableSettings(
    const std::vector<RenderJob::Setting>& settings) const {
  std::vector<RenderJob::Setting> printable;
  for (const RenderJob::Setting& setting : settings) {
    // Existing size and margin settings are dropped, so the ones appended below are the only ones.
    if (!IsPageLength(setting.first)) printable.push_back(setting);
  }
  for (const char* name : kMargins) printable.emplace_back(name, "0pt");
  printable.emplace_back("size.width", PointsText(width_ - left_ - right_));
  printable.emplace_back("size.height", PointsText(height_ - top_ - bottom_));
  return printable;
}

void PageGeometry::PlaceOnSheet(QPDFObjectHandle page) const {
  const QPDFObjectHandle::Rectangle printed =
      QPDFPageObjectHelper(page).getMediaBox().getArrayAsRectangle();
  // Example: printed box [0 0 482 728] on a 595.28 × 841.89 sheet with left and top margins of 57
  // gives [-57 -57 538 785]. The right and bottom margins absorb the rounding of the sheet to
  // whole points.
  const double left = printed.llx - left_;
  const double top = printed.ury + top_;
  page.replaceKey("/MediaBox",
                  QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(
                      left, top - std::round(height_), left + std::round(width_), top)));
  // The other boxes default to the media box: none of them may keep the printable area.
  for (const char* box : {"/CropBox", "/BleedBox", "/TrimBox", "/ArtBox"}) page.removeKey(box);
}
