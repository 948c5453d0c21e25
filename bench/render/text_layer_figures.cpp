/*
 * Counts, from a PDF's text layer, the drawn glyphs that lack a character, those that map to
 * Arabic presentation forms, and the right-to-left words the word list reads as one letter. Each
 * page's content streams are tokenized with qpdf. Tf switches the current font. Each font object
 * is read once into a code-to-characters table from its ToUnicode CMap and cached across pages.
 * Each string shown by Tj, TJ, ' or " is cut into codes of the font's width and looked up. The
 * word figures come separately, from BookFigures::Words over the same file.
 */
#include "text_layer_figures.h"

#include <qpdf/BufferInputSource.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFTokenizer.hh>

#include <exception>
#include <map>
#include <memory>
#include <vector>

#include "book_figures.h"

namespace {
using Token = QPDFTokenizer::Token;

// A font as its text is read: bytes a code, and the characters of each code its
// ToUnicode map names.
struct Font {
  // Type0 fonts are read two bytes a code, all others one (set in FontOf).
  size_t code_bytes = 1;
  std::map<uint32_t, std::u32string> characters;
};

// Big-endian: the bytes 01 2A give 0x012A.
uint32_t CodeOf(const std::string& bytes) {
  uint32_t code = 0;
  for (char byte : bytes) code = code << 8 | static_cast<unsigned char>(byte);
  return code;
}

// Reads big-endian UTF-16 and joins a high surrogate with the next unit: D83D DE00 gives 0x10000 +
// (0x3D << 10) + 0x200 = 0x1F600. An odd last byte is dropped.
std::u32string Utf16(const std::string& bytes) {
  std::u32string characters;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    char32_t unit = static_cast<char32_t>(static_cast<unsigned char>(bytes[i]) << 8 |
                                          static_cast<unsigned char>(bytes[i + 1]));
    if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size()) {
      const char32_t low = static_cast<char32_t>(static_cast<unsigned char>(bytes[i + 2]) << 8 |
                                                 static_cast<unsigned char>(bytes[i + 3]));
      unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
      i += 2;
    }
    characters.push_back(unit);
  }
  return characters;
}

std::string StreamText(QPDFObjectHandle stream) {
  // Decoded through the stream's filters, so the tokenizer sees operators and not compressed
  // bytes.
  const std::shared_ptr<Buffer> data = stream.getStreamData(qpdf_dl_generalized);
  return std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
}

std::vector<Token> Tokens(const std::string& text) {
  std::vector<Token> tokens;
  auto input = std::make_shared<BufferInputSource>("text", text);
  QPDFTokenizer tokenizer;
  tokenizer.allowEOF();
  for (;;) {
    Token token = tokenizer.readToken(input, "text");
    // A bad token ends the list, so a stream is read only up to the first token the tokenizer
    // rejects.
    if (token.getType() == QPDFTokenizer::tt_eof || token.getType() == QPDFTokenizer::tt_bad)
      return tokens;
    tokens.push_back(token);
    // After the ID operator come an inline image's raw bytes; reading them as one token keeps them
    // from being parsed as operators.
    if (token.getType() == QPDFTokenizer::tt_word && token.getValue() == "ID")
      tokenizer.expectInlineImage(input);
  }
}

// The bfchar and bfrange entries of a ToUnicode CMap program.
std::map<uint32_t, std::u32string> ReadMap(const std::string& program) {
  std::map<uint32_t, std::u32string> characters;
  std::string section;
  std::vector<std::string> entry;
  bool in_list = false;
  uint32_t list_code = 0;
  // A word (beginbfchar, endbfrange, def and the like) names the section and drops any half-read
  // entry; strings gather in entry until it is complete for its section.
  for (const Token& token : Tokens(program)) {
    const auto type = token.getType();
    if (type == QPDFTokenizer::tt_word) {
      section = token.getValue();
      entry.clear();
    } else if (type == QPDFTokenizer::tt_array_open && entry.size() == 2) {
      in_list = true;
      list_code = CodeOf(entry[0]);
    } else if (type == QPDFTokenizer::tt_array_close) {
      in_list = false;
      entry.clear();
    } else if (type == QPDFTokenizer::tt_string && in_list) {
      characters[list_code++] = Utf16(token.getValue());
    } else if (type == QPDFTokenizer::tt_string || type == QPDFTokenizer::tt_name) {
      // A name destination stands as the two bytes 00 20, which Utf16 reads as U+0020.
      entry.push_back(type == QPDFTokenizer::tt_name ? std::string("\0 ", 2) : token.getValue());
      if (section == "beginbfchar" && entry.size() == 2) {
        characters[CodeOf(entry[0])] = Utf16(entry[1]);
        entry.clear();
      } else if (section == "beginbfrange" && entry.size() == 3) {
        // A range raises the target's last character by one per code: <0010> <0012> <0041> maps
        // 0x10, 0x11 and 0x12 to A, B and C.
        std::u32string target = Utf16(entry[2]);
        for (uint32_t code = CodeOf(entry[0]); code <= CodeOf(entry[1]) && !target.empty();
             ++code, ++target.back())
          characters[code] = target;
        entry.clear();
      }
    }
  }
  return characters;
}

Font FontOf(QPDFObjectHandle font) {
  Font read;
  read.code_bytes = font.getKey("/Subtype").isNameAndEquals("/Type0") ? 2 : 1;
  QPDFObjectHandle map = font.getKey("/ToUnicode");
  // Without a ToUnicode stream the map stays empty, so every glyph of the font counts as without a
  // character.
  if (map.isStream()) read.characters = ReadMap(StreamText(map));
  return read;
}

