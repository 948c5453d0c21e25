// This product's main window: the skinned panels placed from the theme layout on one
// root panel, the notifications wired between them, and the language switch that
// relabels every panel.
#pragma once

#include <wx/bitmap.h>

#include "window/main_frame.h"

class TmPieceWindow;
class TmToolBar;

class MainFrameQUILLBOX : public MainFrame {
 public:
  // Window ids of the root panel and the panels on it.
  static constexpr int kRootId = 2005;
  static constexpr int kTitleBarId = 2001;
  static constexpr int kMenuBarId = 2002;
  static constexpr int kToolBarId = 2003;
  static constexpr int kSelectWindowId = 2006;
  static constexpr int kOutputWindowId = 2007;

  MainFrameQUILLBOX() = default;

  // Builds the whole window. False only when the frame itself cannot be made (no
  // background picture, no toolkit frame); then no panel exists.
  using MainFrame::Create;
  bool Create(int id, const wxString& title) override;

 private:
  // A new bitmap of the root's background inside `area`, for a panel to own. An area
  // that leaves the picture is cut to it, and an empty one gives a 1 x 1 piece (with a
  // log line), so a damaged layout never takes the window down.
  wxBitmap* CutPiece(const wxString& key, const wxRect& area) const;
  // The strip (x, y, W - x, height) of a layout key; x is 0 when from_left_edge.
  wxRect StripArea(const wxString& key, bool from_left_edge) const;

  void CreateTitleBar();
  void CreateToolBar();

  TmPieceWindow* root_ = nullptr;
  TmToolBar* tool_bar_ = nullptr;

  wxDECLARE_DYNAMIC_CLASS(MainFrameQUILLBOX);
};
