/*
 * Runs the staged program as a child process in a private temporary home and drives it through X
 * command-line tools, each started with posix_spawn and read back through a pipe. RunCommand is
 * the single route to those tools: it captures standard output, drops standard error and decodes
 * the wait status the same way the program's own status is decoded. The constructor makes the home
 * and the recording opener stub; Start builds the child's environment from the test's own with
 * that stub first on PATH, and Running reaps the child and keeps its status in status_ for
 * WaitForExit. Window queries parse tool printouts, input helpers poll through WaitFor until the
 * screen or focus confirms each step, and logs and opener requests are read back from files.
 */
#include "program_driver.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <wx/gdicmn.h>

#include "screen_grab.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// Shell-style numbering: a normal exit gives its code, a death by signal gives 128 plus the signal
// (SIGKILL gives 137), anything else -1.
int DecodeStatus(int raw) {
  if (WIFEXITED(raw)) return WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
  return -1;
}

// The pointers point into `strings` and end with the null that exec-style calls need, so they stay
// valid only while that vector lives unchanged; callers keep a local copy alive across the spawn
// for that reason.
std::vector<char*> CStrings(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Empty lines are dropped, so the final newline of a tool's printout adds no empty entry and an
// empty printout gives an empty list.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

// Only trailing newlines and spaces go; leading whitespace is kept.
std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

std::string Number(int value) { return std::to_string(value); }

// Menus, tooltips and the toolkit's helper windows bypass the window manager; the main
// window and dialogs do not.
bool IsOverrideRedirect(const std::string& window) {
  // Costs one xwininfo run per window checked.
  return RunCommand({"xwininfo", "-id", window}).output.find("Override Redirect State: yes") !=
         std::string::npos;
}

// Starts a program (looked up on PATH) with `input` on its standard input and its output
// dropped, and returns at once; -1 when it could not start.
pid_t StartWithInput(const std::vector<std::string>& argv, const std::string& input) {
  int in[2];
  // Close-on-exec keeps both ends out of the child; the dup2 onto standard input makes a
  // descriptor without that flag, so only the child's stdin stays open.
  if (pipe2(in, O_CLOEXEC) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> args = argv;
  std::vector<char*> arg_pointers = CStrings(args);
  pid_t pid;
  const int spawned =
      posix_spawnp(&pid, args[0].c_str(), &actions, nullptr, arg_pointers.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The child holds its own copy of the read end, so the parent's copy is no longer needed.
  close(in[0]);
  if (spawned != 0) {
    close(in[1]);
    return -1;
  }
  // A short text fits the pipe's buffer, whenever the program reads it.
  const bool written =
      write(in[1], input.data(), input.size()) == static_cast<ssize_t>(input.size());
  // Closing the write end is what gives the reader end of file after the text.
  close(in[1]);
  if (!written) {
    // A failed or short write kills and reaps the child so no zombie is left behind.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
  }
  return pid;
}

// Non-blocking reap: true only on the call that collects the child.
bool Ended(pid_t pid) { return waitpid(pid, nullptr, WNOHANG) == pid; }

}  // namespace

// On a failed pipe or spawn the result keeps status -1 and empty output.
CommandResult RunCommand(const std::vector<std::string>& argv) {
  CommandResult result;
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> args = argv;
  std::vector<char*> arg_pointers = CStrings(args);
  pid_t pid;
  const int spawned =
      posix_spawnp(&pid, args[0].c_str(), &actions, nullptr, arg_pointers.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // Without closing the parent's write end, read below would never see end of file and would block
  // after the child exits.
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    return result;
  }
  char buffer[4096];
  ssize_t n;
  while ((n = read(out[0], buffer, sizeof buffer)) > 0) result.output.append(buffer, n);
  close(out[0]);
  int raw = 0;
  waitpid(pid, &raw, 0);
  result.status = DecodeStatus(raw);
  return result;
}

// QBX_STAGE_DIR is a macro supplied by the build.
std::string StageDir() { return QBX_STAGE_DIR; }

// root_ starts at the build's staged tree, so Start without CopyStage runs that tree directly.
ProgramDriver::ProgramDriver() {
  home_ = temp_ / "home";
  stub_dir_ = temp_ / "stub-bin";
  fs::create_directories(home_);
  fs::create_directories(stub_dir_);
  root_ = StageDir();
  // The desktop opener: records each request, opens nothing.
  const std::string stub = stub_dir_ + "/xdg-open";
  const std::string opened = temp_ / "opened.txt";
  // The stub appends its arguments as one line per call to opened.txt, which Opened reads back;
  // the path is single-quoted in the script.
  WriteFile(stub, "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + opened + "'\n");
  // The executable bits let a PATH lookup run the script.
  chmod(stub.c_str(), 0755);
}

ProgramDriver::~ProgramDriver() {
  // A child still running is killed and waited for, up to 10 s, so it does not outlive the test.
  if (Running()) {
    Signal(SIGKILL);
    WaitForExit(10);
  }
}

std::string ProgramDriver::CopyStage() {
  root_ = temp_ / "root";
  // Removing the previous copy first means each call starts from an undamaged tree.
  fs::remove_all(root_);
  // copy_symlinks copies links as links rather than the files they point to.
  fs::copy(StageDir(), root_, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
  return root_;
}

void ProgramDriver::Start() {
  // The test's own environment, with the program's home, the stub first on PATH and
  // nothing that picks a Documents folder or a GDK backend for it.
  std::vector<std::string> env;
  // Every inherited entry is kept except the five names replaced or withheld below; the name is
  // the text before the first '='.
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    if (name == "HOME" || name == "PATH" || name == "XDG_CONFIG_HOME" ||
        name == "XDG_DOCUMENTS_DIR" || name == "GDK_BACKEND") {
      continue;
    }
    env.push_back(entry);
  }
  const char* path = getenv("PATH");
  env.push_back("HOME=" + home_);
  env.push_back("XDG_CONFIG_HOME=" + home_ + "/.config");
  // With no PATH in the test's environment, a minimal system path follows the stub folder.
  env.push_back("PATH=" + stub_dir_ + ":" + (path ? path : "/usr/bin:/bin"));
  env.push_back("NO_AT_BRIDGE=1");

  const std::string program = root_ + "/bin/quillbox";
  const std::string errors = temp_ / "stderr.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Standard output and error both append to one file, so output from several starts by the same
  // driver accumulates there for ErrorOutput.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, errors.c_str(),
                                   O_WRONLY | O_CREAT | O_APPEND, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                   O_WRONLY | O_CREAT | O_APPEND, 0644);
  // The child's working directory is the private home.
  posix_spawn_file_actions_addchdir_np(&actions, home_.c_str());
  std::vector<std::string> args = {program};
  std::vector<char*> arg_pointers = CStrings(args);
  std::vector<char*> env_pointers = CStrings(env);
  // The closing signals as a desktop start gives them, whatever the test runner ignores
  // (a background job ignores SIGINT, and the program keeps an inherited ignore).
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t closing;
  sigemptyset(&closing);
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) sigaddset(&closing, signal);
  posix_spawnattr_setsigdefault(&attributes, &closing);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  // Reset before the spawn so a previous run's status is never reported for this one; after a
  // failed spawn WaitForExit returns this -1.
  status_ = -1;
  if (posix_spawn(&pid_, program.c_str(), &actions, &attributes, arg_pointers.data(),
                  env_pointers.data()) != 0) {
    pid_ = -1;
  }
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
}

bool ProgramDriver::Running() {
  // Once pid_ is -1 no further waitpid is made, so status_ keeps the last reaped status.
  if (pid_ <= 0) return false;
  int raw = 0;
  const pid_t done = waitpid(pid_, &raw, WNOHANG);
  if (done == 0) return true;
  // Any result other than 0 forgets the child, but only a successful reap updates status_.
  if (done == pid_) status_ = DecodeStatus(raw);
  pid_ = -1;
  return false;
}

int ProgramDriver::WaitForExit(double seconds) {
  const auto ended = [&] { return !Running(); };
  // A timeout gives -1, the same value as a run that never started.
  if (!WaitFor("the program to end", ended, seconds)) return -1;
  return status_;
}

void ProgramDriver::Signal(int signal) {
  // Does nothing once Running has reaped the child or no start succeeded.
  if (pid_ > 0) kill(pid_, signal);
}

std::vector<std::string> ProgramDriver::Windows() {
  if (pid_ <= 0) return {};
  // Visible windows found by the program's process id, one id per line.
  return Lines(RunCommand({"xdotool", "search", "--onlyvisible", "--pid", Number(pid_)}).output);
}

std::vector<std::string> ProgramDriver::TopWindows() {
  std::vector<std::string> windows = Windows();
  windows.erase(std::remove_if(windows.begin(), windows.end(), IsOverrideRedirect), windows.end());
  return windows;
}

std::vector<std::string> ProgramDriver::Menus() {
  const auto not_menu = [](const std::string& window) {
    // A window without the property yields empty text and so counts as not a menu.
    return Property(window, "_NET_WM_WINDOW_TYPE").find("_POPUP_MENU") == std::string::npos;
  };
  std::vector<std::string> windows = Windows();
  windows.erase(std::remove_if(windows.begin(), windows.end(), not_menu), windows.end());
  return windows;
}

std::string ProgramDriver::WaitForWindow(const std::string& title, double seconds) {
  std::string found;
  WaitFor(
      "a window titled " + title,
      [&] {
        for (const std::string& window : Windows()) {
          // The name must match exactly after trailing newlines and spaces are trimmed; on timeout
          // WaitFor's failure is discarded and `found` stays empty.
          if (Trimmed(RunCommand({"xdotool", "getwindowname", window}).output) == title) {
            found = window;
            return true;
          }
        }
        return false;
      },
      seconds);
  return found;
}

std::string ProgramDriver::WaitForOtherWindow(const std::string& except, double seconds) {
  std::string found;
  WaitFor(
      "a window other than " + except,
      [&] {
        // The first top-level window, in the order xdotool lists them, that is not `except`.
        for (const std::string& window : TopWindows()) {
          if (window != except) {
            found = window;
            return true;
          }
        }
        return false;
      },
      seconds);
  return found;
}

wxRect ProgramDriver::Geometry(const std::string& window) {
  wxRect rect;
  for (const std::string& line : Lines(RunCommand({"xwininfo", "-id", window}).output)) {
    const auto value = [&](const char* label) {
      const size_t at = line.find(label);
      // atoi skips the spaces after the label, so a line "  Absolute upper-left X:  310" gives
      // 310; fields never found keep wxRect's zero defaults.
      return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + strlen(label));
    };
    if (line.find("Absolute upper-left X:") != std::string::npos) rect.x = value("X:");
    if (line.find("Absolute upper-left Y:") != std::string::npos) rect.y = value("Y:");
    if (line.find("  Width:") != std::string::npos) rect.width = value("Width:");
    if (line.find("  Height:") != std::string::npos) rect.height = value("Height:");
  }
  return rect;
}

