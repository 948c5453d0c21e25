// Renders a preview of the theme into a PNG: the program's own main window and About box,
// built from an installation root in one language and photographed from the screen, side
// by side on a grey ground. A few buttons are shown pointed at or pressed; every control
// is framed, and every panel framed and named by its layout path.
//
//   theme_preview [--clean] <installation root> <output.png> [language: en de fr it ja zh_CN zh_TW]
// --clean leaves the outlines out, to judge the look. Needs an X display (GDK_BACKEND=x11);
// the program's per-user files go to a temporary HOME that is removed afterwards.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <common/theme_names.h>
#include <window/about_dialog.h>
#include <window/base/gui_font.h>
#include <window/base/pn_bitmap_button.h>
#include <window/main_frame_quillbox.h>
#include <window/output_window.h>

#include "screen_grab.h"
#include "theme_windows.h"

namespace {

constexpr int kGap = 24;

// A scratch HOME for the program's per-user files, removed with this object.
class ScratchHome {
 public:
  ScratchHome() {
    char name[] = "/tmp/qbx-theme-preview.XXXXXX";
    if (!mkdtemp(name)) return;
    folder_ = name;
    setenv("HOME", name, 1);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DOCUMENTS_DIR");
  }
  ~ScratchHome() {
    if (!folder_.empty()) wxFileName::Rmdir(folder_, wxPATH_RMDIR_RECURSIVE);
  }
  bool IsMade() const { return !folder_.empty(); }

 private:
  wxString folder_;
};

void Send(wxWindow* window, wxEventType type) {
  if (!window) return;
  wxMouseEvent event(type);
  event.SetEventObject(window);
  event.SetPosition(wxPoint(2, 2));
  window->GetEventHandler()->ProcessEvent(event);
}

void Frame(wxDC& dc, const wxRect& rect, const wxColour& colour) {
  dc.SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  dc.DrawRectangle(rect);
}

// Every shown child of the window framed; `origin` is the window's place in the picture.
void FrameControls(wxDC& dc, wxWindow* window, const wxPoint& origin) {
  for (wxWindow* child : window->GetChildren()) {
    if (child->IsShown())
      Frame(dc, wxRect(origin + child->GetPosition(), child->GetSize()), wxColour(220, 0, 120));
  }
}

// The panel framed and named by its layout path, at its top right corner or, where
// controls stand there, left of them.
void NamePanel(wxDC& dc, wxWindow* panel, const char* path, const wxPoint& origin) {
  const wxColour colour(0, 120, 215);
  const wxRect area(origin + panel->GetPosition(), panel->GetSize());
  Frame(dc, area, colour);
  dc.SetFont(GuiFont::Make(7));
  const wxSize extent = dc.GetTextExtent(path);
  wxRect label(area.GetRight() - extent.x - 3, area.y + 1, extent.x + 2, extent.y);
  for (wxWindow* child : panel->GetChildren()) {
    const wxRect control(origin + panel->GetPosition() + child->GetPosition(), child->GetSize());
    if (child->IsShown() && control.Intersects(label)) label.x = control.x - label.width - 2;
  }
  dc.SetBrush(*wxWHITE_BRUSH);
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.DrawRectangle(label);
  dc.SetTextForeground(colour);
  dc.DrawText(path, label.x + 1, label.y);
}

// The panels of the main window by their layout paths, and their controls.
void OutlineMainWindow(wxDC& dc, MainFrameQUILLBOX* frame, const wxPoint& origin) {
  const struct {
    int id;
    const char* path;
  } panels[] = {{MainFrameQUILLBOX::kTitleBarId, ThemeLayout::kTitleBar},
                {MainFrameQUILLBOX::kMenuBarId, ThemeLayout::kMenuBar},
                {MainFrameQUILLBOX::kToolBarId, ThemeLayout::kToolBar},
                {MainFrameQUILLBOX::kSelectWindowId, ThemeLayout::kSelectWindow},
                {MainFrameQUILLBOX::kOutputWindowId, ThemeLayout::kOutputWindow}};
  for (const auto& panel : panels) {
    wxWindow* window = frame->FindWindow(panel.id);
    if (!window) continue;
    FrameControls(dc, window, origin + window->GetPosition());
    NamePanel(dc, window, panel.path, origin);
  }
}

// A button shown pointed at, and one pressed, so the theme's state faces show too.
void ShowStates(MainFrameQUILLBOX* frame, AboutDialog* about) {
  if (wxWindow* tools = frame->FindWindow(MainFrameQUILLBOX::kToolBarId)) {
    Send(tools->FindWindow(2), wxEVT_ENTER_WINDOW);  // Add Folder
    Send(tools->FindWindow(4), wxEVT_LEFT_DOWN);     // Clear All
  }
  if (auto* output =
          dynamic_cast<OutputWindow*>(frame->FindWindow(MainFrameQUILLBOX::kOutputWindowId))) {
    Send(output->GetOpenButton(), wxEVT_ENTER_WINDOW);
  }
  // The first image button of the title bar and of the About box: close.
  for (wxWindow* parent :
       {frame->FindWindow(MainFrameQUILLBOX::kTitleBarId), static_cast<wxWindow*>(about)}) {
    if (!parent) continue;
    for (wxWindow* child : parent->GetChildren()) {
      if (wxDynamicCast(child, PnBitmapButton)) {
        Send(child, wxEVT_ENTER_WINDOW);
        break;
      }
    }
  }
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
      std::fprintf(stderr,
                   "usage: theme_preview [--clean] <installation root> <output.png> [language]\n");
      return 2;
    }
    const wxString root = argv[first];
    const wxString output = argv[first + 1];
    const std::string code = argc > first + 2 ? std::string(argv[first + 2].utf8_str()) : "en";
    const int language = ThemeWindows::LanguageNumber(code);
    if (language < 0) {
      std::fprintf(stderr, "unknown language %s\n", code.c_str());
      return 2;
    }
    ScratchHome home;
    if (!home.IsMade()) return 1;
    ThemeWindows windows(root);
    if (!windows.IsReady()) {
      std::fprintf(stderr, "cannot read the theme of %s\n",
                   static_cast<const char*>(root.utf8_str()));
      return 1;
    }
    return Render(&windows, language, output) ? 0 : 1;
  }

 private:
  bool Render(ThemeWindows* windows, int language, const wxString& output);
  bool outlines_ = true;
};

