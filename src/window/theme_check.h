// Start-up check of the installed theme: the program cannot build its windows without
// every picture of "Themes/default.zip", every layout path of "Themes/face.xml", and text
// buttons whose slices lie inside their pictures, so a damaged theme is named in a
// message and the program ends instead of crashing later.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <wx/gdicmn.h>
#include <wx/string.h>

class ThemeCheck {
 public:
  using Reporter = std::function<void(const wxString& message)>;
  // The rectangle the loaded layout gives a path, or nothing when it lacks the path.
  using LayoutLookup = std::function<std::optional<wxRect>(const wxString& path)>;

  // Every archive entry and every layout path the windows read.
  static const std::vector<wxString>& RequiredEntries();
  static const std::vector<wxString>& RequiredLayoutPaths();

  // The first fault found, in words, or an empty text when the theme is whole.
  static wxString FindFault(const LayoutLookup& layout);

  // Reports the first fault through the reporter and returns false; true when whole.
  static bool Verify(const LayoutLookup& layout);
  // The same against the layout read into TheSkinLayout: what the main window calls at
  // start-up, after the layout was loaded and before it builds anything.
  static bool Verify();

  // Replaces the message box (tests); an empty reporter restores it.
  static void SetReporter(Reporter reporter);
};
