// Where the update dialog appears under a real window manager (openbox, started by the
// test on its own display before any window exists): centred on the main window at
// every opening, the first one of the run included, with the size it was asked for.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <common/custom_event_types.h>
#include <window/base/window_position_gtk.h>
#include <window/gvu_progress_dialog.h>

#include "temp_folder.h"

extern char** environ;

namespace {

// Runs openbox on the test's display for as long as it lives.
class WindowManager {
 public:
  WindowManager() {
    // openbox runs its start-up command once it answers requests; it marks its screen
    // earlier (_NET_SUPPORTING_WM_CHECK), when a request for a window's frame extents
    // would go unanswered and the toolkit would size every later window without its frame.
    const std::string command = "touch '" + ready_file_ + "'";
    char name[] = "openbox";
    char option[] = "--startup";
    char* argv[] = {name, option, const_cast<char*>(command.c_str()), nullptr};
    if (posix_spawnp(&pid_, "openbox", nullptr, nullptr, argv, environ) != 0) pid_ = -1;
  }
  ~WindowManager() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  // True once it has started up; false when it could not start or ended.
  bool WaitUntilRunning() {
    for (int i = 0; pid_ > 0 && i < 600; ++i) {
      if (access(ready_file_.c_str(), F_OK) == 0) return true;
      if (waitpid(pid_, nullptr, WNOHANG) != 0) pid_ = -1;  // it ended
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

 private:
  TempFolder folder_;
  std::string ready_file_ = folder_ / "openbox-ready";
  pid_t pid_ = -1;
};

// The window's rectangle on the screen, the window manager's frame included.
wxRect FrameOnScreen(wxWindow* window) {
  GdkWindow* gdk = gtk_widget_get_window(static_cast<GtkWidget*>(window->GetHandle()));
  if (gdk == nullptr) return wxRect();
  GdkRectangle rect;
  gdk_window_get_frame_extents(gdk, &rect);
  return wxRect(rect.x, rect.y, rect.width, rect.height);
}

wxPoint Centre(const wxRect& rect) {
  return wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2);
}

// Answers are fed by the test; no worker runs.
class FedDialog : public GvuProgressDialog {
 protected:
  void StartUpdateCheck() override {}
};

// Opens the dialog as the menu does and, once it has kept still for a while, reports
// its frame and client area; then closes it.
class Opening : public wxEvtHandler {
 public:
  explicit Opening(wxWindow* parent) : parent_(parent), timer_(this) {
    Bind(wxEVT_TIMER, &Opening::OnTick, this);
  }

  void Run() {
    FedDialog dialog;
    ASSERT_TRUE(
        dialog.Create(parent_, wxID_ANY, "Check for Update", wxDefaultPosition, wxSize(400, 170)));
    dialog.Centre(wxBOTH);
    dialog_ = &dialog;
    timer_.Start(50);
    dialog.ShowModal();
    timer_.Stop();
    dialog_ = nullptr;
  }

  wxRect frame_;
  wxSize client_;
  bool settled_ = false;

 private:
  void OnTick(wxTimerEvent&) {
    if (dialog_ == nullptr || !dialog_->IsModal()) return;
    ++ticks_;
    const wxRect frame = FrameOnScreen(dialog_);
    stable_ = frame == frame_ && frame.width > 1 ? stable_ + 1 : 0;
    frame_ = frame;
    client_ = dialog_->GetClientSize();
    if (stable_ < 10 && ticks_ < 200) return;
    settled_ = stable_ >= 10;
    timer_.Stop();
    auto* answer = new wxCommandEvent(EVT_UPDATE_CHECKED, 0);
    dialog_->GetEventHandler()->QueueEvent(answer);
    dialog_->CallAfter([this] { dialog_->EndModal(wxID_OK); });
  }

  wxWindow* parent_;
  wxTimer timer_;
  FedDialog* dialog_ = nullptr;
  int ticks_ = 0;
  int stable_ = 0;
};

TEST(UpdateDialogPlacement, CentredOnTheMainWindowAtEveryOpening) {
  WindowManager openbox;
  ASSERT_TRUE(openbox.WaitUntilRunning()) << "openbox did not start (scripts/setup.sh)";
  // Like the main window: no frame of the window manager's, placed off centre, its
  // position read again once the window manager has placed it.
  auto* main_window =
      new wxFrame(nullptr, wxID_ANY, "main", wxPoint(150, 120), wxSize(860, 620), wxBORDER_NONE);
  WindowPositionGtk::ReadWhenMapped(main_window);
  wxTheApp->SetTopWindow(main_window);
  main_window->Show();
  // Until the window manager has mapped it at its size and it kept still a moment: on a
  // loaded machine that takes longer than any fixed wait.
  wxRect main_rect;
  for (int i = 0, still = 0; i < 250 && still < 10; ++i) {
    wxYield();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const wxRect now = FrameOnScreen(main_window);
    still = now == main_rect && now.width >= 860 ? still + 1 : 0;
    main_rect = now;
  }
  ASSERT_GE(main_rect.width, 860);
  // The toolkit knows where the window manager put it, whenever that was.
  EXPECT_EQ(main_window->GetPosition(), main_rect.GetPosition());

  wxSize first_frame;
  wxSize first_client;
  for (int opening = 1; opening <= 3; ++opening) {
    SCOPED_TRACE(opening);
    Opening open(main_window);
    open.Run();
    ASSERT_TRUE(open.settled_) << "the dialog never kept still";
    const wxPoint offset = Centre(open.frame_) - Centre(main_rect);
    EXPECT_LE(std::abs(offset.x), 2) << "dialog at " << open.frame_.x << "," << open.frame_.y;
    EXPECT_LE(std::abs(offset.y), 2) << "dialog at " << open.frame_.x << "," << open.frame_.y;
    // The same size every time: the window manager's frame is part of the size asked
    // for, the first time too.
    if (opening == 1) {
      first_frame = open.frame_.GetSize();
      first_client = open.client_;
    }
    EXPECT_EQ(open.frame_.GetSize(), first_frame);
    EXPECT_EQ(open.client_, first_client);
  }
  main_window->Destroy();
  wxYield();
}

}  // namespace
