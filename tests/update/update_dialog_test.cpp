/*
 * Tests the update-check progress dialog by running it modally and steering it from a timer that
 * fires inside its own event loop. DialogScript polls a list of step callbacks in turn, retrying
 * each until it returns true. FedDialog replaces the worker start with a counter, so the test
 * supplies the answer itself by queueing EVT_UPDATE_CHECKED through Feed. AnswerThen chains three
 * things: waiting for the check to start, feeding the answer, and a final callback that inspects
 * the finished dialog and closes it. UpdateDialogWorker instead points the options at a local HTTP
 * server, so the real worker fetches the answer.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include <common/app_util.h>
#include <common/custom_event_types.h>
#include <common/product_info.h>
#include <common/version_util.h>
#include <domain/domain_config.h>
#include <domain/domain_option.h>
#include <domain/language_setting.h>
#include <domain/language_util.h>
#include <window/gvu_progress_dialog.h>

#include "http_test_proxy.h"
#include "http_test_server.h"
#include "launcher_recorder.h"
#include "temp_folder.h"
#include "test_catalogue.h"
#include "test_files.h"
#include "test_installation.h"
#include "update_test_support.h"

namespace {
// The product page written into every option file; it is the one address OK may hand on to the
// launcher.
const char kProductUrl[] = "https://www.example.org/quillbox/";
// The ShowModal result when the script gives up, kept apart from wxID_OK and wxID_CANCEL so a hung
// dialog fails the comparisons.
constexpr int kTimedOut = -2;

// The running version (the product's own) with its last number moved by delta:
// "2.1.33" and 1 give "2.1.34".
wxString RunningVersionShifted(long delta) {
  // Worked example: "2.1.33" with delta -1 gives last 33 and head "2.1.", hence "2.1.32".
  const wxString running = GetVersion();
  long last = 0;
  running.AfterLast('.').ToLong(&last);
  // AfterLast returns the whole string when there is no dot, so a dotless version is shifted as
  // one number with an empty head.
  const wxString head = running.Contains(".") ? running.BeforeLast('.') + "." : wxString();
  return head + wxString::Format("%ld", last + delta);
}

// Drives a modal dialog from inside its own event loop: every tick runs the current
// step until it reports done, then the next. The last step should close the dialog;
// one that never finishes ends the dialog with kTimedOut.
class DialogScript : public wxEvtHandler {
 public:
  using Step = std::function<bool()>;

  // The timer is owned by this handler, so its ticks arrive as wxEVT_TIMER on OnTick.
  DialogScript(wxDialog* dialog, std::vector<Step> steps)
      : dialog_(dialog), steps_(std::move(steps)), timer_(this) {
    Bind(wxEVT_TIMER, &DialogScript::OnTick, this);
  }

  // ShowModal's result.
  int Run() {
    // The 20 s limit is counted from here across all steps together, not per step.
    begin_ = std::chrono::steady_clock::now();
    // Every 30 ms; the ticks keep coming while ShowModal runs its nested loop.
    timer_.Start(30);
    const int result = dialog_->ShowModal();
    // Stopped once ShowModal has returned, so no step runs against a dialog that is no longer
    // modal.
    timer_.Stop();
    // next_ falls short of the step count when a step ended the dialog before the later steps had
    // returned true.
    EXPECT_EQ(next_, steps_.size()) << "the dialog closed before the script ended";
    return result;
  }

 private:
  void OnTick(wxTimerEvent&) {
    // Ticks before the dialog turns modal, or after it has ended, do nothing.
    if (!dialog_->IsModal()) return;
    if (std::chrono::steady_clock::now() - begin_ > std::chrono::seconds(20)) {
      ADD_FAILURE() << "script step " << next_ << " never finished";
      timer_.Stop();
      dialog_->EndModal(kTimedOut);
      return;
    }
    // A step that returns false is retried on the next tick; after the last one, ticks idle until
    // the dialog closes or the limit hits.
    if (next_ < steps_.size() && steps_[next_]()) ++next_;
  }

  // Not owned; the dialog must outlive Run.
  wxDialog* dialog_;
  std::vector<Step> steps_;
  size_t next_ = 0;
  wxTimer timer_;
  std::chrono::steady_clock::time_point begin_;
};

// The dialog with the answers fed by the test instead of a worker.
class FedDialog : public GvuProgressDialog {
 public:
  // Counts how often the dialog asked for a check; every test expects exactly one per dialog.
  int starts_ = 0;

 protected:
  // No worker is launched, so the only answers are the ones Feed queues.
  void StartUpdateCheck() override { ++starts_; }
};

// The ASSERTs return early from this void helper, and the click is refused for a hidden or
// disabled button. The event is processed synchronously on the button's own handler.
void Click(wxDialog& dialog, int id) {
  wxWindow* button = dialog.FindWindow(id);
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->IsShown() && button->IsEnabled()) << "button " << id;
  wxCommandEvent click(wxEVT_BUTTON, id);
  click.SetEventObject(button);
  button->GetEventHandler()->ProcessEvent(click);
}

void Feed(wxDialog& dialog, const wxString& answer) {
  // Queued rather than processed, so it arrives on a later pass of the modal loop, as a worker
  // thread's event would. QueueEvent takes ownership of the heap event.
  auto* event = new wxCommandEvent(EVT_UPDATE_CHECKED, 0);
  event->SetString(answer);
  dialog.GetEventHandler()->QueueEvent(event);
}

wxStaticText* Text(wxDialog& dialog, const char* name) {
  // Null when no window has that name or it is no static text; callers dereference the result
  // directly.
  return dynamic_cast<wxStaticText*>(dialog.FindWindow(name));
}

wxGauge* Gauge(wxDialog& dialog) {
  // Looks only two levels down: the dialog's children and their children.
  for (wxWindow* panel : dialog.GetChildren())
    for (wxWindow* child : panel->GetChildren())
      if (auto* gauge = dynamic_cast<wxGauge*>(child)) return gauge;
  return nullptr;
}

// Every shown control lies inside the panel's client area, and none overlaps another.
void ExpectLaidOut(wxDialog& dialog) {
  // Takes the dialog's first child to be the panel that holds the controls.
  wxWindow* panel = dialog.GetChildren().front();
  // A client rect starts at (0, 0), which matches the frame the child rectangles are given in.
  const wxRect area = panel->GetClientRect();
  std::vector<wxRect> shown;
  for (wxWindow* child : panel->GetChildren()) {
    if (!child->IsShown()) continue;
    const wxRect rect = child->GetRect();
    EXPECT_TRUE(area.Contains(rect)) << child->GetName() << " lies outside the dialog";
    // Each shown control is compared with every shown one before it, so each pair is tested once.
    for (const wxRect& other : shown)
      EXPECT_FALSE(other.Intersects(rect)) << child->GetName() << " overlaps another control";
    shown.push_back(rect);
  }
}

class UpdateDialog : public testing::Test {
 protected:
  // FedDialog tests never start a worker, so this update address is never contacted;
  // UpdateDialogWorker overrides it.
  void SetUp() override { UseOptions("http://127.0.0.1:9/QUILLBOX", kProductUrl); }
  void TearDown() override {
    // Cleared so later tests don't reach the freed option_ or the stack DomainConfig a worker test
    // installs.
    TheDomainOption = nullptr;
    TheDomainConfig = nullptr;
  }

  // An option file with this update base address and product page.
  void UseOptions(const std::string& update, const std::string& product) {
    // Each call rewrites the same file and replaces option_, so a test can switch addresses
    // between dialogs.
    const std::string path = temp_ / "option.cfg";
    WriteFile(path,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<option><web><help>h</help><r/>"
              "<support>s</support><r/><update>" +
                  update + "</update><product>" + product + "</product><r/></web></option>\n");
    option_ = std::make_unique<DomainOption>(wxString::FromUTF8(path));
    option_->Load();
    TheDomainOption = option_.get();
  }

  static void Create(GvuProgressDialog& dialog) {
    // The 400-pixel width is the baseline that GrowsForALongerTranslation compares against.
    ASSERT_TRUE(dialog.Create(nullptr, wxID_ANY, _("Check for Update"), wxDefaultPosition,
                              wxSize(400, 170)));
  }

  // Waits for the check to start, checks the connecting state and feeds the answer.
  static DialogScript::Step StartThenAnswer(FedDialog& dialog, const wxString& answer) {
    // The dialog is captured by reference and the answer by value; the step keeps returning false
    // until the check has started.
    return [&dialog, answer] {
      if (!dialog.IsStarted()) return false;
      EXPECT_EQ(Text(dialog, "message")->GetLabel(), "Connecting server");
      EXPECT_FALSE(Text(dialog, "detail")->IsShown());
      EXPECT_FALSE(dialog.FindWindow(GvuProgressDialog::kOkId)->IsShown());
      EXPECT_TRUE(dialog.FindWindow(GvuProgressDialog::kCancelId)->IsShown());
      EXPECT_TRUE(Gauge(dialog)->IsShown());
      EXPECT_FALSE(dialog.IsFinished());
      // Queued, so the finished state can only be seen on a later tick, which the next step waits
      // for.
      Feed(dialog, answer);
      return true;
    };
  }

  // Creates and shows the dialog: the steps given first, then the answer, then
  // answered() once it is shown (which should close the dialog). ShowModal's result.
  static int AnswerThen(FedDialog& dialog, const wxString& answer, std::function<void()> answered,
                        std::vector<DialogScript::Step> steps = {}) {
    // Created before the script runs, so the steps can find the dialog's windows.
    Create(dialog);
    steps.push_back(StartThenAnswer(dialog, answer));
    steps.push_back([&dialog, answered] {
      // Polls until the fed answer has been handled; answered must close the dialog, or Run times
      // out.
      if (!dialog.IsFinished()) return false;
      answered();
      return true;
    });
    DialogScript script(&dialog, std::move(steps));
    return script.Run();
  }

  TempFolder temp_{"qbx-update"};
  wxString folder_ = wxString::FromUTF8(temp_.path());
  std::unique_ptr<DomainOption> option_;
  LauncherRecorder launcher_;
};

TEST_F(UpdateDialog, ShowsEachKindOfAnswer) {
  const wxString name = GetProductName();
  const wxString running = GetVersion();
  // The message shown for an answer that is not newer than the running version.
  const wxString latest = "This version of " + name + " (" + running + ")";
  const wxString older = RunningVersionShifted(-1);
  const wxString newer = RunningVersionShifted(1);
  // Guards the older case: a running version ending in 0 would give "...-1", which need not
  // compare lower.
  ASSERT_LT(VersionUtil::Compare(older, running), 0) << older;
  const struct {
    wxString answer;
    wxString message;
    const char* detail;
    bool ok;
  } cases[] = {
      {"", "Update failed! Please check if the network is available.", "", false},
      {running, latest, "is the latest version.", false},
      {running + ".0", latest, "is the latest version.", false},
      {older, latest, "is the latest version.", false},
      {newer, "A new version of " + name + " (" + newer + ") is available.",
       "Click Ok to open download page.", true},
      {running + ".1", "A new version of " + name + " (" + running + ".1) is available.",
       "Click Ok to open download page.", true},
      {"2.x", "Update failed! Please check if the network is available.", "", false},
  };
  for (const auto& c : cases) {
    FedDialog dialog;
    // Once an answer is shown, even Cancel ends the dialog with wxID_OK.
    EXPECT_EQ(AnswerThen(dialog, c.answer,
                         [&] {
                           EXPECT_EQ(Text(dialog, "message")->GetLabel(), c.message);
                           EXPECT_EQ(Text(dialog, "detail")->GetLabel(), c.detail);
                           EXPECT_TRUE(Text(dialog, "detail")->IsShown());
                           wxWindow* ok = dialog.FindWindow(GvuProgressDialog::kOkId);
                           EXPECT_EQ(ok->IsShown(), c.ok);
                           if (c.ok) {
                             // For a newer version, OK becomes both the default button and the
                             // focused one.
                             EXPECT_EQ(dialog.GetDefaultItem(), ok);
                             EXPECT_EQ(wxWindow::FindFocus(), ok);
                           }
                           EXPECT_FALSE(Gauge(dialog)->IsShown());
                           ExpectLaidOut(dialog);
                           Click(dialog, GvuProgressDialog::kCancelId);
                         }),
              wxID_OK)
        << c.answer;
    EXPECT_EQ(dialog.starts_, 1) << c.answer;
  }
  // No case clicks OK, so nothing may have been handed to the launcher.
  EXPECT_TRUE(launcher_.opened.empty());
}

TEST_F(UpdateDialog, CancelOrCloseBeforeTheAnswerWaitsForTheWorker) {
  // Runs the same case twice: first with the Cancel button, then with Close, which sends the close
  // event the close box would.
  for (const bool close_box : {false, true}) {
    FedDialog dialog;
    Create(dialog);
    int ticks = 0;
    DialogScript script(
        &dialog, {[&] {
                    if (!dialog.IsStarted()) return false;
                    if (close_box) dialog.Close();
                    else Click(dialog, GvuProgressDialog::kCancelId);
                    return true;
                  },
                  [&] {
                    // Still open, waiting for the worker's event.
                    EXPECT_TRUE(dialog.IsModal());
                    EXPECT_TRUE(dialog.IsCancelRequested());
                    // Cancel is disabled after the first request, so it can't be asked twice while
                    // the dialog waits.
                    EXPECT_FALSE(dialog.FindWindow(GvuProgressDialog::kCancelId)->IsEnabled());
                    // Waits five ticks (about 150 ms) to show that the dialog stays open until the
                    // worker's event arrives.
                    if (++ticks < 5) return false;
                    Feed(dialog, RunningVersionShifted(1));
                    return true;
                  }});
    // The late answer ends the dialog with wxID_CANCEL, and it is never shown.
    EXPECT_EQ(script.Run(), wxID_CANCEL) << close_box;
    // Closed at once: the answer was not shown.
    EXPECT_EQ(Text(dialog, "message")->GetLabel(), "Connecting server");
  }
  EXPECT_TRUE(launcher_.opened.empty());
}

TEST_F(UpdateDialog, CloseBoxAfterTheAnswerCloses) {
  FedDialog dialog;
  // The close box on a finished dialog gives wxID_OK and no cancel request.
  EXPECT_EQ(AnswerThen(dialog, GetVersion(), [&] { dialog.Close(); }), wxID_OK);
  EXPECT_FALSE(dialog.IsCancelRequested());
}

TEST_F(UpdateDialog, OkHandsTheProductPageToTheLauncherOnce) {
  FedDialog dialog;
  EXPECT_EQ(AnswerThen(dialog, RunningVersionShifted(1),
                       [&] { Click(dialog, GvuProgressDialog::kOkId); }),
            wxID_OK);
  // Exactly one entry: the product page is opened once for one click.
  EXPECT_EQ(launcher_.opened, std::vector<wxString>{kProductUrl});
}

TEST_F(UpdateDialog, OkOpensOnlyAWebAddress) {
  for (const char* product : {"file:///etc/passwd", "/usr/bin/xterm", "javascript:alert(1)", ""}) {
    // Rewrites the option file with an address that is not a web page; OK still closes with
    // wxID_OK but opens nothing.
    UseOptions("http://127.0.0.1:9/QUILLBOX", product);
    FedDialog dialog;
    EXPECT_EQ(AnswerThen(dialog, RunningVersionShifted(1),
                         [&] { Click(dialog, GvuProgressDialog::kOkId); }),
              wxID_OK)
        << product;
  }
  EXPECT_TRUE(launcher_.opened.empty());
}

TEST_F(UpdateDialog, LaterIdleEventsStartNoSecondCheck) {
  FedDialog dialog;
  int ticks = 0;
  const auto idle_a_while = [&] {
    // Forces idle events on more than ten ticks after the check has started and before the answer;
    // starts_ must stay at 1.
    wxWakeUpIdle();
    return dialog.IsStarted() && ++ticks > 10;
  };
  EXPECT_EQ(AnswerThen(dialog, GetVersion(), [&] { Click(dialog, GvuProgressDialog::kCancelId); },
                       {idle_a_while}),
            wxID_OK);
  EXPECT_EQ(dialog.starts_, 1);
}

TEST_F(UpdateDialog, GrowsForALongerTranslation) {
  TestCatalogue german(
      folder_ + "/Language",
      {{"A new version of %s (%s) is available.",
        "Eine neue Version von %s (%s) steht jetzt zum Herunterladen bereit."},
       {"Click Ok to open download page.",
        "Klicken Sie auf OK, um die Seite zum Herunterladen im Browser zu öffnen."}});
  ASSERT_TRUE(german.IsActive());
  FedDialog dialog;
  wxPoint centre;
  // Position plus half the size: a rect at (100, 50) sized 400 x 170 gives (300, 135).
  auto centre_of = [&dialog] {
    const wxRect rect = dialog.GetRect();
    return rect.GetPosition() + rect.GetSize() / 2;
  };
  EXPECT_EQ(
      AnswerThen(dialog, RunningVersionShifted(1),
                 [&] {
                   EXPECT_TRUE(Text(dialog, "message")->GetLabel().StartsWith("Eine neue Version"));
                   EXPECT_GT(dialog.GetSize().x, 400);
                   ExpectLaidOut(dialog);
                   // Grown around its centre.
                   const wxPoint moved = centre_of() - centre;
                   // One pixel of slack, since halving an odd growth rounds.
                   EXPECT_LE(std::abs(moved.x), 1);
                   EXPECT_LE(std::abs(moved.y), 1);
                   Click(dialog, GvuProgressDialog::kCancelId);
                 },
                 {[&] {
                   // Runs before the answer and records the centre once the dialog is shown, so
                   // the growth can be measured against it.
                   if (!dialog.IsShown()) return false;
                   centre = centre_of();
                   return true;
                 }}),
      wxID_OK);
}

// The buttons take their labels' width with the toolkit's padding, never less than the
// 70 x 26 of the layout, in every language the program ships.
TEST_F(UpdateDialog, ButtonsFitTheirLabelsInEveryLanguage) {
  // The staged installation provides the catalogues the program ships, so each language gets its
  // real labels.
  UseStagedInstallation();
  for (const LanguageChoice& language : kLanguageChoices) {
    SCOPED_TRACE(language.code);
    LanguageUtil::SetLanguage(language.number, nullptr);
    FedDialog dialog;
    Create(dialog);
    auto answered = [&] {
      if (!dialog.IsFinished()) return false;
      for (int id : {GvuProgressDialog::kOkId, GvuProgressDialog::kCancelId}) {
        wxWindow* button = dialog.FindWindow(id);
        const wxString label = button->GetLabel();
        SCOPED_TRACE(label.utf8_string());
        // Only Cancel is checked against English, as proof that a catalogue was loaded; OK may
        // read the same in several languages.
        if (language.number != kLanguageEnglish && id == GvuProgressDialog::kCancelId) {
          EXPECT_NE(label, "Cancel") << "no catalogue";
        }
        const wxSize size = button->GetSize();
        EXPECT_GE(size.x, 70);
        EXPECT_GE(size.y, 26);
        // Label width plus 24 pixels of padding: a 40-pixel label still needs the 70-pixel
        // minimum, while a 60-pixel label needs 84.
        EXPECT_GE(size.x, button->GetTextExtent(label).x + 24);
      }
      ExpectLaidOut(dialog);
      Click(dialog, GvuProgressDialog::kCancelId);
      return true;
    };
    DialogScript script(&dialog, {[&] {
                                    if (!dialog.IsStarted()) return false;
                                    Feed(dialog, RunningVersionShifted(1));
                                    return true;
                                  },
                                  answered});
    EXPECT_EQ(script.Run(), wxID_OK);
  }
  // Restores English and the default executable path, so later tests don't inherit the staged
  // installation.
  LanguageUtil::SetLanguage(kLanguageEnglish, nullptr);
  AppUtil::SetExePathForTesting(wxString());
}

TEST(GvuProgressDialogClass, IsMadeByItsClassName) {
  // The dialog is registered for creation by class name; before Create it reports neither started
  // nor finished.
  std::unique_ptr<wxObject> object(wxCreateDynamicObject("GvuProgressDialog"));
  auto* dialog = dynamic_cast<GvuProgressDialog*>(object.get());
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->IsStarted());
  EXPECT_FALSE(dialog->IsFinished());
}

// --- with the real worker ---

class UpdateDialogWorker : public UpdateDialog {
 protected:
  void SetUp() override {
    UpdateDialog::SetUp();
    ASSERT_TRUE(server_.Start());
    // The local server's base address replaces the default, so the worker asks for
    // "/QUILLBOX-update.xml".
    UseOptions(server_.Url("/QUILLBOX"), kProductUrl);
  }
  HttpTestServer server_;
};

TEST_F(UpdateDialogWorker, NewerVersionThroughAProxyWithALogin) {
  const wxString newer = RunningVersionShifted(1);
  server_.SetReply("/QUILLBOX-update.xml",
                   {200, "",
                    HttpTestServer::Document(GetProductName().ToStdString(wxConvUTF8),
                                             newer.ToStdString(wxConvUTF8))});
  HttpTestProxy proxy;
  ASSERT_TRUE(proxy.Start());
  proxy.RequireLogin("reader", "secret");
  DomainConfig config;
  ProxySetting setting;
  setting.type_ = "HTTP";
  setting.address_ = "127.0.0.1";
  setting.port_ = wxString::Format("%d", proxy.port());
  setting.user_ = "reader";
  setting.password_ = "secret";
  config.SetProxySetting(setting);
  // The worker goes through the proxy; TearDown clears this pointer before the local config goes
  // away.
  TheDomainConfig = &config;

  GvuProgressDialog dialog;
  Create(dialog);
  DialogScript script(&dialog, {[&] {
    if (!dialog.IsFinished()) return false;
    EXPECT_EQ(Text(dialog, "message")->GetLabel(),
              "A new version of " + GetProductName() + " (" + newer + ") is available.");
    Click(dialog, GvuProgressDialog::kOkId);
    return true;
  }});
  EXPECT_EQ(script.Run(), wxID_OK);
  EXPECT_EQ(launcher_.opened, std::vector<wxString>{kProductUrl});
  // Exactly one request reaches the server, and it comes through the proxy carrying the Basic
  // login.
  EXPECT_EQ(server_.Requests(), std::vector<std::string>{"/QUILLBOX-update.xml"});
  ASSERT_EQ(proxy.Requests().size(), 1u);
  EXPECT_EQ(proxy.Requests()[0].authorization,
            HttpTestProxy::BasicAuthorization("reader", "secret"));
}

TEST_F(UpdateDialogWorker, CancelEndsAServerThatNeverAnswers) {
  HttpTestReply silent;
  silent.never_answer = true;
  server_.SetReply("/QUILLBOX-update.xml", silent);
  GvuProgressDialog dialog;
  Create(dialog);
  std::chrono::steady_clock::time_point cancelled;
  DialogScript script(&dialog, {[&] {
    // Waits until the server has seen the request, so Cancel hits a transfer that is already in
    // flight.
    if (server_.Requests().empty()) return false;
    cancelled = std::chrono::steady_clock::now();
    Click(dialog, GvuProgressDialog::kCancelId);
    return true;
  }});
  EXPECT_EQ(script.Run(), wxID_CANCEL);
  // Well before the 30 s transfer limit.
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - cancelled).count(),
            5.0);
  EXPECT_TRUE(launcher_.opened.empty());
}
}  // namespace
