#include <engine/joiner/to_unicode_repair.h>

#include <qpdf/BufferInputSource.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFTokenizer.hh>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <iterator>
#include <memory>
#include <vector>

namespace {

struct RadicalIdeograph {
  char32_t radical;
  char32_t ideograph;
};

constexpr RadicalIdeograph kRadicalIdeographs[] = {
#include "radical_ideographs.inc"
};

using Token = QPDFTokenizer::Token;

// A target as UTF-16BE code units decoded into characters; a lone surrogate is kept as
// it is. False for a string of an odd length, which is no UTF-16.
bool DecodeUtf16(const std::string& bytes, std::u32string* characters) {
  if (bytes.size() % 2 != 0) return false;
  std::vector<char32_t> units;
  for (size_t i = 0; i < bytes.size(); i += 2) {
    units.push_back(static_cast<char32_t>(static_cast<unsigned char>(bytes[i]) << 8 |
                                          static_cast<unsigned char>(bytes[i + 1])));
  }
  for (size_t i = 0; i < units.size(); ++i) {
    const bool pair = units[i] >= 0xD800 && units[i] < 0xDC00 && i + 1 < units.size() &&
                      units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000;
    if (pair) {
      characters->push_back(0x10000 + ((units[i] - 0xD800) << 10) + (units[i + 1] - 0xDC00));
      ++i;
    } else {
      characters->push_back(units[i]);
    }
  }
  return true;
}

std::string EncodeUtf16(const std::u32string& characters) {
  std::string bytes;
  auto unit = [&bytes](char32_t value) {
    bytes.push_back(static_cast<char>(value >> 8));
    bytes.push_back(static_cast<char>(value & 0xFF));
  };
  for (char32_t c : characters) {
    if (c >= 0x10000) {
      unit(0xD800 + ((c - 0x10000) >> 10));
      unit(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      unit(c);
    }
  }
  return bytes;
}

// The repaired target; false when it needs no repair.
bool RepairTarget(const std::string& target, std::string* repaired) {
  std::u32string characters;
  if (!DecodeUtf16(target, &characters)) return false;
  bool changed = false;
  for (char32_t& c : characters) {
    const char32_t replacement = ToUnicodeRepair::RepairCharacter(c);
    changed = changed || replacement != c;
    c = replacement;
  }
  if (changed) *repaired = EncodeUtf16(characters);
  return changed;
}

std::string HexString(const std::string& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text = "<";
  for (char byte : bytes) {
    text.push_back(kDigits[static_cast<unsigned char>(byte) >> 4]);
    text.push_back(kDigits[static_cast<unsigned char>(byte) & 0xF]);
  }
  return text + ">";
}

// The raw text of a target token, repaired where needed.
std::string TargetText(const Token& token) {
  std::string repaired;
  if (token.getType() == QPDFTokenizer::tt_string && RepairTarget(token.getValue(), &repaired))
    return HexString(repaired);
  return token.getRawValue();
}

// The targets of "lo hi dst": dst for lo, its last byte one higher for each further
// code. False when the range is not one a CMap may hold (lo and hi differ before their
// last byte) or a target would step past its last byte.
bool RangeTargets(const std::string& low, const std::string& high, const std::string& first,
                  std::vector<std::string>* targets) {
  if (low.empty() || low.size() != high.size() || first.empty() ||
      low.compare(0, low.size() - 1, high, 0, high.size() - 1) != 0)
    return false;
  const int low_last = static_cast<unsigned char>(low.back());
  const int high_last = static_cast<unsigned char>(high.back());
  const int first_last = static_cast<unsigned char>(first.back());
  if (high_last < low_last || first_last + (high_last - low_last) > 0xFF) return false;
  for (int step = 0; step <= high_last - low_last; ++step) {
    std::string target = first;
    target.back() = static_cast<char>(first_last + step);
    targets->push_back(target);
  }
  return true;
}

// "lo hi dst" with a single dst: kept when no target of the range needs repair, else
// written as the list of the range's targets, repaired.
std::string RangeText(const Token& low, const Token& high, const Token& first) {
  std::vector<std::string> targets;
  if (first.getType() != QPDFTokenizer::tt_string ||
      !RangeTargets(low.getValue(), high.getValue(), first.getValue(), &targets))
    return first.getRawValue();
  bool changed = false;
  std::string list = "[";
  for (const std::string& target : targets) {
    std::string repaired;
    const bool repair = RepairTarget(target, &repaired);
    changed = changed || repair;
    list += (list.size() > 1 ? " " : "") + HexString(repair ? repaired : target);
  }
  return changed ? list + "]" : first.getRawValue();
}

// Walks the tokens of a CMap program and rewrites the targets of its mapping sections.
class CMapRewriter {
 public:
  // False when the program holds a token that cannot be read.
  bool Rewrite(const std::string& program, std::string* out) {
    auto input = std::make_shared<BufferInputSource>("ToUnicode", program);
    QPDFTokenizer tokenizer;
    tokenizer.allowEOF();
    tokenizer.includeIgnorable();
    for (;;) {
      const Token token = tokenizer.readToken(input, "ToUnicode", true);
      const QPDFTokenizer::token_type_e type = token.getType();
      if (type == QPDFTokenizer::tt_eof) return true;
      if (type == QPDFTokenizer::tt_bad) return false;
      if (type == QPDFTokenizer::tt_space || type == QPDFTokenizer::tt_comment) {
        out->append(token.getRawValue());
      } else if (type == QPDFTokenizer::tt_word) {
        StartSection(token.getValue());
        out->append(token.getRawValue());
      } else {
        out->append(Take(token));
      }
    }
  }

 private:
  enum class Section { kOther, kChars, kRanges };

  void StartSection(const std::string& word) {
    if (word == "beginbfchar") section_ = Section::kChars;
    else if (word == "beginbfrange") section_ = Section::kRanges;
    else if (word == "endbfchar" || word == "endbfrange") section_ = Section::kOther;
    operands_.clear();
    in_list_ = false;
  }

  // The text of one operand of a mapping entry.
  std::string Take(const Token& token) {
    if (section_ == Section::kChars) {
      // "src dst" pairs: every second operand is a target.
      if (operands_.empty()) {
        operands_.push_back(token);
        return token.getRawValue();
      }
      operands_.clear();
      return TargetText(token);
    }
    if (section_ != Section::kRanges) return token.getRawValue();
    // "lo hi dst" or "lo hi [dst ...]".
    if (in_list_) {
      if (token.getType() != QPDFTokenizer::tt_array_close) return TargetText(token);
      in_list_ = false;
      operands_.clear();
      return token.getRawValue();
    }
    if (operands_.size() < 2) {
      operands_.push_back(token);
      return token.getRawValue();
    }
    if (token.getType() == QPDFTokenizer::tt_array_open) {
      in_list_ = true;
      return token.getRawValue();
    }
    const std::string text = RangeText(operands_[0], operands_[1], token);
    operands_.clear();
    return text;
  }

  Section section_ = Section::kOther;
  std::vector<Token> operands_;
  bool in_list_ = false;
};

}  // namespace

char32_t ToUnicodeRepair::RepairCharacter(char32_t code_point) {
  if (code_point == U'\t') return U' ';
  const auto found = std::lower_bound(
      std::begin(kRadicalIdeographs), std::end(kRadicalIdeographs), code_point,
      [](const RadicalIdeograph& entry, char32_t value) { return entry.radical < value; });
  return found != std::end(kRadicalIdeographs) && found->radical == code_point ? found->ideograph
                                                                               : code_point;
}

std::string ToUnicodeRepair::RepairCMap(const std::string& program) {
  std::string repaired;
  CMapRewriter rewriter;
  return rewriter.Rewrite(program, &repaired) ? repaired : program;
}

void ToUnicodeRepair::RepairDocument(QPDF& document) {
  for (QPDFObjectHandle object : document.getAllObjects()) {
    if (!object.isDictionary() || !object.hasKey("/ToUnicode")) continue;
    QPDFObjectHandle map = object.getKey("/ToUnicode");
    if (!map.isStream()) continue;
    try {
      const std::shared_ptr<Buffer> data = map.getStreamData();
      const std::string program(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
      const std::string repaired = RepairCMap(program);
      if (repaired != program)
        map.replaceStreamData(repaired, QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
    } catch (const std::exception&) {
      // An undecodable map stays as the renderer wrote it.
    }
  }
}