std::string ProgramDriver::Property(const std::string& window, const std::string& name) {
  const std::string text = RunCommand({"xprop", "-id", window, name}).output;
  const size_t at = text.find(" = ");
  // xprop prints NAME(TYPE) = value, so WM_NAME(STRING) = "Title" returns "Title" with its quotes
  // kept; a printout without " = " gives the empty text.
  return at == std::string::npos ? std::string() : Trimmed(text.substr(at + 3));
}

testing::AssertionResult ProgramDriver::ChooseThroughChooser(const std::string& main_window,
                                                             const wxPoint& button,
                                                             const std::string& path, bool folder) {
  Click(button);
  const std::string chooser = WaitForOtherWindow(main_window);
  if (chooser.empty()) return testing::AssertionFailure() << "no chooser came after the click";
  // The path goes in pasted, in one piece: typed key by key, the location field's
  // completion, which runs on a timer, can put its guesses between the keys of a slow
  // machine. xclip ends once it has handed the text over for one paste (asking which
  // forms it offers does not count). A folder is chosen from inside it: the path with
  // "/" opens it.
  const pid_t clipboard = StartWithInput(
      {"xclip", "-selection", "clipboard", "-loops", "1", "-quiet"}, folder ? path + "/" : path);
  // Nothing has been clicked or typed in the chooser yet, so failing here leaves only the open
  // chooser.
  if (clipboard < 0) return testing::AssertionFailure() << "xclip did not start";
  testing::AssertionResult pasted = WaitFor("the clipboard to hold the path", [] {
    // The TARGETS query succeeds once xclip owns the clipboard, and it does not use up xclip's
    // single paste.
    return RunCommand({"xclip", "-o", "-selection", "clipboard", "-t", "TARGETS"}).status == 0;
  });
  if (pasted) {
    Focus(chooser);
    // A "/" opens the location field (and leaves the Recent view, where nothing can be
    // chosen); the paste replaces it.
    Key("slash");
    Key("ctrl+a");
    Key("ctrl+v");
    // xclip ending is the sign that the chooser has taken the pasted text.
    pasted = WaitFor("the chooser to paste the path", [&] { return Ended(clipboard); });
  }
  if (!pasted) {
    // On any failure xclip is killed and reaped so it does not linger holding the clipboard.
    kill(clipboard, SIGKILL);
    waitpid(clipboard, nullptr, 0);
    return pasted;
  }
  // The text came with the event the chooser took it from, so Return follows it.
  Key("Return");
  if (folder) Key("Return");  // takes the folder it stands in
  return WaitFor("the chooser to take " + path + " and close",
                 [&] { return TopWindows().size() == 1; });
}

