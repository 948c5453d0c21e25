/*
 * Reads the program's layout file into a map from layout path to rectangle and computes, for one
 * language, where each panel and labelled control of the main window and the About box would
 * stand. Labels come from the compiled catalogue of the installation root, cached in a static map,
 * with the English message id as the fallback. Each Place function looks up layout rectangles by
 * path; a missing path yields an empty rectangle at 0,0. It combines them with theme image sizes
 * and text extents measured in both the GUI font and DejaVu Sans, and appends Boxes in placement
 * order.
 */
#include "theme_model.h"

#include <algorithm>
#include <memory>

#include <wx/dcmemory.h>
#include <wx/settings.h>

#include "domain/language_setting.h"
#include "domain/language_util.h"
#include "domain/skin_layout.h"
#include "domain/skin_layout_reader.h"

namespace theme_model {
namespace {

// The message identifiers of the labels; their translations come from the catalogues
// of the installation root.
const char* const kMessageIds[kLabelCount] = {
    "File", "Edit", "Help", "Add File", "Add Folder", "Delete", "Clear All", "Output Folder",
    "Save target file(s) in source folder", "Customize", "Merge into one file", "Browse", "Open",
    "Start ", "Stop  ", "  Ok  ", "Getting Started", "1.Click", "to load file(s).",
    "2.Set output folder.", "3.Click", "to start conversion.", "About",
};

// Any code that matches no choice, including "en", counts as English here, whereas
// ThemeWindows::LanguageNumber answers -1 for an unknown code.
int LanguageNumber(const std::string& language) {
  for (const LanguageChoice& choice : kLanguageChoices) {
    if (language == choice.code) return choice.number;
  }
  return kLanguageEnglish;
}

// The compiled catalogue of a language (null for English), loaded once per root.
const wxTranslations* Catalogue(const std::string& language) {
  // The cache key joins the current catalogue folder with the language, so a different
  // installation root loads its own catalogue rather than reusing another root's.
  static std::map<wxString, std::unique_ptr<wxTranslations>> loaded;
  const int number = LanguageNumber(language);
  if (number == kLanguageEnglish) return nullptr;
  auto& translations = loaded[LanguageUtil::GetCatalogueDir() + "/" + language];
  // Each key is built only on its first request; later calls return the same object.
  if (!translations) translations.reset(LanguageUtil::NewTranslations(number));
  return translations.get();
}

const wxString* Translation(Label label, const std::string& language) {
  const wxTranslations* catalogue = Catalogue(language);
  // GetTranslatedString gives null when the catalogue lacks the message id, so Text falls back and
  // IsTranslated answers false.
  return catalogue ? catalogue->GetTranslatedString(kMessageIds[label], LanguageUtil::kCatalogue)
                   : nullptr;
}

wxRect Get(const Layout& layout, const wxString& path) {
  const auto it = layout.find(path);
  // A missing path gives wxRect(), so every placement that uses it starts at 0,0 with zero size
  // rather than failing.
  return it == layout.end() ? wxRect() : it->second;
}

// Width of a three-slice face around a label: both caps plus the text.
int FaceWidth(const wxSize& image, int left, int centre, int text) {
  return image.x - centre + text;
}

}  // namespace

bool ReadLayout(const wxString& file, Layout* layout) {
  TheSkinLayout->clear();
  // The reader reports success as 0; any other value leaves the layout map untouched.
  if (SkinLayoutReader::Load(file) != 0) return false;
  // Entries are added to or overwrite the caller's map, which is not cleared first; paths whose
  // rectangle pointer is null are skipped.
  for (const auto& [path, rect] : *TheSkinLayout) {
    if (rect) (*layout)[path] = *rect;
  }
  return true;
}

const std::vector<std::string>& Languages() {
  // English comes first; the other six are the catalogue folder names.
  static const std::vector<std::string> all = {"en", "de", "fr", "it", "ja", "zh_CN", "zh_TW"};
  return all;
}

wxString Text(Label label, const std::string& language) {
  const wxString* translation = Translation(label, language);
  // The fallback is the message id exactly as stored, padding included, so English "Stop  " keeps
  // its two trailing spaces and measures wider.
  return translation ? *translation : wxString(kMessageIds[label]);
}

bool IsTranslated(Label label, const std::string& language) {
  return Translation(label, language) != nullptr;
}

wxFont GuiFont(int points, bool bold, bool dejavu) {
  // Starts from the system's default GUI font, so only the face, size and weight differ between
  // the two variants.
  wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  if (dejavu) font.SetFaceName("DejaVu Sans");
  font.SetPointSize(points);
  font.SetWeight(bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
  return font;
}

wxSize Extent(const wxString& text, int points, bool bold) {
  // The small bitmap exists only so the memory DC can measure text; nothing is drawn on it.
  wxBitmap scratch(8, 8);
  wxMemoryDC dc(scratch);
  wxSize largest;
  // Width and height are maximised separately, so the result can take its width from one font and
  // its height from the other.
  for (bool dejavu : {false, true}) {
    dc.SetFont(GuiFont(points, bold, dejavu));
    const wxSize size = dc.GetTextExtent(text);
    largest.x = std::max(largest.x, size.x);
    largest.y = std::max(largest.y, size.y);
  }
  return largest;
}

wxColour LayoutColour(const Layout& layout, const wxString& path) {
  const wxRect r = Get(layout, path);
  // The low byte of x, y and width become red, green and blue; for example, a rectangle at x 300,
  // y 20, width 255 gives colour (44, 20, 255).
  return wxColour(r.x & 0xff, r.y & 0xff, r.width & 0xff);
}

Screen PlaceMainWindow(const Layout& layout, const ThemeImages& images,
                       const std::string& language) {
  Screen screen;
  screen.size = images.screen;
  // The main window takes the size of its background image.
  const int W = images.screen.x, H = images.screen.y;
  auto text = [&](Label label) { return Text(label, language); };
  auto panel = [&](const wxString& name, const wxRect& rect) {
    screen.panels.push_back({name, rect, wxString()});
  };
  auto control = [&](const wxString& name, const wxRect& rect, const wxString& label) {
    screen.controls.push_back({name, rect, label});
  };

  const wxRect title = Get(layout, "/face/titlebar");
  const wxRect menu = Get(layout, "/face/menubar");
  const wxRect tool = Get(layout, "/face/toolbar");
  const wxRect list = Get(layout, "/face/selectwidow");
  const wxRect out = Get(layout, "/face/outputwindow");
  // The title bar and output panel span the full width, the output panel reaching the bottom; the
  // menu bar and toolbar run from their layout x to the right edge.
  panel("/face/titlebar", wxRect(0, title.y, W, title.height));
  panel("/face/menubar", wxRect(menu.x, menu.y, W - menu.x, menu.height));
  panel("/face/toolbar", wxRect(tool.x, tool.y, W - tool.x, tool.height));
  panel("/face/selectwidow", list);
  panel("/face/outputwindow", wxRect(0, out.y, W, H - out.y));

  // Title bar: logo, product name, minimise and close buttons.
  const wxRect logo = Get(layout, "/face/titlebar/logo");
  control("/face/titlebar/logo", wxRect(logo.x, title.y + logo.y, 16, 16), wxString());
  const wxString product = "Kestrova Quillbox";
  // The product name is measured at 9 points bold and set 26 px right of the logo, its baseline
  // box ending at the logo's bottom.
  const wxSize product_size = Extent(product, 9, true);
  control("title", wxRect(logo.x + 26, title.y + logo.y + 16 - product_size.y, product_size.x,
                          product_size.y), product);
  // The layout x is added to the window width, so the close button's right edge ends at W plus
  // that x; with W 800, x -6 and a 20 px image, the button starts at 774.
  const int close_x = W + Get(layout, "/face/titlebar/closebutton").x - images.close.x;
  control("/face/titlebar/closebutton", wxRect(wxPoint(close_x, title.y + logo.y), images.close),
          wxString());
  // The minimise button sits directly left of the close button, on the same top line.
  control("minimize", wxRect(wxPoint(close_x - images.minimize.x, title.y + logo.y),
                             images.minimize), wxString());

  // Menu titles: each as wide as its text plus 16, as tall as its text.
  int x = menu.x;
  for (Label label : {kFile, kEdit, kHelp}) {
    // Each title starts where the previous one ended; the 16 px covers the padding around the
    // text.
    const wxSize size = Extent(text(label), 10, false);
    control("menu", wxRect(x, menu.y, size.x + 16, size.y), text(label));
    x += size.x + 16;
  }

  // Tool buttons in a row from layout.x with the layout's gap.
  const wxRect tool_layout = Get(layout, "/face/toolbar/layout");
  const wxRect tool_font = Get(layout, "/face/toolbar/font");
  x = tool.x + tool_layout.x;
  const wxString keys[] = {"add-file-image", "add-folder-image", "delete-image",
                           "clear-all-image"};
  const Label tool_labels[] = {kAddFile, kAddFolder, kDelete, kClearAll};
  for (int i = 0; i < 4; ++i) {
    const wxRect slice = Get(layout, "/face/toolbar/" + keys[i]);
    // The toolbar font rectangle is read as its height in points and a non-zero x as bold.
    const wxSize size = Extent(text(tool_labels[i]), tool_font.height, tool_font.x != 0);
    const int width = FaceWidth(images.tool, slice.x, slice.width, size.x);
    control("/face/toolbar/" + keys[i], wxRect(x, tool.y, width, images.tool.y),
            text(tool_labels[i]));
    // The layout width is the gap between buttons; with a width of 90 and a gap of 6, the next
    // button starts 96 px further right.
    x += width + tool_layout.width;
  }

  // Output panel.
  const wxRect caption = Get(layout, "/face/outputwindow/statictext");
  // Rows below the caption are spaced by its 10-point normal height, while its own box uses the
  // 9-point bold size it is drawn in.
  const wxSize caption_size = Extent(text(kOutputFolder), 10, false);
  const wxSize caption_drawn = Extent(text(kOutputFolder), 9, true);
  control("/face/outputwindow/statictext",
          wxRect(caption.x, out.y + caption.y, caption_drawn.x, caption_drawn.y),
          text(kOutputFolder));
  auto radio = [&](Label label, int top) {
    const wxSize size = Extent(text(label), 10, false);
    return wxRect(caption.x, top, images.radio.x + 6 + size.x,
                  std::max(size.y, images.radio.y));
  };
  // The first radio row starts 10 px below the caption; each radio is its image, 6 px, then the
  // text, at least as tall as the image.
  const wxRect source = radio(kSaveInSource, out.y + caption.y + caption_size.y + 10);
  // wxRect's bottom is inclusive, so +1 gives the row's end, and the second radio starts 8 px
  // below it.
  const wxRect custom = radio(kCustomize, source.GetBottom() + 1 + 8);
  control("radio", source, text(kSaveInSource));
  control("radio", custom, text(kCustomize));
  const wxRect big = Get(layout, "/face/base-button/big-button-crop");
  const wxRect small = Get(layout, "/face/base-button/small-button-crop");
  int start_width = 0;
  for (Label label : {kStart, kStop}) {
    start_width = FaceWidth(images.big, big.x, big.width, Extent(text(label), 18, true).x);
    if (label == kStart) {
      // The Start button stands 20 px from the right edge, its top taken from the layout's
      // start-button y within the output panel.
      control("/face/outputwindow/start-button",
              wxRect(W - start_width - 20, out.y + Get(layout, "/face/outputwindow/start-button").y,
                     start_width, images.big.y), text(label));
    }
  }
  // The Start button was the last control appended, so back() is its rectangle.
  const wxRect start = screen.controls.back().rect;
  const int open_width = FaceWidth(images.small, small.x, small.width, Extent(text(kOpen), 10, true).x);
  // Open stands 40 px left of Start on the Customize row, and Browse 10 px left of Open.
  const wxRect open(start.x - 40 - open_width, custom.y, open_width, images.small.y);
  const int browse_width =
      FaceWidth(images.small, small.x, small.width, Extent(text(kBrowse), 10, true).x);
  const wxRect browse(open.x - 10 - browse_width, custom.y, browse_width, images.small.y);
  control("open", open, text(kOpen));
  control("browse", browse, text(kBrowse));
  // The merge check box stands on the first radio button's row, from Browse's left edge.
  const wxSize merge_text = Extent(text(kMerge), 10, false);
  // The merge check box uses the same image-plus-6-plus-text width rule as the radio buttons.
  control("merge", wxRect(browse.x, source.y, images.radio.x + 6 + merge_text.x,
                          std::max(merge_text.y, images.radio.y)), text(kMerge));
  // The folder field starts 10 px right of the Customize radio and ends 10 px short of Browse;
  // with Customize ending at 180 and Browse at 400, it runs from 191 for 199 px.
  const int field_x = custom.GetRight() + 1 + 10;
  control("/face/outputwindow/textctrl",
          wxRect(field_x, custom.y, browse.x - 10 - field_x,
                 Get(layout, "/face/outputwindow/textctrl").height), wxString());

  // The guide on the empty list.
  const wxRect guide = Get(layout, "/face/selectwidow/guide");
  // The guide font rectangles supply only their height, used as the point size.
  const int title_pt = Get(layout, "/face/selectwidow/guide/title-font").height;
  const int content_pt = Get(layout, "/face/selectwidow/guide/content-font").height;
  const wxSize heading = Extent(text(kGettingStarted), title_pt, true);
  control("/face/selectwidow/guide",
          wxRect(list.x + guide.x, list.y + guide.y, heading.x, heading.y), text(kGettingStarted));
  const int line_x = list.x + guide.x + 10;
  int line_y = list.y + guide.y + heading.y + 20;
  const wxRect add_slice = Get(layout, "/face/toolbar/add-file-image");
  // The icon widths are scaled to a 24 px tall icon; a toolbar slice x of 36 on a 48 px tall image
  // gives (36 - 4) * 24 / 48 = 16 px.
  const int add_icon = (add_slice.x - 4) * 24 / images.tool.y;
  const int start_icon = start_width * 24 / images.big.y;
  int line_height = 0;
  // A line is its first text, and when the icon width is positive, 4 px, the icon, 4 px and the
  // second text; the label marks the icon's place with "[icon]".
  auto guide_line = [&](Label first, int icon, Label second) {
    const wxSize a = Extent(text(first), content_pt, true);
    int width = a.x;
    wxString words = text(first);
    if (icon > 0) {
      const wxSize b = Extent(text(second), content_pt, true);
      width += 4 + icon + 4 + b.x;
      words += " [icon] " + text(second);
    }
    // The first line's text height fixes the step, so every line advances by that height plus 20
    // px.
    if (line_height == 0) line_height = a.y;
    control("guide line", wxRect(line_x, line_y, width, std::max(a.y, icon > 0 ? 24 : 0)), words);
    line_y += line_height + 20;
  };
  guide_line(kClick1, add_icon, kLoadFiles);
  // With no icon the second label is never read, so kLabelCount only fills the argument.
  guide_line(kSetOutput, 0, kLabelCount);
  guide_line(kClick3, start_icon, kStartConversion);
  return screen;
}

std::vector<Box> PlaceAboutBox(const Layout& layout, const ThemeImages& images,
                               const std::string& language) {
  std::vector<Box> boxes;
  const int W = images.about.x, H = images.about.y;
  // Close stands 4 px from the right edge and 2 px from the top, minimise 1 px to its left.
  const wxRect close(W - images.close.x - 4, 2, images.close.x, images.close.y);
  boxes.push_back({"close", close, wxString()});
  boxes.push_back({"minimize", wxRect(close.x - images.minimize.x - 1, 2, images.minimize.x,
                                      images.minimize.y), wxString()});
  const wxSize title = Extent(Text(kAbout, language), 10, true);
  boxes.push_back({"title", wxRect(20, 6, title.x, title.y), Text(kAbout, language)});
  // The logo is an 80 px square centred horizontally; version, notice and link are centred below
  // it at fixed tops.
  boxes.push_back({"logo", wxRect((W - 80) / 2, 36, 80, 80), wxString()});
  const wxString version = "Kestrova Quillbox 2.1.33";
  const wxSize version_size = Extent(version, 10, false);
  boxes.push_back({"version", wxRect((W - version_size.x) / 2, 120, version_size.x,
                                     version_size.y), version});
  // The legal notice is the longest line: measure a long wording.
  const wxString notice =
      wxString::FromUTF8("Copyright © 2025 Kestrova. Tous droits réservés dans le monde entier.");
  const wxSize notice_size = Extent(notice, 10, false);
  boxes.push_back({"notice", wxRect((W - notice_size.x) / 2, 150, notice_size.x,
                                    notice_size.y), notice});
  const wxString url = "https://www.kestrova.com/products/quillbox/";
  const wxSize link = Extent(url, 10, false);
  // The link box is 8 px wider than its text and centred with that margin.
  boxes.push_back({"link", wxRect((W - link.x - 8) / 2, 190, link.x + 8, link.y), url});
  const wxRect small = Get(layout, "/face/base-button/small-button-crop");
  const int ok_width =
      FaceWidth(images.small, small.x, small.width, Extent(Text(kOk, language), 10, true).x);
  // OK sits 20 px in from the right and bottom edges, its width from the small-button face around
  // the OK label.
  boxes.push_back({"ok", wxRect(W - ok_width - 20, H - images.small.y - 20, ok_width,
                                images.small.y), Text(kOk, language)});
  return boxes;
}

}  // namespace theme_model
