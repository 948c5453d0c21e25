/*
 * Wraps the font bytes in a HarfBuzz blob, face and font, looks up a glyph id by name, then
 * releases them in reverse order.
 */
#include "font_glyphs.h"

#include <hb.h>

unsigned GlyphNamed(const std::string& program, const char* name) {
  hb_blob_t* blob = hb_blob_create(program.data(), static_cast<unsigned>(program.size()),
                                   HB_MEMORY_MODE_READONLY, nullptr, nullptr);
  hb_face_t* face = hb_face_create(blob, 0);
  hb_font_t* font = hb_font_create(face);
  hb_codepoint_t glyph = 0;
  // Length -1 reads the name up to its nul; if nothing matches, glyph keeps 0.
  hb_font_get_glyph_from_name(font, name, -1, &glyph);
  hb_font_destroy(font);
  hb_face_destroy(face);
  hb_blob_destroy(blob);
  return glyph;
}