bool IsPresentationForm(char32_t c) {
  return (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

// Counts the glyphs of one string shown in font.
void CountShown(const std::string& shown, const Font& font, TextLayerFigures* figures) {
  // A trailing piece shorter than one code is not counted.
  for (size_t at = 0; at + font.code_bytes <= shown.size(); at += font.code_bytes) {
    ++figures->glyphs;
    const auto found = font.characters.find(CodeOf(shown.substr(at, font.code_bytes)));
    // A code the map lacks, maps to nothing, or maps to U+FFFD alone counts as without a
    // character; otherwise each presentation form in its mapping counts, so a ligature mapped to
    // two forms adds two.
    if (found == font.characters.end() || found->second.empty() ||
        found->second == std::u32string(1, 0xFFFD)) {
      ++figures->without_character;
    } else {
      for (char32_t c : found->second) figures->presentation_forms += IsPresentationForm(c);
    }
  }
}

void CountPage(QPDFObjectHandle page, std::map<QPDFObjGen, Font>* fonts,
               TextLayerFigures* figures) {
  // Only the page's own font resources are looked up.
  QPDFObjectHandle resources = page.getKey("/Resources").getKey("/Font");
  QPDFObjectHandle contents = page.getKey("/Contents");
  std::string content;
  if (contents.isStream()) content = StreamText(contents);
  for (int i = 0; contents.isArray() && i < contents.getArrayNItems(); ++i)
    content += StreamText(contents.getArrayItem(i)) + "\n";
  const Font none;
  // A font name missing from the resources leaves this empty font, whose glyphs all count as
  // without a character.
  const Font* font = &none;
  std::vector<Token> operands;
  // Non-word tokens gather as operands until the next operator word, which uses them and clears
  // them.
  for (const Token& token : Tokens(content)) {
    if (token.getType() != QPDFTokenizer::tt_word) {
      operands.push_back(token);
      continue;
    }
    const std::string& op = token.getValue();
    if (op == "Tf" && !operands.empty() && resources.isDictionary()) {
      QPDFObjectHandle dictionary = resources.getKey(operands.front().getValue());
      font = &none;
      if (dictionary.isDictionary()) {
        // Fonts are cached by object number, so a font shared by many pages has its CMap read
        // once; font points into the std::map, whose entries stay in place when others are added.
        auto known = fonts->find(dictionary.getObjGen());
        if (known == fonts->end())
          known = fonts->emplace(dictionary.getObjGen(), FontOf(dictionary)).first;
        font = &known->second;
      }
    } else if (op == "Tj" || op == "TJ" || op == "'" || op == "\"") {
      // For TJ all of the array's strings are counted and its numbers skipped; for " only the last
      // operand is a string.
      for (const Token& operand : operands) {
        if (operand.getType() == QPDFTokenizer::tt_string)
          CountShown(operand.getValue(), *font, figures);
      }
    }
    operands.clear();
  }
}

// The characters of a UTF-8 text.
std::u32string Decoded(const std::string& text) {
  std::u32string characters;
  for (size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length: D8 A8 is two bytes, (0xD8 & 0x1F) << 6 | 0x28 = U+0628.
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    // A sequence cut short at the end takes only the bytes that are there.
    for (size_t k = 1; k < length && i + k < text.size(); ++k)
      c = c << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    characters.push_back(c);
    i += length;
  }
  return characters;
}

// Hebrew letters, the Arabic letter ranges and the Arabic presentation forms.
bool IsRightToLeftLetter(char32_t c) {
  const bool hebrew = c >= 0x05D0 && c <= 0x05EA;
  const bool arabic = (c >= 0x0620 && c <= 0x064A) || (c >= 0x066E && c <= 0x06D3) ||
                      (c >= 0x06FA && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) ||
                      (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
  return hebrew || arabic;
}

bool IsRightToLeftMark(char32_t c) {
  // Hebrew points and accents, Arabic harakat and the superscript alef.
  return (c >= 0x0591 && c <= 0x05C7) || (c >= 0x064B && c <= 0x065F) || c == 0x0670;
}
}  // namespace

TextLayerFigures TextLayerFigures::Of(const std::string& pdf) {
  TextLayerFigures figures;
  try {
    QPDF document;
    document.processFile(pdf.c_str());
    std::map<QPDFObjGen, Font> fonts;
    // One fonts map serves all pages.
    for (QPDFObjectHandle page : document.getAllPages()) CountPage(page, &fonts, &figures);
    for (const auto& sheet : BookFigures::Words(pdf)) {
      for (const BookFigures::Word& word : sheet) {
        const std::u32string characters = Decoded(word.text);
        size_t letters = 0;
        // A word counts as right-to-left only when it has characters and each one is a
        // right-to-left letter or mark; letters tallies the letters among them.
        bool right_to_left = !characters.empty();
        for (char32_t c : characters) {
          if (IsRightToLeftLetter(c)) ++letters;
          else right_to_left = right_to_left && IsRightToLeftMark(c);
        }
        if (!right_to_left) continue;
        ++figures.right_to_left_words;
        figures.single_letters += letters <= 1;
      }
    }
  } catch (const std::exception&) {
    // Any qpdf error drops the figures counted so far and gives all zero.
    return TextLayerFigures();
  }
  return figures;
}
