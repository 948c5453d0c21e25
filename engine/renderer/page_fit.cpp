#include <engine/renderer/page_fit.h>

#include <qpdf/QPDF.hh>

#include <charconv>
#include <cmath>
#include <exception>

#include <engine/renderer/cut_pictures.h>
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
// 1. words too long for a line break anywhere, also in table cells, and text that must
//    not wrap (white-space pre or nowrap) reaching beyond the page wraps;
// 2. every outermost element whose box reaches beyond it is scaled down (zoom) to the
//    room from its start to the page's edge: its text with it, the rest of the page not;
// 3. so is every element whose own text still reaches beyond it.
// Then every picture taller than the page (height: 0 when unknown) comes down to its
// height. Each step reads the whole layout before it writes any style: a layout a step.
constexpr char kScript[] = R"((function (width, height) {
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
  // The scale e is drawn at: WebKit gives an element's box and sizes divided by it.
  function zoomOf(e) {
    var scale = 1;
    for (; e && e.nodeType === 1; e = e.parentNode) scale *= parseFloat(getComputedStyle(e).zoom) || 1;
    return scale;
  }
  function cellOf(node) {
    for (var e = node.parentNode; e && e !== body; e = e.parentNode) {
      if (e.localName === 'td' || e.localName === 'th') return e;
    }
    return null;
  }
  // The words of a table cell that no line of the page holds, as [text node, start, end]
  // onto found. A cell is as wide as its longest word, which word-wrap does not break, so
  // one such word widens the whole table. Words narrower than 1.5 em a letter cannot
  // reach across the page and are not measured.
  function longWords(cell, found) {
    var walker = document.createTreeWalker(cell, NodeFilter.SHOW_TEXT, null, false);
    var range = document.createRange(), node, word, scale, em;
    while ((node = walker.nextNode())) {
      if (cellOf(node) !== cell || node.parentNode.namespaceURI === svg) continue;
      var pattern = /[^ \t\n\r\f]+/g;
      em = 0;
      while ((word = pattern.exec(node.data))) {
        if (!em) {
          scale = zoomOf(node.parentNode);
          em = parseFloat(getComputedStyle(node.parentNode).fontSize) * scale || 16;
        }
        if (word[0].length * 1.5 * em <= width) continue;
        range.setStart(node, word.index);
        range.setEnd(node, word.index + word[0].length);
        if (range.getBoundingClientRect().width * scale > width + 0.5)
          found.push([node, word.index, word.index + word[0].length]);
      }
    }
  }
  // Whether nothing comes before e on the page but the margins, borders and padding of the
  // boxes round it. WebKit moves a picture that does not fit the rest of its sheet onto
  // the next one, but not one at the page's top: that must fit below what is above it.
  function atTop(e) {
    for (; e && e !== root; e = e.parentNode) {
      for (var n = e.previousSibling; n; n = n.previousSibling) {
        if (n.nodeType === 3 && /[^ \t\n\r\f]/.test(n.data)) return false;
        if (n.nodeType !== 1) continue;
        var box = n.getBoundingClientRect(), position = getComputedStyle(n).position;
        if (box.width > 0 && box.height > 0 && position !== 'absolute' && position !== 'fixed')
          return false;
      }
    }
    return true;
  }
  // Lets a word break between any two letters: its element, when it holds that word
  // alone, else a span made round it.
  function breakAnywhere(node, start, end) {
    var parent = node.parentNode;
    if (parent.textContent.replace(/^[ \t\n\r\f]+|[ \t\n\r\f]+$/g, '') ===
        node.data.substring(start, end)) {
      parent.style.setProperty('word-break', 'break-all', 'important');
      return;
    }
    node.splitText(end);
    var word = node.splitText(start);
    var span = document.createElementNS('http://www.w3.org/1999/xhtml', 'span');
    span.style.setProperty('word-break', 'break-all', 'important');
    parent.insertBefore(span, word);
    span.appendChild(word);
  }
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
    var words = [];
    for (i = 0; i < all.length; ++i) {
      e = all[i];
      if (fits(e)) continue;
      var space = getComputedStyle(e).whiteSpace;
      if (space === 'pre') found.push([e, 'pre-wrap']);
      if (space === 'nowrap') found.push([e, 'normal']);
      if (e.localName === 'td' || e.localName === 'th') longWords(e, words);
    }
    for (i = 0; i < found.length; ++i) {
      found[i][0].style.setProperty('white-space', found[i][1], 'important');
    }
    // Last word first: splitting a text node keeps the offsets before the split.
    for (i = words.length - 1; i >= 0; --i) breakAnywhere(words[i][0], words[i][1], words[i][2]);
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
  // WebKit cuts a picture taller than the room a sheet has for it where the sheet ends (a
  // cover of the usual 2:3 shape at the page's width is a little too tall): such a picture
  // is sized down to the page's height (to what is left of it below the top of the
  // picture at the page's top), its own padding and border kept, its shape kept, and set
  // at the top of its line, which then is no taller than it.
  if (height > 0) {
    var pictures = body.querySelectorAll('img, svg');
    found = [];
    for (i = 0; i < pictures.length; ++i) {
      e = pictures[i];
      if (skipped(e)) continue;
      var scale = zoomOf(e);
      box = e.getBoundingClientRect();
      var top = Math.max(box.top * scale, 0), drawn = box.height * scale;
      // A picture ending above the first sheet's foot fits as it is.
      if (!(top + drawn > height + 0.5)) continue;
      var room = top < height && atTop(e) ? height - top : height;
      if (!(drawn > room + 0.5)) continue;
      var style = getComputedStyle(e);
      var w = parseFloat(style.width), h = parseFloat(style.height);
      var factor = (room - (drawn - h * scale)) / (h * scale);
      if (w > 0 && h > 0 && factor > 0 && factor < 1) found.push([e, w * factor, h * factor]);
    }
    for (i = 0; i < found.length; ++i) {
      e = found[i][0];
      e.style.setProperty('width', found[i][1] + 'px', 'important');
      e.style.setProperty('height', found[i][2] + 'px', 'important');
      e.style.setProperty('min-width', '0', 'important');
      e.style.setProperty('min-height', '0', 'important');
      e.style.setProperty('max-width', 'none', 'important');
      e.style.setProperty('max-height', 'none', 'important');
      e.style.setProperty('vertical-align', 'top', 'important');
    }
  }
  if (kept === null) root.removeAttribute('style'); else root.setAttribute('style', kept);
}))";

