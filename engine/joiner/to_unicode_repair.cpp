#include <engine/joiner/to_unicode_repair.h>

#include <fribidi.h>
#include <qpdf/BufferInputSource.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFTokenizer.hh>

#include <algorithm>
#include <exception>
#include <iterator>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <engine/joiner/right_to_left_runs.h>
#include <engine/joiner/shaped_glyphs.h>

namespace {

struct RadicalIdeograph {
  char32_t radical;
  char32_t ideograph;
};

constexpr RadicalIdeograph kRadicalIdeographs[] = {
#include "radical_ideographs.inc"
};

struct PresentationForm {
  char32_t form;
  const char32_t* letters;
};

constexpr PresentationForm kArabicPresentationForms[] = {
#include "arabic_presentation_forms.inc"
};

constexpr char32_t kReplacementCharacter = 0xFFFD;

using Token = QPDFTokenizer::Token;
using Coverage = ToUnicodeRepair::Coverage;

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

// A code's bytes as a number (big-endian, as CMaps write codes).
uint32_t CodeOf(const std::string& bytes) {
  uint32_t code = 0;
  for (char byte : bytes) code = code << 8 | static_cast<unsigned char>(byte);
  return code;
}

bool IsRightToLeft(char32_t c) {
  const FriBidiCharType type = fribidi_get_bidi_type(c);
  return type == FRIBIDI_TYPE_RTL || type == FRIBIDI_TYPE_AL;
}

// Notes that code maps to characters (decoded, repaired).
void Cover(uint32_t code, const std::u32string& characters, Coverage* coverage) {
  if (coverage == nullptr || characters.empty() ||
      characters == std::u32string(1, kReplacementCharacter))
    return;
  coverage->codes.push_back(code);
  if (!coverage->right_to_left)
    coverage->right_to_left = std::any_of(characters.begin(), characters.end(), IsRightToLeft);
}

// The repaired characters of a target; false when it is no UTF-16 string.
bool RepairedCharacters(const std::string& target, std::u32string* repaired, bool* changed) {
  std::u32string characters;
  if (!DecodeUtf16(target, &characters)) return false;
  *changed = false;
  for (char32_t c : characters) {
    const std::u32string replacement = ToUnicodeRepair::RepairCharacter(c);
    *changed = *changed || replacement != std::u32string(1, c);
    *repaired += replacement;
  }
  return true;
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

// The raw text of the target of code, repaired where needed, noted in coverage.
std::string TargetText(const Token& token, uint32_t code, Coverage* coverage) {
  std::u32string repaired;
  bool changed = false;
  if (token.getType() != QPDFTokenizer::tt_string ||
      !RepairedCharacters(token.getValue(), &repaired, &changed)) {
    if (token.getType() == QPDFTokenizer::tt_name) Cover(code, U" ", coverage);
    return token.getRawValue();
  }
  Cover(code, repaired, coverage);
  return changed ? HexString(EncodeUtf16(repaired)) : token.getRawValue();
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
std::string RangeText(const Token& low, const Token& high, const Token& first, Coverage* coverage) {
  std::vector<std::string> targets;
  if (first.getType() != QPDFTokenizer::tt_string ||
      !RangeTargets(low.getValue(), high.getValue(), first.getValue(), &targets))
    return first.getRawValue();
  const uint32_t low_code = CodeOf(low.getValue());
  bool changed = false;
  std::string list = "[";
  for (size_t i = 0; i < targets.size(); ++i) {
    std::u32string repaired;
    bool repair = false;
    if (!RepairedCharacters(targets[i], &repaired, &repair)) return first.getRawValue();
    Cover(low_code + static_cast<uint32_t>(i), repaired, coverage);
    changed = changed || repair;
    list += (i > 0 ? " " : "") + HexString(repair ? EncodeUtf16(repaired) : targets[i]);
  }
  return changed ? list + "]" : first.getRawValue();
}

// Walks the tokens of a CMap program and rewrites the targets of its mapping sections.
class CMapRewriter {
 public:
  explicit CMapRewriter(Coverage* coverage) : coverage_(coverage) {}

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
      const uint32_t code = CodeOf(operands_[0].getValue());
      operands_.clear();
      return TargetText(token, code, coverage_);
    }
    if (section_ != Section::kRanges) return token.getRawValue();
    // "lo hi dst" or "lo hi [dst ...]".
    if (in_list_) {
      if (token.getType() != QPDFTokenizer::tt_array_close)
        return TargetText(token, CodeOf(operands_[0].getValue()) + list_index_++, coverage_);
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
      list_index_ = 0;
      return token.getRawValue();
    }
    const std::string text = RangeText(operands_[0], operands_[1], token, coverage_);
    operands_.clear();
    return text;
  }

  Coverage* coverage_;
  Section section_ = Section::kOther;
  std::vector<Token> operands_;
  bool in_list_ = false;
  uint32_t list_index_ = 0;
};

// The count of glyphs of a CIDFont, from its widths: Qt gives a width for each glyph of a
// subset. 0 when there are none.
uint32_t GlyphCount(QPDFObjectHandle cid_font) {
  QPDFObjectHandle widths = cid_font.getKey("/W");
  uint32_t count = 0;
  for (int i = 0; widths.isArray() && i < widths.getArrayNItems();) {
    QPDFObjectHandle first = widths.getArrayItem(i);
    QPDFObjectHandle next = widths.getArrayItem(i + 1);
    if (!first.isInteger() || first.getIntValue() < 0) return count;
    const long long start = first.getIntValue();
    long long last = start;
    if (next.isArray()) {
      last = start + next.getArrayNItems() - 1;
      i += 2;
    } else if (next.isInteger()) {
      last = next.getIntValue();
      i += 3;
    } else {
      return count;
    }
    if (last >= 0 && last < 0x10000) count = std::max(count, static_cast<uint32_t>(last) + 1);
  }
  return count;
}

// The characters of the glyphs of font (a Type0 font with an embedded TrueType subset, its
// codes being glyph ids) that coverage leaves out, named from the installed font it came
// from, in the order ShownOrder gives.
std::map<uint32_t, std::u32string> Unnamed(QPDFObjectHandle font, const Coverage& coverage) {
  std::map<uint32_t, std::u32string> named;
  QPDFObjectHandle descendants = font.getKey("/DescendantFonts");
  if (!font.getKey("/Subtype").isNameAndEquals("/Type0") || !descendants.isArray() ||
      descendants.getArrayNItems() != 1)
    return named;
  QPDFObjectHandle cid_font = descendants.getArrayItem(0);
  QPDFObjectHandle to_glyphs = cid_font.getKey("/CIDToGIDMap");
  QPDFObjectHandle program = cid_font.getKey("/FontDescriptor").getKey("/FontFile2");
  QPDFObjectHandle base_font = font.getKey("/BaseFont");
  if (!(to_glyphs.isNull() || to_glyphs.isNameAndEquals("/Identity")) || !program.isStream() ||
      !base_font.isName())
    return named;
  std::vector<unsigned> glyphs;
  const uint32_t count = GlyphCount(cid_font);
  for (uint32_t glyph = 1; glyph < count; ++glyph) {
    if (!std::binary_search(coverage.codes.begin(), coverage.codes.end(), glyph))
      glyphs.push_back(glyph);
  }
  if (glyphs.empty()) return named;
  // A subset's name may start with a tag ("ABCDEF+"); the installed font has none.
  std::string name = base_font.getName().substr(1);
  if (name.size() > 7 && name[6] == '+') name.erase(0, 7);
  const std::shared_ptr<Buffer> data = program.getStreamData(qpdf_dl_generalized);
  const std::string bytes(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
  for (auto& glyph : ShapedGlyphs::Recover(name, bytes, glyphs))
    named[glyph.first] = ToUnicodeRepair::ShownOrder(std::move(glyph.second));
  return named;
}

}  // namespace

std::u32string ToUnicodeRepair::RepairCharacter(char32_t code_point) {
  if (code_point == U'\t') return U" ";
  const auto radical = std::lower_bound(
      std::begin(kRadicalIdeographs), std::end(kRadicalIdeographs), code_point,
      [](const RadicalIdeograph& entry, char32_t value) { return entry.radical < value; });
  if (radical != std::end(kRadicalIdeographs) && radical->radical == code_point)
    return std::u32string(1, radical->ideograph);
  const auto form = std::lower_bound(
      std::begin(kArabicPresentationForms), std::end(kArabicPresentationForms), code_point,
      [](const PresentationForm& entry, char32_t value) { return entry.form < value; });
  if (form != std::end(kArabicPresentationForms) && form->form == code_point)
    return ShownOrder(form->letters);
  return std::u32string(1, code_point);
}

std::u32string ToUnicodeRepair::ShownOrder(std::u32string letters) {
  std::reverse(letters.begin(), letters.end());
  return letters;
}

std::string ToUnicodeRepair::RepairCMap(const std::string& program, Coverage* coverage) {
  std::string repaired;
  Coverage read;
  CMapRewriter rewriter(&read);
  if (!rewriter.Rewrite(program, &repaired)) return program;
  if (coverage != nullptr) {
    std::sort(read.codes.begin(), read.codes.end());
    read.codes.erase(std::unique(read.codes.begin(), read.codes.end()), read.codes.end());
    *coverage = std::move(read);
  }
  return repaired;
}

std::string ToUnicodeRepair::AddCharacters(const std::string& program,
                                           const std::map<uint32_t, std::u32string>& characters) {
  const size_t end = program.rfind("endcmap");
  if (end == std::string::npos || characters.empty()) return program;
  // A bfchar section holds at most 100 entries.
  std::string sections, entries;
  size_t count = 0;
  auto close_section = [&] {
    sections += std::to_string(count) + " beginbfchar\n" + entries + "endbfchar\n";
    entries.clear();
    count = 0;
  };
  for (const auto& character : characters) {
    const std::string code{static_cast<char>(character.first >> 8),
                           static_cast<char>(character.first & 0xFF)};
    entries += HexString(code) + " " + HexString(EncodeUtf16(character.second)) + "\n";
    if (++count == 100) close_section();
  }
  if (count > 0) close_section();
  return program.substr(0, end) + sections + program.substr(end);
}

void ToUnicodeRepair::RepairDocument(QPDF& document) {
  std::set<QPDFObjGen> right_to_left;
  for (QPDFObjectHandle object : document.getAllObjects()) {
    if (!object.isDictionary() || !object.hasKey("/ToUnicode")) continue;
    QPDFObjectHandle map = object.getKey("/ToUnicode");
    if (!map.isStream()) continue;
    try {
      const std::shared_ptr<Buffer> data = map.getStreamData();
      const std::string program(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
      Coverage coverage;
      std::string repaired = RepairCMap(program, &coverage);
      const std::map<uint32_t, std::u32string> unnamed = Unnamed(object, coverage);
      repaired = AddCharacters(repaired, unnamed);
      if (repaired != program)
        map.replaceStreamData(repaired, QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
      if (coverage.right_to_left || !unnamed.empty()) right_to_left.insert(object.getObjGen());
    } catch (const std::exception&) {
      // An undecodable map stays as the renderer wrote it.
    }
  }
  if (right_to_left.empty()) return;
  for (QPDFObjectHandle page : document.getAllPages())
    RightToLeftRuns::ReorderPage(page, right_to_left);
}
