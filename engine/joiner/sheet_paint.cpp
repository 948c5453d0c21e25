/*
 * Classifies a sheet as showing nothing, a fleck or something, by following its content stream. A
 * sheet whose resources hold fonts, XObjects, shadings or patterns counts as something without
 * parsing. Otherwise the parser callbacks gather operands until each operator. Operate tracks the
 * graphics state (matrix, clip, colours, alphas, line width, with a q/Q stack) and collects each
 * path as one device-space bounding box. Each painting operator adds visible fills and strokes,
 * while opaque hidden fills cut away what they cover; the first full-width opaque fill from the
 * top is taken as the background. Text, images and any operand that cannot be read end the parse
 * as something shown.
 */
#include <engine/joiner/sheet_paint.h>

#include <qpdf/QPDFPageObjectHelper.hh>

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

namespace {
// Points of slack when comparing the edges of painted boxes: the renderer works in device
// pixels, scaled.
constexpr double kSlack = 1.0;

// The share of a sheet that painting may cover and still be a fleck.
constexpr double kFleckShare = 0.01;

bool IsNonEmptyDictionary(QPDFObjectHandle dictionary) {
  return dictionary.isDictionary() && !dictionary.getKeys().empty();
}

// Resources that can only be there to be drawn: fonts, images and forms, shadings,
// patterns.
bool HasDrawingResources(QPDFObjectHandle resources) {
  // Resources that are not a dictionary, or an empty /Font or /XObject dictionary, give no reason
  // to call the sheet drawn.
  if (!resources.isDictionary()) return false;
  for (const char* kind : {"/Font", "/XObject", "/Shading", "/Pattern"}) {
    if (IsNonEmptyDictionary(resources.getKey(kind))) return true;
  }
  return false;
}
}  // namespace

// The first point sets all four edges and later points only widen them, so the box bounds every
// point added.
void SheetPaint::Box::Add(double x, double y) {
  if (empty) {
    x0 = x1 = x;
    y0 = y1 = y;
    empty = false;
    return;
  }
  x0 = std::min(x0, x);
  x1 = std::max(x1, x);
  y0 = std::min(y0, y);
  y1 = std::max(y1, y);
}

// Edges that only touch give an empty box: 0..5 and 5..9 across x do not overlap.
SheetPaint::Box SheetPaint::Box::Intersect(const Box& other) const {
  Box both;
  if (empty || other.empty) return both;
  both.x0 = std::max(x0, other.x0);
  both.y0 = std::max(y0, other.y0);
  both.x1 = std::min(x1, other.x1);
  both.y1 = std::min(y1, other.y1);
  both.empty = both.x0 >= both.x1 || both.y0 >= both.y1;
  return both;
}

// Allows kSlack points on every side, so a box reaching half a point past this one still counts as
// inside; an empty box on either side means no.
bool SheetPaint::Box::Contains(const Box& other) const {
  return !empty && !other.empty && other.x0 >= x0 - kSlack && other.y0 >= y0 - kSlack &&
         other.x1 <= x1 + kSlack && other.y1 <= y1 + kSlack;
}

bool SheetPaint::Box::Overlaps(const Box& other) const { return !Intersect(other).empty; }

double SheetPaint::Box::Area() const { return empty ? 0.0 : (x1 - x0) * (y1 - y0); }

void SheetPaint::Box::Minus(const Box& other, std::vector<Box>* rest) const {
  const Box both = Intersect(other);
  if (both.empty) {
    if (!empty) rest->push_back(*this);
    return;
  }
  // The bands below and above the overlap, then the parts left and right of it.
  const Box parts[] = {{x0, y0, x1, both.y0, false},
                       {x0, both.y1, x1, y1, false},
                       {x0, both.y0, both.x0, both.y1, false},
                       {both.x1, both.y0, x1, both.y1, false}};
  for (const Box& part : parts) {
    if (part.x0 < part.x1 && part.y0 < part.y1) rest->push_back(part);
  }
}

// White is full intensity in gray and RGB and no ink in CMYK, with out-of-range values counted
// too. A colour outside the device spaces is never white.
bool SheetPaint::Colour::IsWhite() const {
  switch (kind) {
    case kGray:
    case kRgb: return std::all_of(values.begin(), values.end(), [](double v) { return v >= 1.0; });
    case kCmyk: return std::all_of(values.begin(), values.end(), [](double v) { return v <= 0.0; });
    case kOther: return false;
  }
  return false;
}

// A kOther colour equals nothing, itself included, so an unknown colour never matches the
// background.
bool SheetPaint::Colour::operator==(const Colour& other) const {
  return kind != kOther && kind == other.kind && values == other.values;
}