// Qt keeps the printable area in whole device pixels and WebKit the layout in whole CSS
// pixels: a page fitted a little narrower (a picture a little shorter) never comes out
// larger than the print.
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

// What is left of a length of the sheet between two margins; none when a length is
// unknown or nothing is left.
std::optional<double> Between(const std::vector<RenderJob::Setting>& settings, const char* length,
                              const char* margin, const char* other_margin) {
  const std::optional<double> whole = PointsOf(settings, length);
  const std::optional<double> one = PointsOf(settings, margin);
  const std::optional<double> other = PointsOf(settings, other_margin);
  if (!whole || !one || !other || *whole - *one - *other <= 0) return std::nullopt;
  return *whole - *one - *other;
}

std::string Decimal(double number) {
  char text[32];
  const std::to_chars_result end =
      std::to_chars(text, text + sizeof text, number, std::chars_format::fixed, 1);
  return std::string(text, end.ptr);
}
}  // namespace

PageFit::PageFit(const std::vector<RenderJob::Setting>& settings) {
  const std::optional<double> width = PrintableWidth(settings);
  if (!width) return;
  const std::optional<double> height = PrintableHeight(settings);
  fits_pictures_ = height.has_value();
  script_ = std::string(kScript) + "(" + Decimal(LayoutLength(*width)) + ", " +
            Decimal(height ? LayoutLength(*height) : 0.0) + ");";
}

bool PageFit::Needed(const std::string& pdf_path) const {
  if (script_.empty()) return false;
  try {
    // Read once for both.
    QPDF pdf;
    pdf.processFile(pdf_path.c_str());
    return PrintScale::Shrunk(pdf) || (fits_pictures_ && CutPictures::Found(pdf));
  } catch (const std::exception&) {
    return false;
  }
}

std::string PageFit::StyleSheetUrl() {
  // The one form WebKit reads at once, without a loader.
  return "data:text/css;charset=utf-8;base64," + Base64(kStyleSheet);
}

double PageFit::LayoutLength(double printable_points) {
  return std::floor(printable_points / PrintScale::kNormal) - kRoundingRoom;
}

std::optional<double> PageFit::PrintableWidth(const std::vector<RenderJob::Setting>& settings) {
  return Between(settings, "size.width", "margin.left", "margin.right");
}

std::optional<double> PageFit::PrintableHeight(const std::vector<RenderJob::Setting>& settings) {
  return Between(settings, "size.height", "margin.top", "margin.bottom");
}
