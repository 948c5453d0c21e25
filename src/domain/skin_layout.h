// The theme layout: element path of "Themes/face.xml" (such as "/face/titlebar/logo")
// to a rectangle. Filled once at start-up by SkinLayoutReader::Load, read afterwards.
// Colours use x, y, width as red, green, blue; fonts use height as the point size.
#pragma once

#include <map>
#include <memory>

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

struct SkinLayoutKeyLess {
  bool operator()(const wxString& a, const wxString& b) const { return a.compare(b) < 0; }
};

using SkinLayoutMap = std::map<wxString, std::unique_ptr<wxRect>, SkinLayoutKeyLess>;

// Created before the application object; never freed.
extern SkinLayoutMap* TheSkinLayout;

// The rectangle stored under a path. A path the layout lacks gives an empty
// rectangle and a line in the daily log.
wxRect GetSkinRect(const wxString& path);
// Colour of a colour entry: x, y, width as red, green, blue.
wxColour GetSkinColour(const wxString& path);
