/*
 * Encodes a RasterImage to PNG with libpng. WriteFile hands Encode to AtomicFile as the writer of
 * the new file, and Encode turns any libpng error into a false return through setjmp/longjmp, so a
 * failed encode leaves path as it was.
 */
#include <platform/png_writer.h>

#include <csetjmp>
#include <cstdio>

#include <png.h>

#include <platform/atomic_file.h>

namespace {

void IgnoreWarning(png_structp, png_const_charp) {}

// libpng must not return from its error callback; jumping back to the setjmp in Encode lets it
// free both structs and return false.
void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

int ColourTypeFor(int channels) {
  switch (channels) {
    case 1: return PNG_COLOR_TYPE_GRAY;
    case 3: return PNG_COLOR_TYPE_RGB;
    default: return PNG_COLOR_TYPE_RGB_ALPHA;
  }
}

}  // namespace

bool PngWriter::Encode(const RasterImage& image, FILE* file) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, IgnoreWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, image.width(), image.height(), 8, ColourTypeFor(image.channels()),
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (uint32_t y = 0; y < image.height(); ++y) png_write_row(png, image.row(y));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool PngWriter::WriteFile(const RasterImage& image, const std::string& path) {
  if (image.width() == 0) return false;
  return AtomicFile::Write(
      path, [&image](FILE* file) { return Encode(image, file); }, 0644);
}
