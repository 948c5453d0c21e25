/*
 * Loads the theme's bitmaps from the zip archive and reshapes bitmaps for the skinned windows.
 * Every theme load goes through LoadThemeImage, which opens the archive entry through
 * wxFileSystem; NewBitmap then makes a screen-depth bitmap, giving null for an undecodable image
 * or a bitmap the toolkit refuses. Functions returning a pointer hand a new bitmap to the caller;
 * those returning by value give wxNullBitmap in place of null.
 */
#include <common/image_util.h>

#include <memory>

#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/log.h>
#include <wx/renderer.h>
#include <wx/window.h>

#include <common/app_util.h>
#include <common/qbx_assert.h>

namespace {
// A bitmap of the screen's depth from an image, or null when the toolkit refuses it.
wxBitmap* NewBitmap(const wxImage& image) {
  if (!image.IsOk()) return nullptr;
  auto bitmap = std::make_unique<wxBitmap>(image, wxBITMAP_SCREEN_DEPTH);
  if (!bitmap->IsOk()) return nullptr;
  // The unique_ptr deletes a bitmap that is not OK; ownership leaves only on success.
  return bitmap.release();
}
}  // namespace

ImageUtil::~ImageUtil() = default;

wxString ImageUtil::GetThemeArchivePath() { return AppUtil::GetAppRoot() + "/Themes/default.zip"; }

wxImage ImageUtil::LoadThemeImage(const wxString& entry, wxBitmapType type) {
  // A damaged theme is reported once at start-up; single loads stay silent.
  wxLogNull quiet;
  // Forms an address of the form file URL + "#zip:" + entry, which the zip handler resolves inside
  // the archive.
  const wxString location =
      wxFileSystem::FileNameToURL(wxFileName(GetThemeArchivePath())) + "#zip:" + entry;
  wxFileSystem fs;
  std::unique_ptr<wxFSFile> file(fs.OpenFile(location, wxFS_READ));
  if (!file || !file->GetStream()) return wxImage();
  wxImage image;
  if (!image.LoadFile(*file->GetStream(), type)) return wxImage();
  return image;
}

wxBitmap* ImageUtil::LoadThemeBitmap(const wxString& entry, wxBitmapType type) {
  return NewBitmap(LoadThemeImage(entry, type));
}

wxBitmap ImageUtil::GetThemeBitmap(const wxString& entry, wxBitmapType type) {
  std::unique_ptr<wxBitmap> bitmap(LoadThemeBitmap(entry, type));
  // The owned bitmap is copied into the result and then deleted.
  return bitmap ? *bitmap : wxNullBitmap;
}

wxBitmap* ImageUtil::LoadThemeBitmapAlphaCut(const wxString& entry, int threshold,
                                             wxBitmapType type) {
  wxImage image = LoadThemeImage(entry, type);
  if (!image.IsOk()) return nullptr;
  if (image.HasAlpha()) {
    const unsigned char r = image.GetMaskRed(), g = image.GetMaskGreen(), b = image.GetMaskBlue();
    for (int y = 0; y < image.GetHeight(); ++y) {
      for (int x = 0; x < image.GetWidth(); ++x) {
        const int alpha = image.GetAlpha(x, y);
        // Alpha 0 is left alone; with threshold 128, alpha 100 becomes 0 with the mask colour
        // while alpha 200 stays. An image without alpha passes through unchanged.
        if (alpha > 0 && alpha < threshold) {
          image.SetRGB(x, y, r, g, b);
          image.SetAlpha(x, y, 0);
        }
      }
    }
  }
  return NewBitmap(image);
}

wxBitmap ImageUtil::CropBitmap(const wxBitmap& source, int x, int y, int width, int height) {
  if (!source.IsOk() || width <= 0 || height <= 0) return wxNullBitmap;
  const wxRect wanted(x, y, width, height);
  if (wxRect(source.GetSize()).Contains(wanted)) return source.GetSubBitmap(wanted);
  // Partly outside the source: paste what overlaps onto an empty picture (transparent,
  // masked, or else black).
  const wxImage whole = source.ConvertToImage();
  wxImage piece(width, height, true);
  if (whole.HasMask()) {
    piece.SetRGB(wxRect(0, 0, width, height), whole.GetMaskRed(), whole.GetMaskGreen(),
                 whole.GetMaskBlue());
    piece.SetMaskColour(whole.GetMaskRed(), whole.GetMaskGreen(), whole.GetMaskBlue());
  }
  if (whole.HasAlpha()) {
    piece.InitAlpha();
    memset(piece.GetAlpha(), 0, static_cast<size_t>(width) * height);
  }
  // Pasting the whole source at (-x, -y) puts source point (x, y) at the piece's origin: with a
  // 100-wide source, x 90 and width 20, source columns 90 to 99 fill the piece's first 10 columns
  // and the rest keeps the fill.
  piece.Paste(whole, -x, -y);
  return wxBitmap(piece, wxBITMAP_SCREEN_DEPTH);
}

wxBitmap* ImageUtil::NewCroppedBitmap(const wxBitmap& source, int x, int y, int width, int height) {
  wxBitmap crop = CropBitmap(source, x, y, width, height);
  // Null when CropBitmap gave wxNullBitmap (a bad source or a non-positive size).
  return crop.IsOk() ? new wxBitmap(crop) : nullptr;
}

wxBitmap ImageUtil::MakeRadioBitmap(wxWindow* window, int checked) {
  const wxSize size = wxRendererNative::Get().GetCheckBoxSize(window);
  if (size.x <= 0 || size.y <= 0) return wxNullBitmap;
  wxImage clear(size.x, size.y, true);
  clear.InitAlpha();
  // Every alpha value starts at 0, so only what the renderer draws becomes visible.
  memset(clear.GetAlpha(), 0, static_cast<size_t>(size.x) * size.y);
  wxBitmap mark(clear, 32);
  {
    // The memory DC is closed at the end of this block, before mark is returned, so the bitmap is
    // no longer selected into it.
    wxMemoryDC dc(mark);
    wxRendererNative::Get().DrawRadioBitmap(window, dc, wxRect(size),
                                            checked ? int(wxCONTROL_CHECKED) : 0);
  }
  return mark;
}

void ImageUtil::MaskToAlpha(wxImage& image) {
  QBX_ASSERT(image.HasMask());
  QBX_ASSERT(!image.HasAlpha());
  const unsigned char r = image.GetMaskRed(), g = image.GetMaskGreen(), b = image.GetMaskBlue();
  image.SetMask(false);
  image.InitAlpha();
  for (int y = 0; y < image.GetHeight(); ++y) {
    for (int x = 0; x < image.GetWidth(); ++x) {
      const bool masked =
          image.GetRed(x, y) == r && image.GetGreen(x, y) == g && image.GetBlue(x, y) == b;
      image.SetAlpha(x, y, masked ? 0 : 255);
    }
  }
}
