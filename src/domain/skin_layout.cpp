/*
 * Looks up the rectangles that SkinLayoutReader stored in TheSkinLayout. Colours reuse the
 * rectangle lookup, so a missing colour entry is logged and comes out black.
 */
#include <domain/skin_layout.h>

#include <wx/colour.h>

#include <common/file_util.h>

SkinLayoutMap* TheSkinLayout = new SkinLayoutMap;

wxRect GetSkinRect(const wxString& path) {
  const auto found = TheSkinLayout->find(path);
  if (found == TheSkinLayout->end() || !found->second) {
    FileUtil::WriteLog("Skin layout has no " + path + "\n");
    return wxRect();
  }
  return *found->second;
}

wxColour GetSkinColour(const wxString& path) {
  const wxRect rect = GetSkinRect(path);
  // Each field is cut to its low byte: 300 gives 44.
  return wxColour(static_cast<unsigned char>(rect.x), static_cast<unsigned char>(rect.y),
                  static_cast<unsigned char>(rect.width), wxALPHA_OPAQUE);
}
