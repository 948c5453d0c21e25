#include "png_writer.h"

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void IgnoreWarning(png_structp, png_const_charp) {}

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
  if (image.width() == 0 || path.empty()) return false;
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  std::vector<char> temp(folder.begin(), folder.end());
  const std::string pattern = ".kvpng-XXXXXX";
  temp.insert(temp.end(), pattern.begin(), pattern.end());
  temp.push_back('\0');
  const int fd = mkstemp(temp.data());
  if (fd < 0) return false;
  fchmod(fd, 0644);  // mkstemp's 0600 would carry over to the image
  FILE* file = fdopen(fd, "wb");
  if (file == nullptr) {
    close(fd);
    unlink(temp.data());
    return false;
  }
  bool ok = Encode(image, file);
  ok = (std::fclose(file) == 0) && ok;
  ok = ok && std::rename(temp.data(), path.c_str()) == 0;
  if (!ok) unlink(temp.data());
  return ok;
}
