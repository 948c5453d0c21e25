// Picking a glyph of an installed font by the name the font gives it (its post table),
// which says what the glyph draws independently of how shaping reaches it.
#pragma once

#include <string>

// The glyph id the font program names so; 0 when it names none.
unsigned GlyphNamed(const std::string& program, const char* name);