bool PreviewApp::Render(ThemeWindows* windows, int language, const wxString& output) {
  // The grey ground goes up first, so the windows lie above it.
  auto* ground = new wxFrame(nullptr, wxID_ANY, "ground", wxPoint(0, 0), wxSize(8, 8),
                             wxBORDER_NONE | wxFRAME_NO_TASKBAR);
  ground->SetBackgroundColour(wxColour(128, 134, 142));
  ground->Show();
  const wxPoint main_at(kGap, kGap);
  MainFrameQUILLBOX* frame = windows->ShowMainWindow(language, main_at);
  const wxSize main_size = frame ? frame->GetSize() : wxSize();
  const wxPoint about_at(main_at.x + main_size.x + kGap, kGap);
  AboutDialog* about = windows->ShowAboutBox(about_at);
  if (!frame || !about) {
    ground->Destroy();
    return false;
  }
  const wxSize canvas(about_at.x + about->GetSize().x + kGap,
                      std::max(main_size.y, about->GetSize().y) + 2 * kGap);
  ground->SetSize(canvas);
  ground->Lower();
  ShowStates(frame, about);
  ThemeWindows::Settle();
  wxMilliSleep(300);
  ThemeWindows::Settle();

  wxBitmap picture(GrabScreen(wxRect(canvas)));
  if (outlines_) {
    wxMemoryDC dc(picture);
    OutlineMainWindow(dc, frame, main_at);
    FrameControls(dc, about, about_at);
    dc.SelectObject(wxNullBitmap);
  }
  ground->Destroy();
  return picture.SaveFile(output, wxBITMAP_TYPE_PNG);
}

wxIMPLEMENT_APP(PreviewApp);