// Applies first before this matrix: a translation by e = 10 followed by a scale of 2 moves points
// by 20. Operate calls it as ctm.After(m), so the cm matrix acts before the current one.
SheetPaint::Matrix SheetPaint::Matrix::After(const Matrix& first) const {
  Matrix m;
  m.a = first.a * a + first.b * c;
  m.b = first.a * b + first.b * d;
  m.c = first.c * a + first.d * c;
  m.d = first.c * b + first.d * d;
  m.e = first.e * a + first.f * c + e;
  m.f = first.e * b + first.f * d + f;
  return m;
}

// The square root of the determinant's size, the mean growth of lengths: a scale of 2 by 8 gives
// 4.
double SheetPaint::Matrix::Scale() const { return std::sqrt(std::fabs(a * d - b * c)); }

// The clip starts as the whole sheet, so each W narrows it from there.
SheetPaint::SheetPaint(QPDFObjectHandle resources, const Box& sheet)
    : resources_(resources), sheet_(sheet) {
  state_.clip = sheet;
}

// Any exception from the resources, media box or content counts as something shown, so an
// unreadable sheet is never called empty.
SheetPaint::Shown SheetPaint::WhatShows(QPDFPageObjectHelper& sheet) {
  try {
    QPDFObjectHandle resources = sheet.getAttribute("/Resources", false);
    // Only a sheet without anything to draw with needs its stream followed.
    if (HasDrawingResources(resources)) return Shown::kSomething;
    const QPDFObjectHandle::Rectangle media = sheet.getMediaBox().getArrayAsRectangle();
    Box box;
    box.Add(media.llx, media.lly);
    box.Add(media.urx, media.ury);
    SheetPaint paint(resources, box);
    sheet.parseContents(&paint);
    return paint.Result();
  } catch (const std::exception&) {
    return Shown::kSomething;
  }
}

bool SheetPaint::ShowsNothing(QPDFPageObjectHelper& sheet) {
  return WhatShows(sheet) == Shown::kNothing;
}

SheetPaint::Shown SheetPaint::Result() const {
  if (shows_) return Shown::kSomething;
  // With no uncovered fill and no stroke, either nothing was painted or hidden fills covered it
  // all.
  if (uncovered_.empty() && strokes_.empty()) return Shown::kNothing;
  // Boxes that overlap are counted twice: a sheet is only a fleck when it surely is.
  double painted = 0;
  for (const std::vector<Box>* boxes : {&uncovered_, &strokes_}) {
    for (const Box& box : *boxes) painted += box.Intersect(sheet_).Area();
  }
  // On a 595 by 842 sheet the limit is about 5,010 square points, so one 70 by 70 box is a fleck
  // and a 71 by 71 one is not.
  return painted < kFleckShare * sheet_.Area() ? Shown::kFleck : Shown::kSomething;
}

// Operands pile up until their operator and are cleared after it, so each operator sees only its
// own.
void SheetPaint::handleObject(QPDFObjectHandle object) {
  if (object.isInlineImage()) {
    Shows();
  } else if (object.isOperator()) {
    Operate(object.getOperatorValue());
    operands_.clear();
  } else {
    operands_.push_back(object);
  }
}

// Checks for at least count numbers from first; extra operands pass, so cm followed by seven
// numbers reads the first six.
bool SheetPaint::NumbersFrom(size_t first, size_t count) {
  if (operands_.size() < first + count) return false;
  for (size_t i = first; i < first + count; ++i) {
    if (!operands_[i].isNumber()) return false;
  }
  return true;
}

double SheetPaint::Number(size_t index) { return operands_[index].getNumericValue(); }

// Once something shows, nothing later can change the result, so the parse stops here.
void SheetPaint::Shows() {
  shows_ = true;
  terminateParsing();
}

