#include <engine/renderer/cut_pictures.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <algorithm>
#include <exception>
#include <set>
#include <vector>

namespace {
// Points a picture may reach past its sheet and still be whole: the renderer places it in
// device pixels, scaled.
constexpr double kSlack = 1.0;

// The names under which a sheet's resources hold images.
std::set<std::string> ImageNames(QPDFPageObjectHelper& sheet) {
  std::set<std::string> names;
  QPDFObjectHandle resources = sheet.getAttribute("/Resources", false);
  QPDFObjectHandle objects =
      resources.isDictionary() ? resources.getKey("/XObject") : QPDFObjectHandle::newNull();
  if (!objects.isDictionary()) return names;
  for (const std::string& name : objects.getKeys()) {
    QPDFObjectHandle object = objects.getKey(name);
    if (object.isStream() && object.getDict().getKey("/Subtype").isNameAndEquals("/Image"))
      names.insert(name);
  }
  return names;
}

// Follows a sheet's content stream for the images it draws: an image fills the unit square
// of the transformation in effect, so its corners tell where it lies on the sheet.
class ImageReach : public QPDFObjectHandle::ParserCallbacks {
 public:
  ImageReach(std::set<std::string> images, double bottom, double top)
      : images_(std::move(images)), bottom_(bottom), top_(top) {}

  void handleObject(QPDFObjectHandle object) override {
    if (!object.isOperator()) {
      operands_.push_back(object);
      return;
    }
    const std::string op = object.getOperatorValue();
    if (op == "q") {
      saved_.push_back(ctm_);
    } else if (op == "Q") {
      if (!saved_.empty()) {
        ctm_ = saved_.back();
        saved_.pop_back();
      }
    } else if (op == "cm" && Numbers()) {
      std::vector<double> m;
      for (QPDFObjectHandle& operand : operands_) m.push_back(operand.getNumericValue());
      ctm_ = {m[0] * ctm_[0] + m[1] * ctm_[2],           m[0] * ctm_[1] + m[1] * ctm_[3],
              m[2] * ctm_[0] + m[3] * ctm_[2],           m[2] * ctm_[1] + m[3] * ctm_[3],
              m[4] * ctm_[0] + m[5] * ctm_[2] + ctm_[4], m[4] * ctm_[1] + m[5] * ctm_[3] + ctm_[5]};
    } else if (op == "Do" && operands_.size() == 1 && operands_[0].isName() &&
               images_.count(operands_[0].getName()) > 0) {
      // The heights of the unit square's corners.
      const double ys[] = {ctm_[5], ctm_[3] + ctm_[5], ctm_[1] + ctm_[5],
                           ctm_[1] + ctm_[3] + ctm_[5]};
      if (*std::min_element(std::begin(ys), std::end(ys)) < bottom_ - kSlack ||
          *std::max_element(std::begin(ys), std::end(ys)) > top_ + kSlack) {
        cut_ = true;
        terminateParsing();
      }
    }
    operands_.clear();
  }
  void handleEOF() override {}

  bool cut() const { return cut_; }

 private:
  bool Numbers() {
    if (operands_.size() != 6) return false;
    for (QPDFObjectHandle& operand : operands_) {
      if (!operand.isNumber()) return false;
    }
    return true;
  }

  std::set<std::string> images_;
  double bottom_, top_;
  std::vector<QPDFObjectHandle> operands_;
  // a b c d e f, as the operands of cm.
  std::vector<double> ctm_{1, 0, 0, 1, 0, 0};
  std::vector<std::vector<double>> saved_;
  bool cut_ = false;
};
}  // namespace

bool CutPictures::Found(const std::string& pdf_path) {
  try {
    QPDF pdf;
    pdf.processFile(pdf_path.c_str());
    for (QPDFPageObjectHelper& sheet : QPDFPageDocumentHelper(pdf).getAllPages()) {
      std::set<std::string> images = ImageNames(sheet);
      // Most sheets draw no picture: their streams need not be read.
      if (images.empty()) continue;
      const QPDFObjectHandle::Rectangle media = sheet.getMediaBox().getArrayAsRectangle();
      ImageReach reach(std::move(images), std::min(media.lly, media.ury),
                       std::max(media.lly, media.ury));
      sheet.parseContents(&reach);
      if (reach.cut()) return true;
    }
  } catch (const std::exception&) {
  }
  return false;
}
