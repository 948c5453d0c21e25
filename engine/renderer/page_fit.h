// Keeps the text of every page file at one size. WebKit (on unpatched Qt) prints a page
// laid out at a fixed width and, when anything on it is wider, lays the whole page out
// wider and shrinks it to fit, up to 0.625 of its size: one preformatted line of 400
// characters prints its whole chapter small, and is still cut off. So every page is
// printed with a user style sheet that wraps preformatted text at the printable width
// and breaks a word too long for a line. A page that still comes out smaller than the
// others (PrintScale), or that printed a picture cut at a sheet's edge (CutPictures), is
// printed again with a script, run once it has loaded, that breaks the words too long for
// a line in table cells too, finds what is still wider than the page (a table of many
// columns, a picture, a box of fixed width, text that must not wrap) and scales that alone
// down to the printable width, and sizes every picture taller than the page down to the
// printable height.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <engine/renderer/render_job.h>

class PageFit {
 public:
  // The fitting for pages printed with these settings: the script needs the printable
  // width, which settings giving size.width and both side margins tell; pictures are
  // fitted when size.height and the top and bottom margins tell the printable height.
  explicit PageFit(const std::vector<RenderJob::Setting>& settings);

  // The style sheet every page is printed with, as the data: URL the renderer reads.
  static std::string StyleSheetUrl();

  // The script run once a page has loaded; empty when the printable width is unknown.
  const std::string& Script() const { return script_; }

  // Whether the page file printed into pdf_path needs printing again with the script: it
  // came out smaller than normal, or cut a picture at a sheet's edge.
  bool Needed(const std::string& pdf_path) const;

  // The length in CSS pixels the script fits a page to for a printable length in points:
  // the length WebKit lays the page out at for print (PrintScale::kNormal points a
  // pixel), a little less for rounding.
  static double LayoutLength(double printable_points);

  // The printable width and height the settings give, in points.
  static std::optional<double> PrintableWidth(const std::vector<RenderJob::Setting>& settings);
  static std::optional<double> PrintableHeight(const std::vector<RenderJob::Setting>& settings);

 private:
  std::string script_;
  bool fits_pictures_ = false;
};
