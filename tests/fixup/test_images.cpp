/*
 * Builds test images in memory with the libjpeg and giflib encoders, and decodes PNG files with
 * libpng's simplified API. EncodeJpeg repeats one pixel from JpegPixel across every row; that
 * pixel's sample count decides the input colour space. EncodeGif writes a four-entry palette whose
 * index 0 is transparent, and hands rows over in the order interlacing stores them. ReadPng leaves
 * ok false on any failure.
 */
#include "test_images.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

namespace {

// One pixel of the colour in the JPEG's input colour space.
std::vector<JSAMPLE> JpegPixel(JpegKind kind, Rgb c) {
  switch (kind) {
    case JpegKind::kGrey: return {static_cast<JSAMPLE>(c.r)};
    case JpegKind::kCmykPlain:
    case JpegKind::kCmykAdobe:
    case JpegKind::kYcck: {
      // Amounts of ink, with black taking the share all three channels have in common.
      const int top = std::max({c.r, c.g, c.b, 1});
      std::vector<int> ink = {255 - c.r * 255 / top, 255 - c.g * 255 / top, 255 - c.b * 255 / top,
                              255 - top};
      std::vector<JSAMPLE> pixel;
      for (int v : ink)
        pixel.push_back(static_cast<JSAMPLE>(kind == JpegKind::kCmykPlain ? v : 255 - v));
      return pixel;
    }
    // Baseline and progressive JPEGs take three RGB samples.
    default:
      return {static_cast<JSAMPLE>(c.r), static_cast<JSAMPLE>(c.g), static_cast<JSAMPLE>(c.b)};
  }
}

// giflib's output callback appends the bytes to the string passed to EGifOpen; returning size
// reports that all of them were taken.
int AppendToString(GifFileType* gif, const GifByteType* data, int size) {
  static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(data), size);
  return size;
}

}  // namespace

std::string EncodeJpeg(JpegKind kind, int width, int height, Rgb colour) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr errors;
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  const std::vector<JSAMPLE> pixel = JpegPixel(kind, colour);
  cinfo.image_width = width;
  cinfo.image_height = height;
  cinfo.input_components = static_cast<int>(pixel.size());
  // A pixel of 1, 3 or 4 samples selects grey, RGB or CMYK input.
  cinfo.in_color_space = pixel.size() == 1 ? JCS_GRAYSCALE : pixel.size() == 3 ? JCS_RGB : JCS_CMYK;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 95, TRUE);
  if (kind == JpegKind::kProgressive) jpeg_simple_progression(&cinfo);
  // This follows jpeg_set_defaults, which picks the stored colour space from in_color_space and
  // would replace this choice.
  if (kind == JpegKind::kYcck) jpeg_set_colorspace(&cinfo, JCS_YCCK);
  // Without the Adobe marker a reader must take the CMYK values as plain ink amounts.
  if (kind == JpegKind::kCmykPlain) cinfo.write_Adobe_marker = FALSE;
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<JSAMPLE> row;
  // The image is flat, so this one row serves every scanline.
  for (int x = 0; x < width; ++x) row.insert(row.end(), pixel.begin(), pixel.end());
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::string bytes(reinterpret_cast<char*>(buffer), size);
  // jpeg_mem_dest allocates the buffer with malloc, so it is freed here once copied.
  free(buffer);
  return bytes;
}

std::string EncodeGif(int width, int height, Rgb colour, bool interlaced) {
  std::string bytes;
  int error = 0;
  GifFileType* gif = EGifOpen(&bytes, AppendToString, &error);
  if (gif == nullptr) throw std::runtime_error("cannot start a GIF");
  // The pixels use index 0 (transparent), index 1 (the given colour) and index 2 (white).
  GifColorType colours[4] = {
      {0, 0, 0},
      {static_cast<GifByteType>(colour.r), static_cast<GifByteType>(colour.g),
       static_cast<GifByteType>(colour.b)},
      {255, 255, 255},
      {0, 255, 0}};
  ColorMapObject* map = GifMakeMapObject(4, colours);
  // The graphics control extension written below needs a GIF89 header.
  EGifSetGifVersion(gif, true);
  EGifPutScreenDesc(gif, width, height, 8, 0, map);
  GraphicsControlBlock control = {};
  control.TransparentColor = 0;
  GifByteType extension[4];
  const size_t length = EGifGCBToExtension(&control, extension);
  EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension);
  // The null colour map makes the image use the screen palette.
  EGifPutImageDesc(gif, 0, 0, width, height, interlaced, nullptr);
  // Rows are handed over in the order they are stored.
  std::vector<int> order;
  if (interlaced) {
    // For a height of 10 the order is 0, 8, 4, 2, 6, 1, 3, 5, 7, 9. Each line's pixels are still
    // computed from its true y.
    const int starts[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
      for (int y = starts[pass]; y < height; y += steps[pass]) order.push_back(y);
  } else {
    for (int y = 0; y < height; ++y) order.push_back(y);
  }
  std::vector<GifPixelType> line(width);
  for (int y : order) {
    // The bottom half (y >= height / 2) is white. Above it, x < width / 2 is transparent and the
    // rest has the colour.
    for (int x = 0; x < width; ++x) line[x] = y >= height / 2 ? 2 : x < width / 2 ? 0 : 1;
    EGifPutLine(gif, line.data(), width);
  }
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return bytes;
}

DecodedPng ReadPng(const std::string& path) {
  DecodedPng result;
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return result;
  // Asking for 8-bit RGBA makes every pixel 4 bytes, which DecodedPng::At relies on.
  image.format = PNG_FORMAT_RGBA;
  // PNG_IMAGE_SIZE depends on format, so it has to follow the line above.
  result.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, result.rgba.data(), 0, nullptr)) {
    // A failed finish leaves the image's resources allocated, so they are released here.
    png_image_free(&image);
    return result;
  }
  result.ok = true;
  result.width = image.width;
  result.height = image.height;
  return result;
}
