#include <platform/jpeg_reader.h>

#include <csetjmp>

// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

namespace {

// libjpeg's default error handler calls exit(); ours jumps back to the reader instead.
struct ErrorManager {
  jpeg_error_mgr base;
  jmp_buf jump;
  bool truncated;
};

void OnFatalError(j_common_ptr cinfo) {
  longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

// Warnings are silent; running out of data is remembered, since libjpeg would otherwise
// pad the missing rows with grey and call the image complete.
void OnMessage(j_common_ptr cinfo, int level) {
  if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF)
    reinterpret_cast<ErrorManager*>(cinfo->err)->truncated = true;
}

void OnOutputMessage(j_common_ptr) {}

// A progressive JPEG may repeat scans without end (each only a warning to libjpeg), so a
// small hostile file could keep the converting thread busy for hours. Real images have
// a few dozen scans at most.
constexpr int kMaxScans = 1000;

void OnProgress(j_common_ptr cinfo) {
  auto* decompress = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (decompress->is_decompressor && decompress->input_scan_number > kMaxScans)
    longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

}  // namespace

void JpegReader::CmykRowToRgb(const unsigned char* cmyk, unsigned char* rgb, unsigned width,
                              bool inverted) {
  for (unsigned x = 0; x < width; ++x, cmyk += 4, rgb += 3) {
    // Inverted data (written by Adobe software) stores 255 - ink.
    const unsigned k = inverted ? cmyk[3] : 255u - cmyk[3];
    for (int c = 0; c < 3; ++c) {
      const unsigned v = inverted ? cmyk[c] : 255u - cmyk[c];
      rgb[c] = static_cast<unsigned char>((v * k + 127) / 255);
    }
  }
}

bool JpegReader::Read(FILE* file, RasterImage& image, uint64_t max_pixels) {
  jpeg_decompress_struct cinfo;
  ErrorManager errors;
  cinfo.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = OnFatalError;
  errors.base.emit_message = OnMessage;
  errors.base.output_message = OnOutputMessage;
  errors.truncated = false;
  if (setjmp(errors.jump) != 0) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_progress_mgr progress = {};
  progress.progress_monitor = OnProgress;
  cinfo.progress = &progress;
  jpeg_stdio_src(&cinfo, file);
  jpeg_read_header(&cinfo, TRUE);
  if (!RasterImage::IsAcceptableSize(cinfo.image_width, cinfo.image_height, max_pixels)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }

  bool cmyk = false;
  int channels = 3;
  switch (cinfo.jpeg_color_space) {
    case JCS_GRAYSCALE:
      cinfo.out_color_space = JCS_GRAYSCALE;
      channels = 1;
      break;
    case JCS_CMYK:
    case JCS_YCCK:
      cinfo.out_color_space = JCS_CMYK;
      cmyk = true;
      break;
    default: cinfo.out_color_space = JCS_RGB; break;
  }
  jpeg_start_decompress(&cinfo);
  if (!image.Allocate(cinfo.output_width, cinfo.output_height, channels)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  JSAMPARRAY cmyk_row = nullptr;
  if (cmyk)
    cmyk_row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                          cinfo.output_width * 4, 1);
  while (cinfo.output_scanline < cinfo.output_height && !errors.truncated) {
    unsigned char* target = image.row(cinfo.output_scanline);
    JSAMPROW row = cmyk ? cmyk_row[0] : target;
    if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) break;
    if (cmyk) CmykRowToRgb(cmyk_row[0], target, cinfo.output_width, cinfo.saw_Adobe_marker);
  }
  const bool complete = cinfo.output_scanline == cinfo.output_height && !errors.truncated;
  if (complete) jpeg_finish_decompress(&cinfo);
  const bool ok = complete && !errors.truncated;
  jpeg_destroy_decompress(&cinfo);
  return ok;
}
