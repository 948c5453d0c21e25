#include <engine/renderer/page_fit.h>

#include <charconv>
#include <cmath>

#include <engine/protocol/render_protocol.h>
#include <engine/renderer/page_geometry.h>
#include <engine/renderer/print_scale.h>

namespace {
// Preformatted text wraps where the printable width ends, holding over every rule of
// the book (!important in a user style sheet), and a word too long for a line breaks
// anywhere in it, in code (where paths and names run long; not important, so an element
// may still say otherwise: a word set apart in a block of its own must not break between
// its letters). Not in links: books set numbers and marks as links in boxes narrower
// than their text (a paragraph's number beside it), which must stay whole. Breaking
// words everywhere would cost every page a tenth more layout: other text has its
// over-long words broken by the fitting script, on the pages that need it.
constexpr char kStyleSheet[] =
    "pre, pre *, listing, xmp, plaintext { white-space: pre-wrap !important; }\n"
    "pre, listing, xmp, plaintext, code, tt, kbd, samp { word-wrap: break-word; }\n";

// Lays the page out at the print width (the root's own width, which the print gives it,
// set for a moment), then, while anything reaches beyond the page:
// 1. words too long for a line break anywhere, and text that must not wrap (white-space
//    pre or nowrap) reaching beyond the page wraps;
// 2. every outermost element whose box reaches beyond it is scaled down (zoom) to the
//    room from its start to the page's edge: its text with it, the rest of the page not;
// 3. so is every element whose own text still reaches beyond it.
// Each step reads the whole layout before it writes any style: a layout a step.
constexpr char kScript[] = R"((function (width) {
  var root = document.documentElement, body = document.body;
  if (!root || !body) return;
  var svg = 'http://www.w3.org/2000/svg';
  var kept = root.getAttribute('style');
  var margins = getComputedStyle(root);
  root.style.setProperty('box-sizing', 'border-box', 'important');
  root.style.setProperty('width', (width - parseFloat(margins.marginLeft) -
      parseFloat(margins.marginRight)) + 'px', 'important');
  root.style.setProperty('min-width', '0', 'important');
  root.style.setProperty('max-width', 'none', 'important');
  var all = body.getElementsByTagName('*');
  function boxFits(box) { return box.left >= -0.5 && box.right <= width + 0.5; }
  function textFits(box, e) {
    return box.left + e.scrollWidth <= width + 0.5 && box.right - e.scrollWidth >= -0.5;
  }
  function fits(e) { var box = e.getBoundingClientRect(); return boxFits(box) && textFits(box, e); }
  // The document's own width: the root's in standards mode, the body's in quirks mode.
  var whole = document.compatMode === 'BackCompat' ? body : root;
  function fitsPage() { return whole.scrollWidth <= width + 0.5; }
  function skipped(e) { return e.namespaceURI === svg && e.ownerSVGElement; }
  // The zoom that brings what e needs down to the room left on the page; 1 when none is.
  function zoomFor(e, box, need) {
    var room = getComputedStyle(e).direction === 'rtl' ? Math.min(box.right, width) :
        width - Math.max(box.left, 0);
    return room > 0 && need > room ? Math.floor(room / need * 1000) / 1000 : 1;
  }
  function zoom(list) {
    for (var i = 0; i < list.length; ++i) {
      if (list[i][1] < 1) list[i][0].style.setProperty('zoom', String(list[i][1]), 'important');
    }
  }
  var i, e, box, found = [];
  if (!fitsPage()) {
    body.style.setProperty('word-wrap', 'break-word');
    for (i = 0; i < all.length; ++i) {
      e = all[i];
      if (fits(e)) continue;
      var space = getComputedStyle(e).whiteSpace;
      if (space === 'pre') found.push([e, 'pre-wrap']);
      if (space === 'nowrap') found.push([e, 'normal']);
    }
    for (i = 0; i < found.length; ++i) {
      found[i][0].style.setProperty('white-space', found[i][1], 'important');
    }
  }
  if (!fitsPage()) {
    var outer = null;
    found = [];
    for (i = 0; i < all.length; ++i) {
      e = all[i];
      if ((outer && outer.contains(e)) || skipped(e)) continue;
      box = e.getBoundingClientRect();
      if (boxFits(box) || box.width <= 0) continue;
      outer = e;
      found.push([e, zoomFor(e, box, Math.max(box.width, e.scrollWidth))]);
    }
    zoom(found);
  }
  if (!fitsPage()) {
    found = [];
    for (i = 0; i < all.length; ++i) {
      e = all[i];
      if (skipped(e) || fits(e)) continue;
      var own = true;
      for (var child = e.firstElementChild; own && child; child = child.nextElementSibling) {
        own = fits(child);
      }
      if (own) found.push([e, zoomFor(e, e.getBoundingClientRect(), e.scrollWidth)]);
    }
    zoom(found);
  }
  if (kept === null) root.removeAttribute('style'); else root.setAttribute('style', kept);
}))";

