// Renders a preview of the theme into a PNG: the main window as the theme and the layout
// make it for one language (the faces of the buttons with their labels, the menu titles,
// the guide), with every layout rectangle outlined and named, and the About box beside it.
//
//   theme_preview [--clean] <installation root> <output.png> [language: en de fr it ja zh_CN zh_TW]
// --clean leaves the outlines out, to judge the look.
#include <cstdio>
#include <memory>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/fs_arc.h>
#include <wx/image.h>
#include <wx/renderer.h>

#include "common/app_util.h"
#include "common/image_util.h"
#include "theme_model.h"

using namespace theme_model;

namespace {

wxBitmap Theme(const wxString& entry) { return ImageUtil::GetThemeBitmap(entry, wxBITMAP_TYPE_PNG); }

// A text button's face: left cap, centre piece repeated over the label width, right cap,
// with the label drawn where the centre starts.
wxBitmap Face(const wxBitmap& image, const wxRect& slice, const wxString& label, const wxFont& font,
              const wxColour& colour, int text_y) {
  wxBitmap scratch(8, 8);
  wxMemoryDC measure(scratch);
  measure.SetFont(font);
  const int text = measure.GetTextExtent(label).x;
  const int right = image.GetWidth() - slice.x - slice.width;
  wxImage source = image.ConvertToImage();
  wxImage face(slice.x + text + right, image.GetHeight());
  face.Paste(source.GetSubImage(wxRect(0, 0, slice.x, image.GetHeight())), 0, 0);
  const wxImage centre = source.GetSubImage(wxRect(slice.x, 0, slice.width, image.GetHeight()));
  for (int x = 0; x < text; x += slice.width) face.Paste(centre, slice.x + x, 0);
  face.Paste(source.GetSubImage(wxRect(slice.x + slice.width, 0, right, image.GetHeight())),
             slice.x + text, 0);
  wxBitmap result(face);
  wxMemoryDC dc(result);
  dc.SetFont(font);
  dc.SetTextForeground(colour);
  dc.DrawText(label, slice.x, text_y);
  return result;
}

wxBitmap ScaleToHeight(const wxBitmap& bitmap, int height) {
  wxImage image = bitmap.ConvertToImage();
  return wxBitmap(image.Scale(image.GetWidth() * height / image.GetHeight(), height,
                              wxIMAGE_QUALITY_HIGH));
}

void Outline(wxDC& dc, const Box& box, const wxColour& colour, const wxPoint& origin) {
  dc.SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  const wxRect r(box.rect.GetPosition() + origin, box.rect.GetSize());
  dc.DrawRectangle(r.width > 0 ? r : wxRect(r.x - 3, r.y - 3, 7, 7));
  wxFont small = GuiFont(7, false, false);
  dc.SetFont(small);
  const wxSize extent = dc.GetTextExtent(box.name);
  dc.SetBrush(wxBrush(wxColour(255, 255, 255)));
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.DrawRectangle(r.x + 1, r.y + 1, extent.x + 2, extent.y);
  dc.SetTextForeground(colour);
  dc.DrawText(box.name, r.x + 2, r.y + 1);
}

}  // namespace

class PreviewApp : public wxApp {
 public:
  bool OnInit() override { return true; }
  // Renders once and ends without an event loop.
  int OnRun() override {
    int first = 1;
    if (argc > 1 && argv[1] == "--clean") {
      outlines_ = false;
      first = 2;
    }
    if (argc < first + 2) {
      std::fprintf(stderr, "usage: theme_preview [--clean] <installation root> <output.png> [language]\n");
      return 2;
    }
    const wxString root = argv[first];
    const wxString output = argv[first + 1];
    const std::string language = argc > first + 2 ? std::string(argv[first + 2].utf8_str()) : "en";
    wxInitAllImageHandlers();
    wxFileSystem::AddHandler(new wxArchiveFSHandler);
    // The theme is read from the given installation root.
    AppUtil::SetExePathForTesting(root + "/bin/theme_preview");
    Layout layout;
    if (!ReadLayout(root + "/Themes/face.xml", &layout)) {
      std::fprintf(stderr, "cannot read %s/Themes/face.xml\n", static_cast<const char*>(root.utf8_str()));
      return 1;
    }
    return Render(layout, language, output) ? 0 : 1;
  }

 private:
  bool Render(const Layout& layout, const std::string& language, const wxString& output);
  bool outlines_ = true;
};

