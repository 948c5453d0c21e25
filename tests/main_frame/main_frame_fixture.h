// Shared set-up of the main window tests: the staged theme (or one the test makes), the
// per-user settings, and the product frame built as the start-up builds it.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include <window/main_frame_quillbox.h>

#include "theme_fixture.h"

class MainFrameTest : public testing::Test {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  // The installed theme of the build tree: its archive and its layout.
  static void UseStageTheme();
  // The archive of a theme the test made; the layout is left as it is.
  static void UseMadeTheme(ThemeFixture* theme);

  // The product frame in the stored language, built and shown as the start-up does;
  // null when it failed.
  MainFrameQUILLBOX* BuildFrame();
  void DestroyFrame();

  // A panel of the built frame by its window id.
  wxWindow* Panel(int id) const;

  static wxRect Layout(const wxString& path);
  static wxSize PictureSize(const wxString& entry);
  static std::string ReadLog();

  MainFrameQUILLBOX* frame_ = nullptr;
};
