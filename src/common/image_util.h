// Theme pictures: every bitmap of the skinned windows is an entry of the theme archive
// "Themes/default.zip" under the installation root, read through the zip file system.
// The archive handler and the PNG handler must be installed before the first load.
#pragma once

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/string.h>

class wxWindow;

class ImageUtil {
 public:
  virtual ~ImageUtil();

  // A new bitmap owned by the caller, or null when the entry cannot be opened or decoded.
  static wxBitmap* LoadThemeBitmap(const wxString& entry, wxBitmapType type);
  // The same by value; the null bitmap when the entry cannot be opened or decoded.
  static wxBitmap GetThemeBitmap(const wxString& entry, wxBitmapType type);
  // Like LoadThemeBitmap, but pixels fainter than `threshold` become fully transparent.
  static wxBitmap* LoadThemeBitmapAlphaCut(const wxString& entry, int threshold, wxBitmapType type);

  // A new bitmap of width x height holding the source's rectangle at (x, y); transparency
  // and mask are kept. Parts of the rectangle outside the source are transparent (black
  // for a source without alpha).
  static wxBitmap CropBitmap(const wxBitmap& source, int x, int y, int width, int height);
  static wxBitmap* NewCroppedBitmap(const wxBitmap& source, int x, int y, int width, int height);

  // The platform's radio-button mark, checked when `checked` is non-zero, on a transparent
  // bitmap of the native check-box size.
  static wxBitmap MakeRadioBitmap(wxWindow* window, int checked);

  // Requires a mask and no alpha channel: pixels of the mask colour become transparent,
  // all others opaque, and the mask is removed.
  static void MaskToAlpha(wxImage& image);

  // The archive file: the installation root followed by "/Themes/default.zip".
  static wxString GetThemeArchivePath();

 private:
  static wxImage LoadThemeImage(const wxString& entry, wxBitmapType type);
};
