// This product's main window: the skinned panels placed from the theme layout on one
// root panel, the file list's columns and converter, the notifications wired between the
// panels, the "Getting Started" guide painted on the empty list, the language switch that
// relabels every panel, and the Preferences dialog.
#pragma once

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/gdicmn.h>

#include <window/main_frame.h>

class OutputWindow;
class SelectWindow;
class TmMenuBar;
class TmPieceWindow;
class TmToolBar;

class MainFrameQUILLBOX : public MainFrame {
 public:
  // Window ids of the frame, the root panel and the panels on it.
  static constexpr int kFrameId = 2000;
  static constexpr int kRootId = 2005;
  static constexpr int kTitleBarId = 2001;
  static constexpr int kMenuBarId = 2002;
  static constexpr int kToolBarId = 2003;
  static constexpr int kSelectWindowId = 2006;
  static constexpr int kOutputWindowId = 2007;

  MainFrameQUILLBOX() = default;

  // Builds the whole window in the language in use (start-up makes the stored one
  // current). False only when the frame itself cannot be made (no background picture,
  // no toolkit frame); then no panel exists.
  using MainFrame::Create;
  bool Create(int id, const wxString& title) override;

  // The event's integer is the chosen language number: it is saved and made current, and
  // every panel is labelled again.
  void OnLanguageChanged(wxCommandEvent& event) override;
  // An open cell edit of the file list is committed, then the base saves and ends.
  void OnClose(wxCloseEvent& event) override;
  DomainConvert* GetConverter() const override;

  // NOTIFY_PREFERENCE opens the Preferences dialog; every other code is ignored.
  using MainFrame::Update;
  void Update(GvuSubject* subject, void* argument) override;

  // The modal Preferences dialog.
  void ShowPreferences();
  // The seven column labels in the current language.
  void SetColumnLabels();
  // The guide's Start and Add File icons, 24 pixels high; an icon whose picture is
  // missing is left out (with a log line).
  void LoadGuideIcons();
  const wxBitmap& GetStartIcon() const { return start_icon_; }
  const wxBitmap& GetAddFileIcon() const { return add_file_icon_; }

  // Draws the guide onto the file list panel's face: what the panel shows while the list
  // is empty.
  void DrawGuide(wxDC& dc);

 private:
  // The guide's place, colour and font sizes, read once from the layout.
  struct GuideLayout {
    wxPoint origin;
    wxColour colour;
    int title_points = 0;  // 0 or less: the default size
    int content_points = 0;
  };

  // A new bitmap of the root's background inside `area`, for a panel to own. An area
  // that leaves the picture is cut to it, and an empty one gives a 1 x 1 piece (with a
  // log line), so a damaged layout never takes the window down.
  wxBitmap* CutPiece(const wxString& key, const wxRect& area) const;
  // The strip (x, y, W - x, height) of a layout key; x is 0 when from_left_edge.
  wxRect StripArea(const wxString& key, bool from_left_edge) const;

  void CreateTitleBar();
  void CreateMenuBar(int language);
  void CreateToolBar();
  void CreateOutputWindow();
  void CreateSelectWindow();
  void AddColumns();
  void AttachObservers();
  void ReadGuideLayout();
  void OnPaintGuide(wxPaintEvent& event);

  SelectWindow* select_window_ = nullptr;
  OutputWindow* output_window_ = nullptr;
  TmToolBar* tool_bar_ = nullptr;
  TmMenuBar* menu_bar_ = nullptr;
  wxBitmap start_icon_;
  wxBitmap add_file_icon_;

  TmPieceWindow* root_ = nullptr;
  TmPieceWindow* title_bar_ = nullptr;
  GuideLayout guide_;

  wxDECLARE_DYNAMIC_CLASS(MainFrameQUILLBOX);
};
