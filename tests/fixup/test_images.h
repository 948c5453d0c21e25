// Makes small JPEG and GIF files with the image libraries' encoders, and reads PNG files
// back, so the image tests need no binary fixtures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class JpegKind { kBaseline, kProgressive, kGrey, kCmykPlain, kCmykAdobe, kYcck };

struct Rgb {
  int r, g, b;
};

// A JPEG of one flat colour (greyscale JPEGs use the colour's red value). Returns the bytes.
std::string EncodeJpeg(JpegKind kind, int width, int height, Rgb colour);

// A GIF89a: in its top half the left side is transparent and the right side has the
// given colour; its bottom half is white.
std::string EncodeGif(int width, int height, Rgb colour, bool interlaced);

struct DecodedPng {
  bool ok = false;
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> rgba;  // always converted to 8-bit RGBA
  const uint8_t* At(uint32_t x, uint32_t y) const { return &rgba[(y * width + x) * 4]; }
};
DecodedPng ReadPng(const std::string& path);
