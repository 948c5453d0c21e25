// Follows what one sheet's content stream paints, to tell whether anything shows on the
// paper. The renderer paints every sheet's part of the document background first: white,
// or the colour of the book's root or body; a sheet showing only that background (or
// white on white, or colour that later fills of the background cover again) shows nothing
// a reader would miss. Text, images, shadings, patterns and any other painting do show;
// so does a stream this cannot read: only a sheet it is sure of counts as showing nothing.
// A sheet without text, images, shadings or patterns whose painting covers less than
// 1 % of it shows a fleck: the last points of a page's side band or border run over onto
// a sheet of their own.
#pragma once

#include <optional>
#include <vector>

#include <qpdf/QPDFObjectHandle.hh>

class QPDFPageObjectHelper;

class SheetPaint : public QPDFObjectHandle::ParserCallbacks {
 public:
  enum class Shown { kNothing, kFleck, kSomething };
  // What the sheet shows on the paper.
  static Shown WhatShows(QPDFPageObjectHelper& sheet);
  // Whether the sheet shows nothing on the paper.
  static bool ShowsNothing(QPDFPageObjectHelper& sheet);

  void handleObject(QPDFObjectHandle object) override;
  void handleEOF() override;

 private:
  struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty = true;
    void Add(double x, double y);
    Box Intersect(const Box& other) const;
    bool Contains(const Box& other) const;
    bool Overlaps(const Box& other) const;
    double Area() const;
    // What is left of this box outside other, as up to four boxes added to rest.
    void Minus(const Box& other, std::vector<Box>* rest) const;
  };
  // A colour as set: its kind and components. kOther (a pattern, an unknown space) is
  // never taken for white or for the background's colour.
  struct Colour {
    enum Kind { kGray, kRgb, kCmyk, kOther } kind = kGray;
    std::vector<double> values{0.0};
    bool IsWhite() const;
    bool operator==(const Colour& other) const;
  };
  struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    // This matrix applied after first.
    Matrix After(const Matrix& first) const;
    // How much it scales lengths (the square root of its determinant's size).
    double Scale() const;
  };
  struct State {
    Matrix ctm;
    Colour fill, stroke;
    // Opacity of fills and strokes; below 0 when a soft mask makes it unknown.
    double fill_alpha = 1, stroke_alpha = 1;
    double line_width = 1;
    Box clip;
  };
  struct Background {
    Box box;
    Colour colour;
  };

  SheetPaint(QPDFObjectHandle resources, const Box& sheet);

  void Operate(const std::string& op);
  void AddPoint(double x, double y);
  // A device colour space's initial colour (black); kOther for any other space.
  static Colour InitialColour(const std::string& space);
  // Sets a colour in a device space from the operands.
  void SetDeviceColour(Colour* colour, const std::string& space);
  std::string SpaceNamed(const std::string& name);
  void SetGraphicsState(const std::string& name);
  // Paints the current path, then clips to it when a clip was asked for.
  void Paint(bool fill, bool stroke);
  // A fill of box with the current colour: one that can be seen waits in uncovered_ until
  // the end, unless later opaque fills that show nothing cover it.
  void Fill(const Box& box);
  // The box the current path's stroke reaches: the path's, grown by half the line width.
  Box StrokeBox() const;
  // What the stream has shown once it has been followed to its end.
  Shown Result() const;
  // Whether a fill or stroke of colour at opacity over box can be seen.
  bool Visible(const Box& box, const Colour& colour, double alpha, bool fill);
  void Shows();
  bool NumbersFrom(size_t first, size_t count);
  double Number(size_t index);

  QPDFObjectHandle resources_;
  std::vector<QPDFObjectHandle> operands_;
  State state_;
  std::vector<State> saved_;
  Box path_;
  bool clip_next_ = false;
  // The sheet's printable area: the first clip the stream sets, else the whole sheet.
  std::optional<Box> printable_;
  Box sheet_;
  bool painted_ = false;
  std::optional<Background> background_;
  // What shows of the fills that can be seen, and every stroke that can (a stroke's
  // width makes what it covers uncertain: nothing hides it).
  std::vector<Box> uncovered_;
  std::vector<Box> strokes_;
  bool shows_ = false;
};