testing::AssertionResult ProgramDriver::WaitForBatchEnd(double seconds, size_t count) {
  return WaitFor(
      "the daily log to show the end of batch " + std::to_string(count),
      [&] {
        const std::vector<Batch> batches = Batches();
        // `count` must be at least 1; the size check keeps index count - 1 inside the vector.
        return batches.size() >= count && batches[count - 1].finished;
      },
      seconds);
}

void ProgramDriver::MoveTo(const wxPoint& screen) {
  // No --sync: it waits for the pointer to move, which it never does when it is there.
  RunCommand({"xdotool", "mousemove", Number(screen.x), Number(screen.y)});
  // The trailing space keeps a target of x:10 y:20 from matching a pointer at x:10 y:205.
  const std::string where = "x:" + Number(screen.x) + " y:" + Number(screen.y) + " ";
  const testing::AssertionResult moved = WaitFor("the pointer at " + where, [&] {
    return RunCommand({"xdotool", "getmouselocation"}).output.rfind(where, 0) == 0;
  });
  // A pointer that never arrives fails the test but does not stop it.
  if (!moved) ADD_FAILURE() << moved.message();
}

void ProgramDriver::Click(const wxPoint& screen) {
  MoveTo(screen);
  RunCommand({"xdotool", "click", "1"});
}

