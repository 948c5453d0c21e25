// Shared set-up of the title bar and tool bar tests: the theme in use (the one the build
// stages, or one the test makes), the layout table, and a shown top window that records
// the close events and iconize requests it receives.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <window/base/gvu_observer.h>
#include <window/base/tm_piece_window.h>

#include "control_test_support.h"
#include "theme_fixture.h"

// Records the code and argument of every notification it receives.
class Recorder : public GvuObserver {
 public:
  void Update(GvuSubject* subject, void* argument) override {
    codes.push_back(subject->GetCode());
    arguments.push_back(argument);
  }
  std::vector<int> codes;
  std::vector<void*> arguments;
};

class TopFrame : public wxFrame {
 public:
  TopFrame(const wxPoint& pos, const wxSize& size);
  void Iconize(bool iconize = true) override;

  int closes_ = 0;
  std::vector<bool> iconized_;

 private:
  void OnClose(wxCloseEvent& event);
};

class BarsTest : public testing::Test {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  // The installed theme of the build tree: its archive and its layout file.
  void UseStageTheme();
  // The archive of a theme the test made (theme_ unless given); the layout stays as
  // set. Every archive needs a folder of its own: the zip file system keeps what it read.
  void UseMadeTheme(ThemeFixture* theme = nullptr);

  static void SetLayout(const wxString& path, const wxRect& rect);
  static void RemoveLayout(const wxString& path);
  static wxRect LayoutRect(const wxString& path);

  // A shown top window holding the main frame's root panel, with a copy of
  // "image/screen1.png" as background; bars go on it.
  TmPieceWindow* MakeRoot();
  // The piece of the root's background a bar takes, as the main frame cuts it: the
  // strip (x, y, W - x, height) of the key's rectangle (x 0 for the title bar).
  wxBitmap* CutStrip(TmPieceWindow* root, const wxString& key, bool from_left_edge);
  wxPoint StripPosition(const wxString& key, bool from_left_edge);

  // Destroys the top window made by MakeRoot, if any.
  void CloseFrame();

  // A press and release inside a push button.
  static void Click(wxWindow* button);

  // Today's daily log.
  static std::string ReadLog();

  ThemeFixture theme_;
  TopFrame* frame_ = nullptr;
};

// An opaque picture of one colour, with an alpha channel as the theme's pictures have.
wxImage Picture(int width, int height, const wxColour& colour);