// Qt keeps the printable width in whole device pixels and WebKit the layout width in
// whole CSS pixels: a page fitted a little narrower never comes out wider than the print.
constexpr double kRoundingRoom = 2.0;

std::string Base64(const std::string& bytes) {
  static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const unsigned n = static_cast<unsigned char>(bytes[i]) << 16 |
                       static_cast<unsigned char>(bytes[i + 1]) << 8 |
                       static_cast<unsigned char>(bytes[i + 2]);
    for (int shift : {18, 12, 6, 0}) text += kDigits[(n >> shift) & 63];
  }
  if (i < bytes.size()) {
    const bool two = i + 1 < bytes.size();
    const unsigned n = static_cast<unsigned char>(bytes[i]) << 16 |
                       (two ? static_cast<unsigned char>(bytes[i + 1]) << 8 : 0);
    text += kDigits[(n >> 18) & 63];
    text += kDigits[(n >> 12) & 63];
    text += two ? kDigits[(n >> 6) & 63] : '=';
    text += '=';
  }
  return text;
}

const std::string* Find(const std::vector<RenderJob::Setting>& settings, const char* name) {
  for (const RenderJob::Setting& setting : settings) {
    if (setting.first == name) return &setting.second;
  }
  return nullptr;
}

std::optional<double> PointsOf(const std::vector<RenderJob::Setting>& settings, const char* name) {
  const std::string* text = Find(settings, name);
  return text != nullptr ? PageGeometry::Points(*text) : std::nullopt;
}
}  // namespace

PageFit::PageFit(const std::vector<RenderJob::Setting>& settings) {
  const std::optional<double> printable = PrintableWidth(settings);
  if (!printable) return;
  char width[32];
  const std::to_chars_result end = std::to_chars(
      width, width + sizeof width, LayoutWidth(*printable), std::chars_format::fixed, 1);
  script_ = std::string(kScript) + "(" + std::string(width, end.ptr) + ");";
}

std::string PageFit::StyleSheetUrl() {
  // The one form WebKit reads at once, without a loader. The engine's link-target marks
  // take their style from the same sheet.
  return "data:text/css;charset=utf-8;base64," +
         Base64(kStyleSheet + render_protocol::LinkTargetMarkStyle());
}

double PageFit::LayoutWidth(double printable_points) {
  return std::floor(printable_points / PrintScale::kNormal) - kRoundingRoom;
}

std::optional<double> PageFit::PrintableWidth(const std::vector<RenderJob::Setting>& settings) {
  const std::optional<double> width = PointsOf(settings, "size.width");
  const std::optional<double> left = PointsOf(settings, "margin.left");
  const std::optional<double> right = PointsOf(settings, "margin.right");
  if (!width || !left || !right || *width - *left - *right <= 0) return std::nullopt;
  return *width - *left - *right;
}