testing::AssertionResult ProgramDriver::Drag(const std::string& window, const wxPoint& from,
                                             const wxPoint& to) {
  constexpr int kSteps = 5;
  const wxPoint start = Geometry(window).GetPosition();
  MoveTo(from);
  RunCommand({"xdotool", "mousedown", "1"});
  testing::AssertionResult followed = testing::AssertionSuccess();
  for (int step = 1; step <= kSteps && followed; ++step) {
    // Integer steps toward the target: for an offset of (-120, 70), step 1 gives (-24, 14), step 3
    // gives (-72, 42) and step 5 the full offset exactly.
    const wxPoint offset = (to - from) * step / kSteps;
    MoveTo(from + offset);
    followed = WaitFor("the window to follow the pointer to step " + Number(step),
                       [&] { return Geometry(window).GetPosition() == start + offset; });
  }
  // The button is released even when a step failed, so it is not left held down.
  RunCommand({"xdotool", "mouseup", "1"});
  return followed;
}

void ProgramDriver::Focus(const std::string& window) {
  RunCommand({"xdotool", "windowfocus", window});
  const testing::AssertionResult focused = WaitFor("the keyboard focus on window " + window, [&] {
    return Trimmed(RunCommand({"xdotool", "getwindowfocus"}).output) == window;
  });
  if (!focused) ADD_FAILURE() << focused.message();
}

