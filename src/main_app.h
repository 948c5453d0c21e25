// The program's application object: reads the settings, the installation options and
// the theme, checks the theme, builds and shows the main window, and routes the
// termination signals to the main window's close handler.
#pragma once

#include <vector>

#include <wx/app.h>

class MainFrame;

class MainApp : public wxApp {
 public:
  // False (the process then ends with a non-zero status) after one message when the
  // theme is damaged or the main window cannot be built.
  bool OnInit() override;
  int OnExit() override;

  // Creates the main frame of the named class and builds it with the window id and
  // title. When the class does not exist or its Create fails, writes a log line, shows
  // one message and returns null; nothing of the frame is left.
  static MainFrame* MakeMainFrame(const wxString& class_name, int id, const wxString& title);

  // Makes the stored language current (LoadLanguage), reads the theme layout and checks
  // the theme: false after one message (in that language) and a log line when it is
  // damaged.
  static bool LoadLanguageAndTheme();
  // Makes the stored language current: the one time start-up does, before anything can
  // show a message. The main window and its converter are made in the language in use.
  static void LoadLanguage();

  // SIGTERM, SIGHUP and SIGINT close the main window as any close does: the settings
  // are saved. They are taken through the main loop, so the close runs on the GUI
  // thread whichever thread the signal reached (worker threads block no signals, and
  // the toolkit's own threads cannot be made to). Called once, at start-up.
  static void RouteClosingSignals();
  // The signals RouteClosingSignals takes: SIGTERM always; SIGHUP and SIGINT only when
  // the program was not started with them ignored (nohup, a background job), so that
  // protection holds.
  static std::vector<int> ClosingSignalsToRoute();
};

wxDECLARE_APP(MainApp);
