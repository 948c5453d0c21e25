#include <engine/renderer/cut_pictures.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <algorithm>
#include <exception>
#include <map>
#include <set>
#include <vector>

namespace {
// Points a picture may reach past its sheet and still be whole: the renderer places it in
// device pixels, scaled.
constexpr double kSlack = 1.0;

// The share of the sheet's height a picture cut at its edge takes at least. WebKit moves a
// picture that does not fit the rest of a sheet onto the next one; it cuts one taller
// than a sheet, or one nearly as tall that nothing but margins precedes. Smaller images
// reach past a sheet when they belong to a box that does: Qt draws the rounded corners
// and shadows of boxes as small images, which fitting cannot mend.
constexpr double kShare = 0.5;

// The pixels high an image is at least to be taken for a picture (a box's corner is a
// few).
constexpr long long kLeastPixels = 32;

// The objects a sheet's resources may draw, by object, with the name each goes by; not
// read yet.
std::map<QPDFObjGen, std::string> Drawables(QPDFPageObjectHelper& sheet) {
  std::map<QPDFObjGen, std::string> drawables;
  QPDFObjectHandle resources = sheet.getAttribute("/Resources", false);
  QPDFObjectHandle objects =
      resources.isDictionary() ? resources.getKey("/XObject") : QPDFObjectHandle::newNull();
  if (!objects.isDictionary()) return drawables;
  // Not getKeys(), which reads every object to leave out those that are null.
  for (const auto& [name, object] : objects.getDictAsMap()) {
    if (object.isIndirect()) drawables.emplace(object.getObjGen(), name);
  }
  return drawables;
}

bool IsPicture(QPDFObjectHandle object) {
  if (!object.isStream()) return false;
  QPDFObjectHandle dictionary = object.getDict();
  QPDFObjectHandle height = dictionary.getKey("/Height");
  return dictionary.getKey("/Subtype").isNameAndEquals("/Image") && height.isInteger() &&
         height.getIntValue() >= kLeastPixels;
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
      const double low = *std::min_element(std::begin(ys), std::end(ys));
      const double high = *std::max_element(std::begin(ys), std::end(ys));
      if (high - low > kShare * (top_ - bottom_) &&
          (low < bottom_ - kSlack || high > top_ + kSlack)) {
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
    return Found(pdf);
  } catch (const std::exception&) {
    return false;
  }
}

bool CutPictures::Found(QPDF& pdf) {
  try {
    std::vector<QPDFPageObjectHelper> sheets = QPDFPageDocumentHelper(pdf).getAllPages();
    std::map<QPDFObjGen, std::string> next;
    for (size_t i = sheets.size(); i-- > 0;) {
      const std::map<QPDFObjGen, std::string> drawables = Drawables(sheets[i]);
      // A cut picture is drawn on the sheet after it too: only a sheet sharing a picture
      // with the next needs its stream read, and only for that picture. Objects are read
      // only then: a sheet's resources name many.
      std::set<std::string> shared;
      for (const auto& [object, name] : drawables) {
        if (next.count(object) > 0 && IsPicture(pdf.getObjectByObjGen(object))) shared.insert(name);
      }
      next = drawables;
      if (shared.empty()) continue;
      const QPDFObjectHandle::Rectangle media = sheets[i].getMediaBox().getArrayAsRectangle();
      ImageReach reach(std::move(shared), std::min(media.lly, media.ury),
                       std::max(media.lly, media.ury));
      sheets[i].parseContents(&reach);
      if (reach.cut()) return true;
    }
  } catch (const std::exception&) {
  }
  return false;
}