void ProgramDriver::Type(const std::string& text) {
  // 15 ms between keys.
  RunCommand({"xdotool", "type", "--delay", "15", text});
}

void ProgramDriver::Key(const std::string& keys) { RunCommand({"xdotool", "key", keys}); }

std::string ProgramDriver::ScreenshotPath(const std::string& name) {
  // The folder, a build macro, is created on each call.
  fs::create_directories(QBX_E2E_SHOTS);
  return std::string(QBX_E2E_SHOTS) + "/" + name + ".png";
}

wxImage ProgramDriver::Grab() { return GrabScreen(wxRect(wxPoint(), wxGetDisplaySize())); }

wxImage ProgramDriver::Screenshot(const std::string& name) {
  const wxImage screen = Grab();
  screen.SaveFile(ScreenshotPath(name), wxBITMAP_TYPE_PNG);
  return screen;
}

std::string ProgramDriver::UserDir() const {
  return home_ + "/Documents/Kestrova files/" + kProductName;
}

std::string ProgramDriver::OutputDir() const {
  return home_ + "/Documents/Kestrova/" + kProductName;
}

std::string ProgramDriver::SettingsPath() const { return UserDir() + "/QUILLBOX.cfg"; }

std::string ProgramDriver::LogText() const {
  std::vector<std::string> files;
  std::error_code error;
  // The error_code overload turns a missing Log folder into empty text instead of an exception.
  for (const auto& entry : fs::directory_iterator(UserDir() + "/Log", error)) {
    files.push_back(entry.path());
  }
  // Files are read in sorted path order.
  std::sort(files.begin(), files.end());
  std::string text;
  for (const std::string& file : files) text += ReadFile(file);
  return text;
}

std::vector<ProgramDriver::Batch> ProgramDriver::Batches() const {
  // A record is "# HH:MM:SS " and the text.
  constexpr size_t kTextAt = 11;
  std::vector<Batch> batches;
  for (const std::string& line : Lines(LogText())) {
    const std::string text = line.size() > kTextAt ? line.substr(kTextAt) : std::string();
    // Lines before the first Begin, or after a Finish until the next Begin, belong to no batch and
    // are skipped; a Begin while a batch is still open starts a new one and leaves the old one
    // unfinished.
    if (text == "Begin [] [0]") {
      batches.emplace_back();
    } else if (!batches.empty() && !batches.back().finished) {
      if (text == "Finish [] [0]") batches.back().finished = true;
      else batches.back().books.push_back(text);
    }
  }
  return batches;
}

std::vector<std::string> ProgramDriver::Opened() const {
  // One entry per stub call, in the order the calls were made.
  return Lines(ReadFile(temp_ / "opened.txt"));
}

std::string ProgramDriver::ErrorOutput() const { return ReadFile(temp_ / "stderr.txt"); }

bool ProgramDriver::Exists(const std::string& path) { return fs::exists(path); }