bool PreviewApp::Render(const Layout& layout, const std::string& language, const wxString& output) {
  const wxBitmap screen = Theme("image/screen1.png");
  const wxBitmap about = Theme("image/base/background.png");
  if (!screen.IsOk() || !about.IsOk()) return false;
  ThemeImages images;
  images.screen = screen.GetSize();
  images.about = about.GetSize();
  images.tool = Theme("image/toolbar/add-file-normal.png").GetSize();
  images.small = Theme("image/base/small-normal.png").GetSize();
  images.big = Theme("image/base/big-normal.png").GetSize();
  images.close = Theme("image/base/close-normal.png").GetSize();
  images.minimize = Theme("image/titlebar/minimize-normal.png").GetSize();
  wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "preview");
  images.radio = wxRendererNative::Get().GetCheckBoxSize(frame);
  images.text_ctrl_height = layout.at("/face/outputwindow/textctrl").height;
  const Screen main = PlaceMainWindow(layout, images, language);
  const std::vector<Box> about_boxes = PlaceAboutBox(layout, images, language);

  const int gap = 24;
  wxBitmap canvas(images.screen.x + gap + images.about.x + 2 * gap,
                  std::max(images.screen.y, images.about.y) + 2 * gap);
  wxMemoryDC dc(canvas);
  dc.SetBackground(wxBrush(wxColour(128, 134, 142)));
  dc.Clear();
  const wxPoint origin(gap, gap);
  dc.DrawBitmap(screen, origin, true);

  const wxColour text = LayoutColour(layout, "/face/menu/text-normal-colour");
  // Title bar.
  const wxBitmap logo = wxBitmap(Theme("application/application.png").ConvertToImage().Scale(16, 16));
  for (const Box& box : main.controls) {
    const wxPoint at = box.rect.GetPosition() + origin;
    if (box.name == "/face/titlebar/logo") dc.DrawBitmap(logo, at, false);
    if (box.name == "title") {
      dc.SetFont(GuiFont(9, true, false));
      dc.SetTextForeground(LayoutColour(layout, "/face/titlebar/textcolour"));
      dc.DrawText(box.label, at);
    }
    if (box.name == "/face/titlebar/closebutton") dc.DrawBitmap(Theme("image/base/close-normal.png"), at, true);
    if (box.name == "minimize") dc.DrawBitmap(Theme("image/titlebar/minimize-current.png"), at, true);
    if (box.name == "menu") {
      dc.SetFont(GuiFont(10, false, false));
      dc.SetTextForeground(box.label == main.controls[4].label
                               ? LayoutColour(layout, "/face/menu/text-current-colour") : text);
      dc.DrawText(box.label, at);
    }
  }
  // Tool buttons: the first shows the pointer-over face, the last the pressed one.
  const wxRect tool_font = layout.at("/face/toolbar/font");
  const wxFont tool = GuiFont(tool_font.height, tool_font.x != 0, false);
  int index = 0;
  for (const Box& box : main.controls) {
    if (!box.name.StartsWith("/face/toolbar/")) continue;
    const wxString name = box.name.AfterLast('/').BeforeLast('-');
    const char* state = index == 1 ? "current" : index == 3 ? "pressed" : "normal";
    const wxBitmap face = Face(Theme("image/toolbar/" + name + "-" + state + ".png"),
                               layout.at(box.name), box.label, tool,
                               LayoutColour(layout, box.name + "/textcolour"), 6);
    dc.DrawBitmap(face, box.rect.GetPosition() + origin, true);
    ++index;
  }
  // Output panel.
  const wxRect small = layout.at("/face/base-button/small-button-crop");
  const wxRect big = layout.at("/face/base-button/big-button-crop");
  const wxColour small_colour = LayoutColour(layout, "/face/base-button/small-button-crop/textcolour");
  const wxColour big_colour = LayoutColour(layout, "/face/base-button/big-button-crop/textcolour");
  wxBitmap start_face;
  bool first_radio = true;
  for (const Box& box : main.controls) {
    const wxPoint at = box.rect.GetPosition() + origin;
    if (box.name == "/face/outputwindow/statictext") {
      dc.SetFont(GuiFont(9, true, false));
      dc.SetTextForeground(*wxBLACK);
      dc.DrawText(box.label, at);
    } else if (box.name == "radio") {
      const wxBitmap mark = ImageUtil::MakeRadioBitmap(frame, first_radio ? 0 : 1);
      first_radio = false;
      dc.DrawBitmap(mark, at.x, at.y + (box.rect.height - mark.GetHeight()) / 2, true);
      dc.SetFont(GuiFont(10, false, false));
      dc.SetTextForeground(*wxBLACK);
      dc.DrawText(box.label, at.x + mark.GetWidth() + 6, at.y);
    } else if (box.name == "merge") {
      const wxSize check = wxRendererNative::Get().GetCheckBoxSize(frame);
      wxRendererNative::Get().DrawCheckBox(
          frame, dc, wxRect(at.x, at.y + (box.rect.height - check.y) / 2, check.x, check.y), 0);
      dc.SetFont(GuiFont(10, false, false));
      dc.SetTextForeground(*wxBLACK);
      dc.DrawText(box.label, at.x + check.x + 6, at.y);
    } else if (box.name == "browse" || box.name == "open") {
      dc.DrawBitmap(Face(Theme(box.name == "open" ? "image/base/small-current.png"
                                                 : "image/base/small-normal.png"),
                         small, box.label, GuiFont(10, true, false), small_colour, small.y),
                    at, true);
    } else if (box.name == "/face/outputwindow/start-button") {
      start_face = Face(Theme("image/base/big-normal.png"), big, box.label,
                        GuiFont(18, true, false), big_colour, big.y);
      dc.DrawBitmap(start_face, at, true);
    } else if (box.name == "/face/outputwindow/textctrl") {
      dc.SetPen(wxPen(wxColour(190, 195, 202)));
      dc.SetBrush(*wxWHITE_BRUSH);
      dc.DrawRoundedRectangle(wxRect(at, box.rect.GetSize()), 5);
    }
  }
  // Guide.
  const wxRect guide = layout.at("/face/selectwidow/guide");
  const wxRect list = layout.at("/face/selectwidow");
  dc.SetTextForeground(LayoutColour(layout, "/face/selectwidow/guide/text-colour"));
  dc.SetFont(GuiFont(layout.at("/face/selectwidow/guide/title-font").height, true, false));
  dc.DrawText(Text(kGettingStarted, language), origin + list.GetPosition() + guide.GetPosition());
  const wxRect add = layout.at("/face/toolbar/add-file-image");
  const wxBitmap add_normal = Theme("image/toolbar/add-file-normal.png");
  const wxBitmap add_icon =
      ScaleToHeight(add_normal.GetSubBitmap(wxRect(4, 0, add.x - 4, add_normal.GetHeight())), 24);
  const wxBitmap start_icon = ScaleToHeight(start_face, 24);
  dc.SetFont(GuiFont(layout.at("/face/selectwidow/guide/content-font").height, true, false));
  int line = 0;
  for (const Box& box : main.controls) {
    if (box.name != "guide line") continue;
    wxPoint at = box.rect.GetPosition() + origin;
    const Label first = line == 0 ? kClick1 : line == 1 ? kSetOutput : kClick3;
    dc.DrawText(Text(first, language), at);
    if (line != 1) {
      at.x += dc.GetTextExtent(Text(first, language)).x + 4;
      const wxBitmap& icon = line == 0 ? add_icon : start_icon;
      dc.DrawBitmap(icon, at, false);
      dc.DrawText(Text(line == 0 ? kLoadFiles : kStartConversion, language),
                  at.x + icon.GetWidth() + 4, at.y);
    }
    ++line;
  }
  if (outlines_) {
    for (const Box& box : main.panels) Outline(dc, box, wxColour(0, 120, 215), origin);
    for (const Box& box : main.controls) Outline(dc, box, wxColour(220, 0, 120), origin);
  }

  // About box.
  const wxPoint about_origin(images.screen.x + 2 * gap, gap);
  dc.DrawBitmap(about, about_origin, true);
  dc.DrawBitmap(wxBitmap(Theme("application/application.png").ConvertToImage().Scale(
                    80, 80, wxIMAGE_QUALITY_HIGH)),
                about_origin + wxPoint((images.about.x - 80) / 2, 36), false);
  for (const Box& box : about_boxes) {
    const wxPoint at = box.rect.GetPosition() + about_origin;
    if (box.name == "close") dc.DrawBitmap(Theme("image/base/close-current.png"), at, true);
    if (box.name == "minimize") dc.DrawBitmap(Theme("image/titlebar/minimize-normal.png"), at, true);
    if (box.name == "title") {
      dc.SetFont(GuiFont(10, true, false));
      dc.SetTextForeground(*wxWHITE);
      dc.DrawText(box.label, at);
    }
    if (box.name == "version" || box.name == "notice" || box.name == "link") {
      dc.SetFont(GuiFont(10, false, false));
      dc.SetTextForeground(box.name == "link" ? wxColour(0, 90, 200) : *wxBLACK);
      dc.DrawText(box.label, at.x + (box.name == "link" ? 4 : 0), at.y);
    }
    if (box.name == "ok") {
      dc.DrawBitmap(Face(Theme("image/base/small-normal.png"), small, box.label,
                         GuiFont(10, true, false), small_colour, small.y), at, true);
    }
  }
  if (outlines_) {
    for (const Box& box : about_boxes) Outline(dc, box, wxColour(220, 0, 120), about_origin);
  }
  dc.SelectObject(wxNullBitmap);
  frame->Destroy();
  return canvas.SaveFile(output, wxBITMAP_TYPE_PNG);
}

wxIMPLEMENT_APP(PreviewApp);
