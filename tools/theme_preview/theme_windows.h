// The program's own windows built from the theme of an installation root: the main
// window as the start-up builds it and the About box as the Help menu opens it, in any
// of the seven languages. The theme preview shows them; the built-theme test measures
// them.
#pragma once

#include <string>

#include <wx/gdicmn.h>
#include <wx/string.h>

class AboutDialog;
class MainFrameQUILLBOX;

class ThemeWindows {
 public:
  // Reads the root's option file and theme layout as the start-up does; the per-user
  // files go to the current HOME. Not ready when the layout cannot be read.
  explicit ThemeWindows(const wxString& root);
  ~ThemeWindows();
  ThemeWindows(const ThemeWindows&) = delete;
  ThemeWindows& operator=(const ThemeWindows&) = delete;

  bool IsReady() const { return ready_; }

  // The stored number of a language by its catalogue folder ("de", "zh_CN" ...; "en" or
  // "" for English); -1 for none of the seven.
  static int LanguageNumber(const std::string& code);

  // The main window in the language (saved as the Help menu saves a choice), shown with
  // its top-left corner at `at`. It replaces the one shown before; null when it cannot be
  // built.
  MainFrameQUILLBOX* ShowMainWindow(int language, const wxPoint& at);
  // The About box in the current language, shown without a modal loop at `at`; it
  // replaces the one shown before. Null when it cannot be built.
  AboutDialog* ShowAboutBox(const wxPoint& at);

  // Lets the shown windows lay themselves out and paint.
  static void Settle();

 private:
  void DestroyMainWindow();
  void DestroyAboutBox();

  bool ready_ = false;
  MainFrameQUILLBOX* main_ = nullptr;
  AboutDialog* about_ = nullptr;
};
