// A model of how the main window, its controls and the About box use the theme: reads
// the layout file, and places every labelled control the way the windows do, for a given
// language, with the fonts the windows use. The preview tool draws it; the theme test
// checks it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

namespace theme_model {

using Layout = std::map<wxString, wxRect>;

// Reads a layout file with the program's own reader (into TheSkinLayout, which is
// emptied first) and copies it. False when the file cannot be opened.
bool ReadLayout(const wxString& file, Layout* layout);

// The seven interface languages (the folder names of their catalogues, "en" for
// English) and the labels whose length shapes the layout.
const std::vector<std::string>& Languages();
enum Label {
  kFile, kEdit, kHelp, kAddFile, kAddFolder, kDelete, kClearAll, kOutputFolder,
  kSaveInSource, kCustomize, kMerge, kBrowse, kOpen, kStart, kStop, kOk, kGettingStarted,
  kClick1, kLoadFiles, kSetOutput, kClick3, kStartConversion, kAbout, kLabelCount
};
// A label in a language, from the compiled catalogue of the installation root that
// AppUtil::GetAppRoot names (the English text when the catalogue lacks it).
wxString Text(Label label, const std::string& language);
// True when the language's catalogue holds the label (never for English).
bool IsTranslated(Label label, const std::string& language);

// Fonts as the windows make them (GUI font, optionally bold, at a point size), or the
// same in DejaVu Sans, which is wider, for a safety margin.
wxFont GuiFont(int points, bool bold, bool dejavu);
// The larger extent of the text in the GUI font and in DejaVu Sans.
wxSize Extent(const wxString& text, int points, bool bold);

struct Box {
  wxString name;
  wxRect rect;  // in main-window (or About box) pixels
  wxString label;
};

struct Screen {
  wxSize size;         // the main background image
  std::vector<Box> panels;    // layout rectangles of the panels and their points
  std::vector<Box> controls;  // the labelled controls placed for one language
};

struct ThemeImages {
  wxSize screen, tool, small, big, close, minimize, radio, about;
  int text_ctrl_height = 0;
};

// Places the main window's panels and controls for a language.
Screen PlaceMainWindow(const Layout& layout, const ThemeImages& images,
                       const std::string& language);
// Places the About box's controls.
std::vector<Box> PlaceAboutBox(const Layout& layout, const ThemeImages& images,
                               const std::string& language);

wxColour LayoutColour(const Layout& layout, const wxString& path);

}  // namespace theme_model
