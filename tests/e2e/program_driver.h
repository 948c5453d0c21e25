// Drives the real, staged quillbox program from outside, as a user would: a temporary
// home of its own, a stub xdg-open first on PATH that records what it is asked to open,
// and the X tools (xdotool, xwininfo, xprop) to find windows, click and type, with the
// screen read back directly. The program itself gets no options and no test hooks.
//
// Nothing here waits a fixed time: every step that needs the program to have done
// something polls for what the screen, the window list or the files show, until a
// generous deadline (kPatience) has passed.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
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
  // How long a wait for something the program shows lasts before it counts as failed:
  // generous, since a loaded machine can be many times slower than a quiet one.
  static constexpr double kPatience = 60;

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
  int WaitForExit(double seconds = kPatience);
  void Signal(int signal);

  // The first visible window of the program whose title is exactly `title`, waiting for it;
  // the empty text when none appeared in time.
  std::string WaitForWindow(const std::string& title, double seconds = kPatience);
  // A visible top-level window of the program other than `except` (a dialog), waiting for
  // it; the empty text when none appeared in time.
  std::string WaitForOtherWindow(const std::string& except, double seconds = kPatience);
  // Visible windows of the program, also its menus and the toolkit's helper windows.
  std::vector<std::string> Windows();
  // Visible windows of the program that the toolkit made as top-level windows: the main
  // window and dialogs, not menus.
  std::vector<std::string> TopWindows();
  // Visible popup menus of the program (a submenu is a menu of its own).
  std::vector<std::string> Menus();
  // The window's rectangle on the screen.
  static wxRect Geometry(const std::string& window);
  // The value of one X property as xprop prints it after "=", or the empty text.
  static std::string Property(const std::string& window, const std::string& name);

  // Chooses a path in the GTK chooser a click on `button` (screen coordinates) opens in
  // `main_window`, as a user does: the path typed, Return. Succeeds once the chooser has
  // come and gone; the failure names the step that never came.
  testing::AssertionResult ChooseThroughChooser(const std::string& main_window,
                                                const wxPoint& button, const std::string& path,
                                                bool folder);
  // Waits until the daily log shows the end of `count` batches.
  testing::AssertionResult WaitForBatchEnd(double seconds, size_t count = 1);

  // Pointer and keyboard, in screen coordinates. MoveTo returns once the pointer stands
  // there and Focus once the window has the keyboard focus (each fails the test when that
  // never comes); the others return at once, as the program takes its input in order.
  static void MoveTo(const wxPoint& screen);
  static void Click(const wxPoint& screen);
  static void Focus(const std::string& window);
  static void Type(const std::string& text);
  static void Key(const std::string& keys);
  // Drags with the left button in steps, waiting at each step until the window has
  // followed the pointer.
  static testing::AssertionResult Drag(const std::string& window, const wxPoint& from,
                                       const wxPoint& to);

  // What the whole screen shows now.
  static wxImage Grab();
  // The whole screen, also saved as <name>.png in the screenshot folder for review.
  static wxImage Screenshot(const std::string& name);
  static std::string ScreenshotPath(const std::string& name);

  // Polls until the condition holds; the failure names what was awaited.
  template <typename Condition>
  static testing::AssertionResult WaitFor(const std::string& what, Condition condition,
                                          double seconds = kPatience);

  // The program's per-user files.
  std::string Home() const { return home_; }
  std::string UserDir() const;    // Documents/Kestrova files/Kestrova Quillbox
  std::string OutputDir() const;  // Documents/Kestrova/Kestrova Quillbox
  std::string SettingsPath() const;
  std::string LogText() const;  // every daily log file, in date order
  // The daily log's batches in order, each the lines between its "Begin" and its
  // "Finish" without their time ("<source> [<output>] [<status>]"); a batch still
  // running is last, `finished` false.
  struct Batch {
    std::vector<std::string> books;
    bool finished = false;
  };
  std::vector<Batch> Batches() const;
  // What the stub xdg-open was asked to open, one entry per call.
  std::vector<std::string> Opened() const;
  // The program's standard error so far.
  std::string ErrorOutput() const;

  static bool Exists(const std::string& path);

 private:
  static constexpr std::chrono::milliseconds kPollInterval{50};

  TempFolder temp_{"qbx-e2e"};  // everything of this driver lives here
  std::string home_;
  std::string stub_dir_;
  std::string root_;
  pid_t pid_ = -1;
  int status_ = -1;
};

template <typename Condition>
testing::AssertionResult ProgramDriver::WaitFor(const std::string& what, Condition condition,
                                                double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) {
      return testing::AssertionFailure() << "waited " << seconds << " s for " << what;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
  return testing::AssertionSuccess();
}
