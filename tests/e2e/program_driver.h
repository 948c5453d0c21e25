// Drives the real, staged quillbox program from outside, as a user would: a temporary
// home of its own, a stub xdg-open first on PATH that records what it is asked to open,
// and the X tools (xdotool, xwininfo, xprop, import) to find windows, click, type and
// take screenshots. The program itself gets no options and no test hooks.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include <wx/gdicmn.h>
#include <wx/image.h>

#include <common/product_facts.h>

#include "temp_folder.h"
#include "test_files.h"

struct CommandResult {
  int status = -1;  // exit status, 128 + signal when killed, -1 when it could not start
  std::string output;
};

// Runs a program (looked up on PATH) with the test's environment and waits for it; the
// output is its standard output.
CommandResult RunCommand(const std::vector<std::string>& argv);

// The folder of the installation tree the build stages.
std::string StageDir();

class ProgramDriver {
 public:
  // The main window's title and the last level of the per-user folders.
  static constexpr const char* kProductName = ProductFacts::kProductName;

  // A fresh home with no Documents folder, as a new account has, and the stub opener.
  ProgramDriver();
  // Ends a program still running and removes the home.
  ~ProgramDriver();

  // A copy of the staged installation tree in the temporary folder (the program finds
  // its data beside its own file, so a damaged copy does not touch the build). Returns
  // the new root; Start runs the program of the last root made.
  std::string CopyStage();
  std::string Root() const { return root_; }

  void Start();
  bool Running();
  pid_t Pid() const { return pid_; }
  // Exit status, 128 + signal when it was killed, or -1 when it still runs after the wait.
  int WaitForExit(double seconds);
  void Signal(int signal);

  // The first visible window of the program whose title is exactly `title`, waiting for it;
  // the empty text when none appeared in time.
  std::string WaitForWindow(const std::string& title, double seconds);
  // A visible window of the program other than `except`, waiting for it (dialogs).
  std::string WaitForOtherWindow(const std::string& except, double seconds);
  // Visible windows of the program.
  std::vector<std::string> Windows();
  // The window's rectangle on the screen.
  static wxRect Geometry(const std::string& window);
  // The value of one X property as xprop prints it after "=", or the empty text.
  static std::string Property(const std::string& window, const std::string& name);

  // Chooses a path in the GTK chooser a click on `button` (screen coordinates) opens in
  // `main_window`, as a user does: the path typed, Return. True when the chooser came and
  // went.
  bool ChooseThroughChooser(const std::string& main_window, const wxPoint& button,
                            const std::string& path, bool folder);
  // Waits until the daily log shows the batch's "Finish".
  bool WaitForBatchEnd(double seconds);

  // Pointer and keyboard, in screen coordinates.
  static void MoveTo(const wxPoint& screen);
  static void Click(const wxPoint& screen);
  static void Drag(const wxPoint& from, const wxPoint& to);
  static void Focus(const std::string& window);
  static void Type(const std::string& text);
  static void Key(const std::string& keys);

  // The whole screen, also saved as <name>.png in the screenshot folder for review.
  static wxImage Screenshot(const std::string& name);
  static std::string ScreenshotPath(const std::string& name);

  // Waits until the condition holds, polling; false when it never did.
  template <typename Condition>
  static bool WaitUntil(Condition condition, double seconds);

  // The program's per-user files.
  std::string Home() const { return home_; }
  std::string UserDir() const;    // Documents/Kestrova files/Kestrova Quillbox
  std::string OutputDir() const;  // Documents/Kestrova/Kestrova Quillbox
  std::string SettingsPath() const;
  std::string LogText() const;  // every daily log file, in date order
  // What the stub xdg-open was asked to open, one entry per call.
  std::vector<std::string> Opened() const;
  // The program's standard error so far.
  std::string ErrorOutput() const;

  static bool Exists(const std::string& path);

  static void Pause(double seconds);

 private:
  TempFolder temp_{"qbx-e2e"};  // everything of this driver lives here
  std::string home_;
  std::string stub_dir_;
  std::string root_;
  pid_t pid_ = -1;
  int status_ = -1;
};

template <typename Condition>
bool ProgramDriver::WaitUntil(Condition condition, double seconds) {
  for (double waited = 0; waited < seconds; waited += 0.05) {
    if (condition()) return true;
    Pause(0.05);
  }
  return condition();
}
