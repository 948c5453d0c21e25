/*
 * Collects named entries in a map, encoding pictures as PNG in memory, and writes them all to
 * Themes/default.zip inside a temporary folder. Install then points the program's installation
 * root at that folder.
 */
#include "theme_fixture.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include "test_installation.h"

ThemeFixture::ThemeFixture() : folder_(wxString::FromUTF8(temp_.path())) {
  wxFileName::Mkdir(folder_ + "/Themes", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
}

void ThemeFixture::AddPicture(const wxString& entry, const wxImage& image) {
  wxMemoryOutputStream out;
  image.SaveFile(out, wxBITMAP_TYPE_PNG);
  std::string bytes(out.GetLength(), '\0');
  out.CopyTo(&bytes[0], bytes.size());
  // A later entry with the same name replaces the earlier one, and the map writes the entries to
  // the zip in name order.
  entries_[entry] = bytes;
}

void ThemeFixture::AddBytes(const wxString& entry, const std::string& bytes) {
  entries_[entry] = bytes;
}

wxString ThemeFixture::WriteArchive() const {
  const wxString path = folder_ + "/Themes/default.zip";
  wxFFileOutputStream file(path);
  wxZipOutputStream zip(file);
  for (const auto& [entry, bytes] : entries_) {
    zip.PutNextEntry(entry);
    zip.Write(bytes.data(), bytes.size());
  }
  zip.Close();
  file.Close();
  return path;
}

void ThemeFixture::Install() const {
  WriteArchive();
  UseInstallationAt(folder_);
}

wxImage PatternImage(int width, int height) {
  wxImage image(width, height);
  for (int y = 0; y < height; ++y) {
    // Each channel wraps every 256 pixels: pixel (300, 10) gets red 44, green 10 and blue 54.
    for (int x = 0; x < width; ++x) image.SetRGB(x, y, x & 0xff, y & 0xff, (x + y) & 0xff);
  }
  return image;
}