void SheetPaint::Operate(const std::string& op) {
  if (op == "q") {
    saved_.push_back(state_);
  } else if (op == "Q") {
    if (!saved_.empty()) {
      state_ = saved_.back();
      saved_.pop_back();
    }
  } else if (op == "cm") {
    if (!NumbersFrom(0, 6)) return Shows();
    const Matrix m{Number(0), Number(1), Number(2), Number(3), Number(4), Number(5)};
    state_.ctm = state_.ctm.After(m);
  } else if (op == "m" || op == "l") {
    if (!NumbersFrom(0, 2)) return Shows();
    AddPoint(Number(0), Number(1));
  } else if (op == "c" || op == "v" || op == "y") {
    // c gives two control points and an end, while v and y give one and an end. Control points are
    // added too, so the box may exceed the curve but never falls short of it.
    const size_t count = op == "c" ? 6 : 4;
    if (!NumbersFrom(0, count)) return Shows();
    for (size_t i = 0; i < count; i += 2) AddPoint(Number(i), Number(i + 1));
  } else if (op == "re") {
    if (!NumbersFrom(0, 4)) return Shows();
    const double x = Number(0), y = Number(1), w = Number(2), h = Number(3);
    // All four corners go through the matrix, so a rotated rectangle gets the box around its
    // corners.
    AddPoint(x, y);
    AddPoint(x + w, y);
    AddPoint(x, y + h);
    AddPoint(x + w, y + h);
  } else if (op == "W" || op == "W*") {
    // The clip waits for the next painting operator and applies after that operator's own
    // painting.
    clip_next_ = true;
  } else if (op == "f" || op == "F" || op == "f*") {
    Paint(true, false);
  } else if (op == "S" || op == "s") {
    Paint(false, true);
  } else if (op == "B" || op == "B*" || op == "b" || op == "b*") {
    Paint(true, true);
  } else if (op == "n") {
    Paint(false, false);
  } else if (op == "cs" || op == "CS") {
    if (operands_.empty() || !operands_[0].isName()) return Shows();
    // A new colour space starts at its initial colour.
    *(op == "cs" ? &state_.fill : &state_.stroke) =
        InitialColour(SpaceNamed(operands_[0].getName()));
  } else if (op == "sc" || op == "scn" || op == "SC" || op == "SCN") {
    Colour* colour = (op == "sc" || op == "scn") ? &state_.fill : &state_.stroke;
    // A pattern is named, not given in numbers: it is never compared.
    if (colour->kind == Colour::kOther || operands_.size() != colour->values.size() ||
        !NumbersFrom(0, operands_.size())) {
      // A count that does not fit the current space, such as three numbers after a gray space,
      // makes the colour unknown.
      colour->kind = Colour::kOther;
    } else {
      for (size_t i = 0; i < operands_.size(); ++i) colour->values[i] = Number(i);
    }
  } else if (op == "g" || op == "G") {
    SetDeviceColour(op == "g" ? &state_.fill : &state_.stroke, "/DeviceGray");
  } else if (op == "rg" || op == "RG") {
    SetDeviceColour(op == "rg" ? &state_.fill : &state_.stroke, "/DeviceRGB");
  } else if (op == "k" || op == "K") {
    SetDeviceColour(op == "k" ? &state_.fill : &state_.stroke, "/DeviceCMYK");
  } else if (op == "gs") {
    if (operands_.empty() || !operands_[0].isName()) return Shows();
    SetGraphicsState(operands_[0].getName());
  } else if (op == "w") {
    if (!NumbersFrom(0, 1)) return Shows();
    state_.line_width = std::fabs(Number(0));
  } else if (op == "Tj" || op == "TJ" || op == "'" || op == "\"" || op == "Do" || op == "sh" ||
             op == "BI") {
    Shows();
  }
  // Everything else (line style, text state, marked content) paints nothing itself.
}

// Stores the device-space point (a*x + c*y + e, b*x + d*y + f) into the current path's box.
void SheetPaint::AddPoint(double x, double y) {
  const Matrix& m = state_.ctm;
  path_.Add(m.a * x + m.c * y + m.e, m.b * x + m.d * y + m.f);
}

std::string SheetPaint::SpaceNamed(const std::string& name) {
  // A /ColorSpace entry is followed only when it is itself a name, so array spaces give an empty
  // name and an unknown colour.
  if (name == "/DeviceGray" || name == "/DeviceRGB" || name == "/DeviceCMYK") return name;
  QPDFObjectHandle spaces =
      resources_.isDictionary() ? resources_.getKey("/ColorSpace") : QPDFObjectHandle::newNull();
  QPDFObjectHandle space = spaces.isDictionary() ? spaces.getKey(name) : spaces;
  return space.isName() ? space.getName() : std::string();
}

// Each device space starts at black: gray 0, RGB 0 0 0, CMYK 0 0 0 1.
SheetPaint::Colour SheetPaint::InitialColour(const std::string& space) {
  Colour colour;
  if (space == "/DeviceGray") {
    colour.kind = Colour::kGray;
    colour.values = {0.0};
  } else if (space == "/DeviceRGB") {
    colour.kind = Colour::kRgb;
    colour.values = {0.0, 0.0, 0.0};
  } else if (space == "/DeviceCMYK") {
    colour.kind = Colour::kCmyk;
    colour.values = {0.0, 0.0, 0.0, 1.0};
  } else {
    colour.kind = Colour::kOther;
    colour.values.clear();
  }
  return colour;
}

