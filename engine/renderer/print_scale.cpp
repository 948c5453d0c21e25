#include <engine/renderer/print_scale.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <cmath>
#include <exception>
#include <map>

namespace {
// Scales closer than this are one size to a reader (and to the rounding of the PDF's
// numbers).
constexpr double kSameScale = 0.0005;

bool IsTextShown(const std::string& op) {
  return op == "Tj" || op == "TJ" || op == "'" || op == "\"";
}

bool IsPathPainted(const std::string& op) {
  for (const char* painting : {"f", "F", "f*", "S", "s", "B", "B*", "b", "b*"}) {
    if (op == painting) return true;
  }
  return false;
}

// Follows a page's content for the scale where text is shown (or, for the first
// painting only, where anything is painted: WebKit paints each page's background first,
// at the page's scale, also on a page without text). A uniform scale is the square root
// of a transformation's determinant, and determinants multiply, so the order in which
// transformations combine does not matter here.
class ScaleReader : public QPDFObjectHandle::ParserCallbacks {
 public:
  // first_only: stop at the first text shown or path painted.
  explicit ScaleReader(bool first_only) : first_only_(first_only) {}

  void handleObject(QPDFObjectHandle object) override {
    if (!object.isOperator()) {
      operands_.push_back(object);
      return;
    }
    const std::string op = object.getOperatorValue();
    if (op == "q") {
      saved_.push_back(graphics_);
    } else if (op == "Q") {
      if (!saved_.empty()) {
        graphics_ = saved_.back();
        saved_.pop_back();
      }
    } else if (op == "cm") {
      graphics_ *= Determinant();
    } else if (op == "BT") {
      text_ = 1;
    } else if (op == "Tm") {
      text_ = Determinant();
    } else if (IsTextShown(op) || (first_only_ && IsPathPainted(op))) {
      const double scale = std::sqrt(std::fabs(graphics_ * (IsTextShown(op) ? text_ : 1)));
      ++shown_[std::lround(scale / kSameScale)];
      if (first_only_) terminateParsing();
    }
    operands_.clear();
  }
  void handleEOF() override {}

  // The scale most text was shown at; 0 when none was.
  double MostUsed() const {
    long scale = 0;
    int count = 0;
    for (const auto& [rounded, times] : shown_) {
      if (times > count) {
        scale = rounded;
        count = times;
      }
    }
    return static_cast<double>(scale) * kSameScale;
  }

 private:
  // The determinant of the matrix given by the operator's six operands (1 when they are
  // not six numbers).
  double Determinant() {
    if (operands_.size() != 6) return 1;
    for (QPDFObjectHandle& operand : operands_) {
      if (!operand.isNumber()) return 1;
    }
    return operands_[0].getNumericValue() * operands_[3].getNumericValue() -
           operands_[1].getNumericValue() * operands_[2].getNumericValue();
  }

  bool first_only_;
  std::vector<QPDFObjectHandle> operands_;
  double graphics_ = 1;
  double text_ = 1;
  std::vector<double> saved_;
  std::map<long, int> shown_;
};
}  // namespace

std::vector<double> PrintScale::OfPages(const std::string& pdf_path) {
  std::vector<double> scales;
  try {
    QPDF pdf;
    pdf.processFile(pdf_path.c_str());
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
      ScaleReader reader(false);
      page.parseContents(&reader);
      scales.push_back(reader.MostUsed());
    }
  } catch (const std::exception&) {
    return {};
  }
  return scales;
}

bool PrintScale::Shrunk(const std::string& pdf_path) {
  try {
    QPDF pdf;
    pdf.processFile(pdf_path.c_str());
    return Shrunk(pdf);
  } catch (const std::exception&) {
    return false;
  }
}

bool PrintScale::Shrunk(QPDF& pdf) {
  try {
    // The first page that paints anything tells: WebKit prints a file at one scale.
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
      ScaleReader reader(true);
      page.parseContents(&reader);
      const double scale = reader.MostUsed();
      if (scale > 0) return scale < kNormal - kSameScale;
    }
  } catch (const std::exception&) {
  }
  return false;
}
