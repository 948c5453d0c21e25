/*
 * Opens PDF files with qpdf and reduces each one to a single fact a test can check: the whole
 * document as searchable text, whether that text names a local path, how many links jump inside
 * the document, how many image and font-file streams it stores, and the smallest size its text is
 * drawn at. Each function opens its own QPDF, so the calls share no state and can run in any
 * order. A read failure is caught as std::exception and gives an empty or zero result. For text
 * size, each page's content stream is fed through TextSizes.
 */
#include "pdf_inspection.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <vector>

namespace {
// Follows a content stream for the size of the text it shows. A uniform scale is the
// square root of a transformation's determinant, and determinants multiply.
class TextSizes : public QPDFObjectHandle::ParserCallbacks {
 public:
  // Operands arrive before their operator, so they pile up until an operator comes and are cleared
  // after it, whether or not that operator was handled.
  void handleObject(QPDFObjectHandle object) override {
    if (!object.isOperator()) {
      operands_.push_back(object);
      return;
    }
    const std::string op = object.getOperatorValue();
    if (op == "q") {
      saved_.push_back(graphics_);
    } else if (op == "Q" && !saved_.empty()) {
      graphics_ = saved_.back();
      saved_.pop_back();
    } else if (op == "cm") {
      // cm concatenates a matrix, so its determinant multiplies into the running value: cm 2 0 0 3
      // gives 6, and a later cm 0.5 0 0 0.5 brings it to 1.5.
      graphics_ *= Determinant();
    } else if (op == "BT") {
      text_ = 1;
    } else if (op == "Tm") {
      // Tm replaces the text matrix instead of concatenating, so its determinant replaces text_.
      text_ = Determinant();
    } else if (op == "Tf" && operands_.size() == 2 && operands_[1].isNumber()) {
      size_ = std::fabs(operands_[1].getNumericValue());
    } else if (op == "Tj" || op == "TJ" || op == "'" || op == "\"") {
      // Font size 10 under cm 2 0 0 2 (determinant 4) is recorded as 10 × sqrt(4) = 20 pt.
      const double size = size_ * std::sqrt(std::fabs(graphics_ * text_));
      smallest_ = smallest_ == 0 ? size : std::min(smallest_, size);
    }
    operands_.clear();
  }
  void handleEOF() override {}

  double smallest() const { return smallest_; }

 private:
  // Reads a b c d e f from the pending operands and returns ad − bc; any other operand count, or
  // any non-number, counts as scale 1.
  double Determinant() {
    if (operands_.size() != 6) return 1;
    for (QPDFObjectHandle& operand : operands_) {
      if (!operand.isNumber()) return 1;
    }
    return operands_[0].getNumericValue() * operands_[3].getNumericValue() -
           operands_[1].getNumericValue() * operands_[2].getNumericValue();
  }

  std::vector<QPDFObjectHandle> operands_;
  // graphics_ and text_ hold determinants, not scales; smallest_ of 0 means no text shown yet.
  double graphics_ = 1, text_ = 1, size_ = 0, smallest_ = 0;
  std::vector<double> saved_;
};
}  // namespace

std::string UncompressedPdf(const std::string& path) {
  try {
    QPDF pdf;
    pdf.processFile(path.c_str());
    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    // QDF mode with object streams off writes every object with its streams uncompressed, so a
    // plain substring search reaches them.
    writer.setQDFMode(true);
    writer.setObjectStreamMode(qpdf_o_disable);
    writer.write();
    std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
    return std::string(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
  } catch (const std::exception&) {
    return {};
  }
}

bool HoldsLocalPath(const std::string& path) {
  const std::string text = UncompressedPdf(path);
  // An empty result means the file could not be read, and that counts as holding a path.
  return text.empty() || text.find("qbx_temp_dir") != std::string::npos ||
         text.find("file:") != std::string::npos;
}

size_t InternalLinkCount(const std::string& path) {
  size_t count = 0;
  try {
    QPDF pdf;
    pdf.processFile(path.c_str());
    for (QPDFObjectHandle page : pdf.getAllPages()) {
      QPDFObjectHandle annotations = page.getKey("/Annots");
      for (int i = 0; annotations.isArray() && i < annotations.getArrayNItems(); ++i) {
        QPDFObjectHandle action = annotations.getArrayItem(i).getKey("/A");
        // Only annotations whose /A action has /S /GoTo are counted; a link given by /Dest without
        // /A is not.
        if (action.isDictionary() && action.getKey("/S").isNameAndEquals("/GoTo")) ++count;
      }
    }
  } catch (const std::exception&) {
    return 0;
  }
  return count;
}

StoredStreams StoredStreamsOf(const std::string& path) {
  StoredStreams stored;
  try {
    QPDF pdf;
    pdf.processFile(path.c_str());
    // Every object in the file is visited, not just those reached from pages, so each stored
    // stream is counted once.
    for (QPDFObjectHandle object : pdf.getAllObjects()) {
      if (!object.isStream()) continue;
      QPDFObjectHandle dictionary = object.getDict();
      if (dictionary.getKey("/Subtype").isNameAndEquals("/Image")) ++stored.images;
      // Qt embeds TrueType fonts, whose files carry their length before compression.
      if (dictionary.hasKey("/Length1")) ++stored.font_files;
    }
  } catch (const std::exception&) {
    return {};
  }
  return stored;
}

double SmallestTextSize(const std::string& path) {
  try {
    QPDF pdf;
    pdf.processFile(path.c_str());
    double smallest = 0;
    // Each page gets a fresh TextSizes, so graphics state never carries over between pages. A page
    // that shows no text (0) is skipped so it cannot pull the minimum down to 0.
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
      TextSizes sizes;
      page.parseContents(&sizes);
      if (sizes.smallest() > 0)
        smallest = smallest == 0 ? sizes.smallest() : std::min(smallest, sizes.smallest());
    }
    return smallest;
  } catch (const std::exception&) {
    return 0;
  }
}
