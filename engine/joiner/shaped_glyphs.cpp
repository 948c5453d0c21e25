#include <engine/joiner/shaped_glyphs.h>

#include <fontconfig/fontconfig.h>
#include <hb-ot.h>
#include <hb.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <set>
#include <utility>

namespace {

// Qt writes every embedded outline in 2048 units a em, each point rounded.
constexpr double kEmbeddedUnitsPerEm = 2048;
// How far, in those units, a matching outline may lie from the installed glyph: Qt rounds
// every point and redraws the curves of an outline as its own quadratic pieces.
constexpr int kTolerance = 4;

constexpr char32_t kZeroWidthJoiner = 0x200D;
constexpr char32_t kTatweel = 0x0640;
constexpr char32_t kShadda = 0x0651;
// The lams and the alefs they join with into one glyph.
constexpr char32_t kLams[] = {0x0644, 0x06B5, 0x06B6, 0x06B7, 0x06B8, 0x076A};
constexpr char32_t kAlefs[] = {0x0622, 0x0623, 0x0625, 0x0627, 0x0671, 0x0672, 0x0673, 0x0675};
// The word many fonts draw as one glyph: allah, and lillah.
constexpr const char32_t* kWords[] = {U"\u0627\u0644\u0644\u0647", U"\u0644\u0644\u0647"};
// The Arabic blocks whose letters and marks are shaped.
constexpr std::pair<char32_t, char32_t> kArabicBlocks[] = {
    {0x0620, 0x06FF}, {0x0750, 0x077F}, {0x08A0, 0x08FF}};

struct Box {
  int left = INT_MAX, bottom = INT_MAX, right = INT_MIN, top = INT_MIN;
};

// What is compared of a glyph: its advance and, for each of its contours in order, the
// box of the points where its segments end (the points a redrawn curve keeps).
struct Outline {
  int advance = 0;
  std::vector<Box> contours;
};

struct Form {
  Outline outline;
  std::u32string characters;
};

using Forms = std::vector<Form>;

struct HbBlobDeleter {
  void operator()(hb_blob_t* blob) const { hb_blob_destroy(blob); }
};
struct HbFaceDeleter {
  void operator()(hb_face_t* face) const { hb_face_destroy(face); }
};
struct HbFontDeleter {
  void operator()(hb_font_t* font) const { hb_font_destroy(font); }
};
struct HbBufferDeleter {
  void operator()(hb_buffer_t* buffer) const { hb_buffer_destroy(buffer); }
};
using HbFace = std::unique_ptr<hb_face_t, HbFaceDeleter>;
using HbFont = std::unique_ptr<hb_font_t, HbFontDeleter>;

// Collects an outline's contours while HarfBuzz draws it.
struct OutlineDrawing {
  double scale;
  std::vector<Box>* contours;

