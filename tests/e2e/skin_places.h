// Where the controls of the program's main window stand, worked out from the staged
// theme (layout and pictures) the way the program places them. Window coordinates.
#pragma once

#include <string>

#include <wx/gdicmn.h>
#include <wx/image.h>

class SkinPlaces {
 public:
  static constexpr int kAddFileButton = 0;
  static constexpr int kAddFolderButton = 1;

  // Reads the staged theme once; false when its layout cannot be read.
  static bool Load();

  // The staged theme's layout rectangle of a path, and a picture of its archive.
  static wxRect Layout(const std::string& path);
  static wxImage Picture(const std::string& entry);

  // The centre of the title bar's close button.
  static wxPoint CloseButtonCentre();
  // The centre of a tool bar button (0 Add File ... 3 Clear All) with the English labels:
  // the buttons stand in a row, each as wide as its caps and its label.
  static wxPoint ToolButtonCentre(int index);
  // The centre of a menu title (0 File, 1 Edit, 2 Help) in a language (its stored
  // number), the labels taken from the staged catalogue.
  static wxPoint MenuTitleCentre(int index, int language);
  // A point inside the Start button (and the Stop button in its place), which stands at
  // the output panel's right edge.
  static wxPoint StartButtonPoint();
  // The right end of the Start button: Stop stands in the same place with another label,
  // so this strip tells which of the two is shown.
  static wxRect StartButtonStrip();
};