void SheetPaint::SetDeviceColour(Colour* colour, const std::string& space) {
  *colour = InitialColour(space);
  if (!NumbersFrom(0, colour->values.size()) || operands_.size() != colour->values.size()) {
    colour->kind = Colour::kOther;
    return;
  }
  for (size_t i = 0; i < colour->values.size(); ++i) colour->values[i] = Number(i);
}

// A graphics state that is not in /ExtGState ends the parse as shown. A soft mask sets both alphas
// to -1: not 0, so paint still shows, and not 1, so fills under it hide nothing.
void SheetPaint::SetGraphicsState(const std::string& name) {
  QPDFObjectHandle states =
      resources_.isDictionary() ? resources_.getKey("/ExtGState") : QPDFObjectHandle::newNull();
  QPDFObjectHandle gs = states.isDictionary() ? states.getKey(name) : states;
  if (!gs.isDictionary()) return Shows();
  QPDFObjectHandle mask = gs.getKey("/SMask");
  if (!mask.isNull() && !mask.isNameAndEquals("/None")) {
    state_.fill_alpha = state_.stroke_alpha = -1;
    return;
  }
  if (gs.getKey("/ca").isNumber()) state_.fill_alpha = gs.getKey("/ca").getNumericValue();
  if (gs.getKey("/CA").isNumber()) state_.stroke_alpha = gs.getKey("/CA").getNumericValue();
}

void SheetPaint::Paint(bool fill, bool stroke) {
  // Fills are cut to the clip before they are judged, while strokes are judged on the path and
  // then widened. The path is cleared after every painting operator, n included.
  if (fill) Fill(path_.Intersect(state_.clip));
  // A stroke reaches past its path by half its width: only its colour can hide it.
  if (stroke && Visible(path_, state_.stroke, state_.stroke_alpha, false)) {
    const Box reach = StrokeBox().Intersect(state_.clip);
    if (!reach.empty) strokes_.push_back(reach);
  }
  if (clip_next_) {
    state_.clip = state_.clip.Intersect(path_);
    // The first clip becomes the printable area that the background is measured against.
    if (!printable_) printable_ = state_.clip;
  }
  clip_next_ = false;
  path_ = Box();
}

void SheetPaint::Fill(const Box& box) {
  // A visible fill is kept as uncovered paint. An opaque fill that Visible rejects, whether white,
  // in the background colour or the background itself, removes what it covers.
  if (Visible(box, state_.fill, state_.fill_alpha, true)) {
    uncovered_.push_back(box);
    return;
  }
  // An opaque fill that shows nothing hides whatever it covers.
  if (state_.fill_alpha != 1 || box.empty) return;
  std::vector<Box> left;
  for (const Box& shown : uncovered_) {
    // Paint wholly inside box is dropped; any other paint keeps its parts outside box, untouched
    // paint whole.
    if (!box.Contains(shown)) shown.Minus(box, &left);
  }
  uncovered_.swap(left);
}

SheetPaint::Box SheetPaint::StrokeBox() const {
  if (path_.empty) return path_;
  // Half the line width in device space: width 2 under a matrix of scale 1.5 adds 1.5 on every
  // side.
  const double half = state_.line_width * state_.ctm.Scale() / 2;
  Box reach = path_;
  reach.Add(path_.x0 - half, path_.y0 - half);
  reach.Add(path_.x1 + half, path_.y1 + half);
  return reach;
}

void SheetPaint::handleEOF() {}

bool SheetPaint::Visible(const Box& box, const Colour& colour, double alpha, bool fill) {
  // Besides judging the paint, marks the first paint and takes the whole sheet as the printable
  // area when no clip has set one.
  if (alpha == 0 || (fill && box.empty)) return false;
  const bool first = !painted_;
  painted_ = true;
  if (!printable_) printable_ = sheet_;
  // The document's background on this sheet: the first fill, opaque and of a plain
  // colour, from the top of the printable area across its whole width, clipped to nothing
  // smaller than that area.
  if (first && fill && alpha == 1 && colour.kind != Colour::kOther &&
      box.x0 <= printable_->x0 + kSlack && box.x1 >= printable_->x1 - kSlack &&
      box.y1 >= printable_->y1 - kSlack && state_.clip.Contains(*printable_)) {
    background_ = Background{box, colour};
    return false;
  }
  const bool plain_background = !background_ || background_->colour.IsWhite();
  // White is hidden on a white or absent background. On a coloured background only a white fill
  // lying wholly off it is hidden, so white strokes count.
  if (colour.IsWhite() && (plain_background || (fill && !box.Overlaps(background_->box))))
    return false;
  if (fill && background_ && colour == background_->colour && background_->box.Contains(box))
    return false;
  return true;
}