  void Reach(float x, float y) {
    if (contours->empty()) contours->emplace_back();
    Box& box = contours->back();
    const int at_x = static_cast<int>(std::lround(x * scale));
    const int at_y = static_cast<int>(std::lround(y * scale));
    box.left = std::min(box.left, at_x);
    box.right = std::max(box.right, at_x);
    box.bottom = std::min(box.bottom, at_y);
    box.top = std::max(box.top, at_y);
  }
};

void MoveTo(hb_draw_funcs_t*, void* data, hb_draw_state_t*, float x, float y, void*) {
  auto* drawing = static_cast<OutlineDrawing*>(data);
  drawing->contours->emplace_back();
  drawing->Reach(x, y);
}

void LineTo(hb_draw_funcs_t*, void* data, hb_draw_state_t*, float x, float y, void*) {
  static_cast<OutlineDrawing*>(data)->Reach(x, y);
}

void QuadraticTo(hb_draw_funcs_t*, void* data, hb_draw_state_t*, float, float, float x, float y,
                 void*) {
  static_cast<OutlineDrawing*>(data)->Reach(x, y);
}

void CubicTo(hb_draw_funcs_t*, void* data, hb_draw_state_t*, float, float, float, float, float x,
             float y, void*) {
  static_cast<OutlineDrawing*>(data)->Reach(x, y);
}

hb_draw_funcs_t* DrawFunctions() {
  static hb_draw_funcs_t* const functions = [] {
    hb_draw_funcs_t* made = hb_draw_funcs_create();
    hb_draw_funcs_set_move_to_func(made, MoveTo, nullptr, nullptr);
    hb_draw_funcs_set_line_to_func(made, LineTo, nullptr, nullptr);
    hb_draw_funcs_set_quadratic_to_func(made, QuadraticTo, nullptr, nullptr);
    hb_draw_funcs_set_cubic_to_func(made, CubicTo, nullptr, nullptr);
    hb_draw_funcs_make_immutable(made);
    return made;
  }();
  return functions;
}

// The outline of glyph in 2048 units a em.
Outline OutlineOf(hb_font_t* font, hb_codepoint_t glyph) {
  const double scale = kEmbeddedUnitsPerEm / hb_face_get_upem(hb_font_get_face(font));
  Outline outline;
  outline.advance = static_cast<int>(std::lround(hb_font_get_glyph_h_advance(font, glyph) * scale));
  OutlineDrawing drawing{scale, &outline.contours};
#if HB_VERSION_ATLEAST(7, 0, 0)
  hb_font_draw_glyph(font, glyph, DrawFunctions(), &drawing);
#else
  hb_font_get_glyph_shape(font, glyph, DrawFunctions(), &drawing);
#endif
  return outline;
}

// The largest distance between two outlines of as many contours; INT_MAX when they differ
// in that.
int Distance(const Outline& a, const Outline& b) {
  if (a.contours.size() != b.contours.size()) return INT_MAX;
  int distance = std::abs(a.advance - b.advance);
  for (size_t i = 0; i < a.contours.size(); ++i) {
    const Box& p = a.contours[i];
    const Box& q = b.contours[i];
    distance = std::max({distance, std::abs(p.left - q.left), std::abs(p.right - q.right),
                         std::abs(p.bottom - q.bottom), std::abs(p.top - q.top)});
  }
  return distance;
}

HbFont OpenFont(hb_blob_t* blob, unsigned index) {
  HbFace face(hb_face_create(blob, index));
  HbFont font(hb_font_create(face.get()));
  return font;
}

// The file and face index of the installed font of that PostScript name; "" when none is.
std::string InstalledFont(const std::string& postscript_name, int* index) {
  std::string file;
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
  if (pattern != nullptr && objects != nullptr &&
      FcPatternAddString(pattern, FC_POSTSCRIPT_NAME,
                         reinterpret_cast<const FcChar8*>(postscript_name.c_str()))) {
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    FcChar8* path = nullptr;
    if (fonts != nullptr && fonts->nfont > 0 &&
        FcPatternGetString(fonts->fonts[0], FC_FILE, 0, &path) == FcResultMatch) {
      file = reinterpret_cast<const char*>(path);
      if (FcPatternGetInteger(fonts->fonts[0], FC_INDEX, 0, index) != FcResultMatch) *index = 0;
    }
    if (fonts != nullptr) FcFontSetDestroy(fonts);
  }
  if (objects != nullptr) FcObjectSetDestroy(objects);
  if (pattern != nullptr) FcPatternDestroy(pattern);
  return file;
}

bool Has(hb_font_t* font, char32_t character) {
  hb_codepoint_t glyph = 0;
  return hb_font_get_nominal_glyph(font, character, &glyph) != 0;
}

// The texts whose shaping reaches the Arabic glyphs of font: each letter alone, initial,
// medial and final (joined by zero-width joiners), each lam with each alef alone and
// final, the word allah, each mark on a tatweel, and shadda with each other mark. Letters
// come first, in code point order, so a glyph that several texts reach names the lowest
// letter.
std::vector<std::u32string> ShapedTexts(hb_font_t* font) {
  std::vector<std::u32string> texts;
  std::vector<char32_t> marks;
  hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
  for (const auto& block : kArabicBlocks) {
    for (char32_t c = block.first; c <= block.second; ++c) {
      if (!Has(font, c)) continue;
      const hb_unicode_general_category_t category = hb_unicode_general_category(unicode, c);
      if (category == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK) marks.push_back(c);
      if (category != HB_UNICODE_GENERAL_CATEGORY_OTHER_LETTER) continue;
      texts.push_back({c});
      texts.push_back({kZeroWidthJoiner, c});
      texts.push_back({c, kZeroWidthJoiner});
      texts.push_back({kZeroWidthJoiner, c, kZeroWidthJoiner});
    }
  }
  for (char32_t lam : kLams) {
    for (char32_t alef : kAlefs) {
      if (!Has(font, lam) || !Has(font, alef)) continue;
      texts.push_back({lam, alef});
      texts.push_back({kZeroWidthJoiner, lam, alef});
    }
  }
  for (const char32_t* word : kWords) texts.push_back(word);
  const char32_t carrier = Has(font, kTatweel) ? kTatweel : 0x0628;
  for (char32_t mark : marks) texts.push_back({carrier, mark});
  for (char32_t mark : marks) {
    if (mark != kShadda && Has(font, kShadda)) texts.push_back({carrier, kShadda, mark});
  }
  return texts;
}

// Adds the glyphs shaping text reaches that no earlier text reached, each with the
// characters of its own cluster (the joiners left out). Glyphs sharing a cluster are left
// out: which of the characters each one shows cannot be told.
void AddForms(hb_font_t* font, const std::u32string& text, std::set<hb_codepoint_t>* seen,
              Forms* forms) {
  std::unique_ptr<hb_buffer_t, HbBufferDeleter> buffer(hb_buffer_create());
  hb_buffer_add_utf32(buffer.get(), reinterpret_cast<const uint32_t*>(text.data()),
                      static_cast<int>(text.size()), 0, static_cast<int>(text.size()));
  hb_buffer_set_direction(buffer.get(), HB_DIRECTION_RTL);
  hb_buffer_set_script(buffer.get(), HB_SCRIPT_ARABIC);
  hb_buffer_set_language(buffer.get(), hb_language_from_string("ar", -1));
  hb_buffer_set_cluster_level(buffer.get(), HB_BUFFER_CLUSTER_LEVEL_CHARACTERS);
  hb_shape(font, buffer.get(), nullptr, 0);
  unsigned count = 0;
  const hb_glyph_info_t* glyphs = hb_buffer_get_glyph_infos(buffer.get(), &count);
  std::vector<unsigned> clusters;
  for (unsigned i = 0; i < count; ++i) clusters.push_back(glyphs[i].cluster);
  for (unsigned i = 0; i < count; ++i) {
    const unsigned start = glyphs[i].cluster;
    if (std::count(clusters.begin(), clusters.end(), start) != 1) continue;
    unsigned end = static_cast<unsigned>(text.size());
    for (unsigned cluster : clusters) {
      if (cluster > start) end = std::min(end, cluster);
    }
    std::u32string characters;
    for (unsigned k = start; k < end && k < text.size(); ++k) {
      if (text[k] != kZeroWidthJoiner) characters.push_back(text[k]);
    }
    if (characters.empty() || !seen->insert(glyphs[i].codepoint).second) continue;
    Outline outline = OutlineOf(font, glyphs[i].codepoint);
    if (!outline.contours.empty()) forms->push_back(Form{std::move(outline), characters});
  }
}

// The Arabic glyphs of the installed font of that PostScript name; none when it is not
// installed or has no Arabic letters.
Forms InstalledForms(const std::string& postscript_name) {
  Forms forms;
  int index = 0;
  const std::string file = InstalledFont(postscript_name, &index);
  if (file.empty()) return forms;
  std::unique_ptr<hb_blob_t, HbBlobDeleter> blob(hb_blob_create_from_file(file.c_str()));
  HbFont font = OpenFont(blob.get(), static_cast<unsigned>(index));
  if (!Has(font.get(), 0x0627)) return forms;
  std::set<hb_codepoint_t> seen;
  for (const std::u32string& text : ShapedTexts(font.get()))
    AddForms(font.get(), text, &seen, &forms);
  return forms;
}

// Each installed font is shaped once a process, whichever reading thread asks first.
std::shared_ptr<const Forms> FormsOf(const std::string& postscript_name) {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<const Forms>> known;
  std::lock_guard<std::mutex> lock(mutex);
  std::shared_ptr<const Forms>& forms = known[postscript_name];
  if (!forms) forms = std::make_shared<const Forms>(InstalledForms(postscript_name));
  return forms;
}

}  // namespace

std::map<unsigned, std::u32string> ShapedGlyphs::Recover(const std::string& postscript_name,
                                                         const std::string& font_program,
                                                         const std::vector<unsigned>& glyphs) {
  std::map<unsigned, std::u32string> found;
  const std::shared_ptr<const Forms> forms = FormsOf(postscript_name);
  if (forms->empty() || glyphs.empty()) return found;
  std::unique_ptr<hb_blob_t, HbBlobDeleter> blob(
      hb_blob_create(font_program.data(), static_cast<unsigned>(font_program.size()),
                     HB_MEMORY_MODE_READONLY, nullptr, nullptr));
  HbFont font = OpenFont(blob.get(), 0);
  const unsigned glyph_count = hb_face_get_glyph_count(hb_font_get_face(font.get()));
  for (unsigned glyph : glyphs) {
    if (glyph >= glyph_count) continue;
    const Outline outline = OutlineOf(font.get(), glyph);
    if (outline.contours.empty()) continue;
    const Form* best = nullptr;
    int best_distance = kTolerance + 1;
    for (const Form& form : *forms) {
      const int distance = Distance(form.outline, outline);
      if (distance < best_distance) {
        best = &form;
        best_distance = distance;
      }
    }
    if (best != nullptr) found[glyph] = best->characters;
  }
  return found;
}
