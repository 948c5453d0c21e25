// The skinned menu bar: geometry and title faces, then tracking driven by real pointer
// and key input from a script thread (the tracking loop runs inside a title's click).
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <thread>

#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/settings.h>

#include <window/base/rk_menu_bar.h>
#include <window/base/rk_menu_button.h>

#include "control_test_support.h"
#include "driven_input.h"
#include "x_input.h"

namespace {

const int kFile = 246, kEdit = 247, kHelp = 248;
const wxColour kNormalText(0, 0, 255);
const wxColour kCurrentText(255, 0, 255);

// The title font: the system's GUI font at 10 points.
wxSize LabelExtent(const wxString& label) {
  wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  font.SetPointSize(10);
  wxBitmap scratch(1, 1, 24);
  wxMemoryDC dc(scratch);
  dc.SetFont(font);
  return dc.GetTextExtent(label);
}

bool HasColour(const wxBitmap& bitmap, const wxColour& colour) {
  const wxImage image = bitmap.ConvertToImage();
  for (int y = 0; y < image.GetHeight(); ++y) {
    for (int x = 0; x < image.GetWidth(); ++x) {
      if (wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)) == colour) {
        return true;
      }
    }
  }
  return false;
}

// A bar with the titles File, Edit and Help on a panel of a shown frame; each title's
// menu has two items (1001/1002, 2001/2002, 3001/3002; later menus go on counting).
class MenuBarTest : public testing::Test {
 protected:
  void SetUp() override {
    image_ = PositionBitmap(400, 40);
    panel_ = new wxPanel(frame_.get(), wxID_ANY, wxPoint(0, 0), wxSize(500, 400));
    bar_ = new RKMenuBar(&image_, panel_, wxID_ANY, wxPoint(0, 0));
    AppendTitles(bar_, {{kFile, "File"}, {kEdit, "Edit"}, {kHelp, "Help"}});
    Settle();
  }

  void AppendTitles(RKMenuBar* bar, const std::vector<std::pair<int, wxString>>& titles) {
    for (const auto& title : titles) {
      auto menu = std::make_unique<wxMenu>();
      const int first = (static_cast<int>(menus_.size()) + 1) * 1000 + 1;
      menu->Append(first, "First");
      menu->Append(first + 1, "Second");
      titles_[menu.get()] = title.first;
      bar->Append(title.first, menu.get(), title.second, kNormalText, kCurrentText);
      menus_.push_back(std::move(menu));
    }
  }

  // The image and the menus outlive the frame, as their owner must see to.
  wxBitmap image_;
  std::vector<std::unique_ptr<wxMenu>> menus_;
  FramePtr frame_ = MakeFrame(wxPoint(100, 100), wxSize(500, 400));
  wxPanel* panel_ = nullptr;
  RKMenuBar* bar_ = nullptr;
  std::map<wxMenu*, int> titles_;
};

TEST_F(MenuBarTest, TitlesStandAtRunningWidths) {
  int x = 0, height = 0;
  for (const auto& [id, label] :
       std::vector<std::pair<int, wxString>>{{kFile, "File"}, {kEdit, "Edit"}, {kHelp, "Help"}}) {
    SCOPED_TRACE(label.ToStdString());
    const wxSize text = LabelExtent(label);
    RkMenuButton* title = bar_->FindTitle(id);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetRect(), wxRect(x, 0, text.x + 16, text.y));
    x += text.x + 16;
    height = text.y;
  }
  EXPECT_EQ(bar_->GetSize(), wxSize(x, height));
  EXPECT_EQ(bar_->GetNextX(), x);
  EXPECT_EQ(bar_->GetTitles().size(), 3u);
}

TEST_F(MenuBarTest, ClearStartsAgainAtTheLeftAndOldIdsReachNothing) {
  bar_->Clear();
  EXPECT_TRUE(bar_->GetTitles().empty());
  EXPECT_EQ(bar_->GetNextX(), 0);
  AppendTitles(bar_, {{300, "Datei"}, {301, "Bearbeiten"}});
  Settle();

  EXPECT_EQ(bar_->FindTitle(300)->GetPosition(), wxPoint(0, 0));
  EXPECT_EQ(bar_->FindTitle(301)->GetPosition().x, LabelExtent("Datei").x + 16);
  EXPECT_EQ(bar_->GetSize().x, LabelExtent("Datei").x + LabelExtent("Bearbeiten").x + 32);
  for (int old : {kFile, kEdit, kHelp}) {
    SCOPED_TRACE(old);
    EXPECT_EQ(bar_->FindTitle(old), nullptr);
    // A click event carrying an old id is handled by nobody (a handler would track).
    wxCommandEvent click(wxEVT_BUTTON, old);
    EXPECT_FALSE(bar_->GetEventHandler()->ProcessEvent(click));
  }
  // Hit tests see the new titles only.
  RkMenuButton* second = bar_->FindTitle(301);
  EXPECT_EQ(bar_->HitTest(second->ClientToScreen(wxPoint(3, 3))), 301);
  EXPECT_EQ(bar_->HitTest(bar_->ClientToScreen(wxPoint(bar_->GetSize().x + 5, 3))),
            RKMenuBar::TITLE_NONE);
}

TEST_F(MenuBarTest, TitleFacesAreCutFromTheBarImage) {
  RkMenuButton* edit = bar_->FindTitle(kEdit);
  const wxRect rect = edit->GetRect();
  const wxBitmap& normal = edit->GetBitmap(RkMenuButton::BITMAP_NORMAL);
  const wxBitmap& current = edit->GetBitmap(RkMenuButton::BITMAP_CURRENT);
  ASSERT_EQ(normal.GetSize(), rect.GetSize());
  ASSERT_EQ(current.GetSize(), rect.GetSize());
  EXPECT_FALSE(edit->GetBitmap(RkMenuButton::BITMAP_DISABLED).IsOk());
  // Right of the label: the bar image as it is under the title.
  const int x = rect.width - 3;
  EXPECT_EQ(PixelAt(normal, x, 2), PixelAt(image_, rect.x + x, 2));
  EXPECT_EQ(PixelAt(current, x, 2), PixelAt(image_, rect.x + x, 2));
  // The label in each image's own colour.
  EXPECT_TRUE(HasColour(normal, kNormalText));
  EXPECT_FALSE(HasColour(normal, kCurrentText));
  EXPECT_TRUE(HasColour(current, kCurrentText));
  EXPECT_FALSE(HasColour(current, kNormalText));
}

TEST_F(MenuBarTest, TitlePaintsByLightAndEnabledState) {
  RkMenuButton* help = bar_->FindTitle(kHelp);
  const wxBitmap grey = SolidBitmap(help->GetSize().x, help->GetSize().y, wxColour(90, 90, 90));
  auto face = [&] {
    return PaintInto(help->GetSize(), *wxWHITE, [&](wxDC& dc) { help->Render(dc); });
  };
  struct Case {
    const char* name;
    std::function<void()> act;
    const wxBitmap* expected;
  };
  const wxBitmap& normal = help->GetBitmap(RkMenuButton::BITMAP_NORMAL);
  const wxBitmap& current = help->GetBitmap(RkMenuButton::BITMAP_CURRENT);
  const std::vector<Case> cases = {
      {"at rest", [] {}, &normal},
      {"pointer enters", [&] { SendMouse(help, wxEVT_ENTER_WINDOW, 2, 2); }, &current},
      {"pointer leaves", [&] { SendMouse(help, wxEVT_LEAVE_WINDOW, -5, 2); }, &normal},
      {"hover tracking off",
       [&] {
         help->SetHoverTracking(false);
         SendMouse(help, wxEVT_ENTER_WINDOW, 2, 2);
         help->SetHoverTracking(true);
       },
       &normal},
      {"lit", [&] { help->ShowCurrent(); }, &current},
      {"disabled without a disabled image", [&] { help->Enable(false); }, &normal},
      {"pointer enters while disabled", [&] { SendMouse(help, wxEVT_ENTER_WINDOW, 2, 2); },
       &normal},
      {"disabled with one", [&] { help->SetBitmap(RkMenuButton::BITMAP_DISABLED, grey); }, &grey},
      // GTK tells a disabled window nothing when the pointer leaves.
      {"enabled: disabling took the light", [&] { help->Enable(true); }, &normal},
      {"lit while its menu is open",
       [&] {
         help->SetHoverTracking(false);
         help->ShowCurrent();
       },
       &current},
      {"disabled and enabled, menu still open",
       [&] {
         help->Enable(false);
         help->Enable(true);
       },
       &current},
      {"menu closed",
       [&] {
         help->SetHoverTracking(true);
         help->ShowNormal();
       },
       &normal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.act();
    const wxBitmap shown = face();
    for (const wxPoint& p : {wxPoint(1, 1), wxPoint(help->GetSize().x - 2, 3)}) {
      EXPECT_EQ(PixelAt(shown, p.x, p.y), PixelAt(*c.expected, p.x, p.y));
    }
    EXPECT_EQ(HasColour(shown, kCurrentText), c.expected == &current);
  }
}

TEST_F(MenuBarTest, BarPaintsItsImage) {
  const wxBitmap shown = PaintInto(bar_->GetSize(), *wxWHITE, [&](wxDC& dc) { bar_->Render(dc); });
  EXPECT_EQ(PixelAt(shown, 7, 9), PixelAt(image_, 7, 9));
  RKMenuBar bare;
  ASSERT_TRUE(bare.Create(nullptr, panel_, wxID_ANY, wxPoint(0, 200)));
  const wxBitmap empty = PaintInto(wxSize(10, 10), *wxWHITE, [&](wxDC& dc) { bare.Render(dc); });
  EXPECT_EQ(PixelAt(empty, 5, 5), *wxWHITE);
}

class MenuBarDeathTest : public MenuBarTest {};

TEST_F(MenuBarDeathTest, AppendRefusesBadIdsAndNullMenus) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  wxMenu menu;
  EXPECT_DEATH(bar_->Append(-1, &menu, "Bad", *wxBLACK, *wxRED), "id >= 0.*rk_menu_bar");
  EXPECT_DEATH(bar_->Append(kEdit, &menu, "Again", *wxBLACK, *wxRED),
               "FindTitle\\(id\\) == nullptr.*rk_menu_bar");
  EXPECT_DEATH(bar_->Append(400, nullptr, "None", *wxBLACK, *wxRED),
               "menu != nullptr.*rk_menu_bar");
}

// Tracking, driven by XTest input from a script thread. The GUI thread logs what it
// sees: "open:<title>" and "close:<title>" (menus), "cmd:<id>" (commands reaching the
// bar's parent), "end" (the tracking has ended after a menu closed) followed by
// "lit-at-end:<titles>" when titles are lit at that moment, "lit:<titles>" whenever the
// set of lit titles changes, and "WRONG-LIT" when a title
// is lit while tracking although its menu is not the open one, or the open menu's title
// is not lit.
class MenuTrackingTest : public MenuBarTest {
 protected:
  void SetUp() override {
    MenuBarTest::SetUp();
    panel_->Bind(wxEVT_MENU, [this](wxCommandEvent& e) {
      log_.Add("cmd:" + std::to_string(e.GetId()));
      if (on_command_) on_command_(e.GetId());
    });
    bar_->Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent& e) {
      e.Skip();
      open_title_ = TitleOf(e.GetMenu());
      if (open_title_ >= 0) log_.Add("open:" + std::to_string(open_title_));
    });
    bar_->Bind(wxEVT_MENU_CLOSE, [this](wxMenuEvent& e) {
      e.Skip();
      const int title = TitleOf(e.GetMenu());
      if (title < 0) return;
      log_.Add("close:" + std::to_string(title));
      open_title_ = -1;
      closed_ = true;
    });
    for (int id : {kFile, kEdit, kHelp}) centres_[id] = Centre(id);
  }

  void TearDown() override { EXPECT_FALSE(bar_->IsTracking()); }

  int TitleOf(wxMenu* menu) const {
    const auto it = titles_.find(menu);
    return it == titles_.end() ? -1 : it->second;
  }

  wxPoint Centre(int id) const {
    RkMenuButton* title = bar_->FindTitle(id);
    return title->ClientToScreen(wxPoint(title->GetSize().x / 2, title->GetSize().y / 2));
  }

  // Runs on the GUI thread every few milliseconds, inside the menus' loops too.
  void Probe() {
    const bool tracking = bar_->IsTracking();
    tracking_ = tracking;
    std::string lit;
    bool wrong = false;
    for (RkMenuButton* title : bar_->GetTitles()) {
      const int id = title->GetId();
      const bool is_lit = title->GetCurrent() == 1;
      if (is_lit) lit += (lit.empty() ? "" : ",") + std::to_string(id);
      if (tracking && is_lit && id != bar_->GetCurrentTitleId()) wrong = true;
      if (tracking && !is_lit && id == open_title_) wrong = true;
    }
    if (lit != last_lit_) log_.Add("lit:" + lit);
    last_lit_ = lit;
    if (wrong && !reported_wrong_) {
      log_.Add("WRONG-LIT:" + lit + "/current " + std::to_string(bar_->GetCurrentTitleId()) +
               "/open " + std::to_string(open_title_));
    }
    reported_wrong_ = reported_wrong_ || wrong;
    // Switching menus closes one inside the tracking: only a close with the tracking
    // over afterwards is an end.
    if (closed_ && !tracking) {
      closed_ = false;
      log_.Add("end");
      if (!lit.empty()) log_.Add("lit-at-end:" + lit);
    }
    if (probe_) probe_();
  }

  // The entries from `from` on, without the lights (whose timing the pointer decides).
  std::string Events(size_t from) const {
    std::string events;
    for (const std::string& entry : log_.Entries()) {
      if (from > 0) {
        --from;
        continue;
      }
      if (entry.rfind("lit", 0) == 0) continue;
      events += (events.empty() ? "" : " ") + entry;
    }
    return events;
  }

  void Drive(const std::function<void(XInput&)>& script) {
    RunDriven(
        [&] {
          XInput input;
          ASSERT_TRUE(input.ok());
          Park(input);
          script(input);
          // Whatever happened, leave no menu open.
          for (int i = 0; i < 5 && tracking_; ++i) {
            input.Key(XK_Escape);
            log_.WaitFor("end", 0, 1000);
          }
        },
        [&] { Probe(); });
    EXPECT_EQ(log_.Since(0).find("WRONG-LIT"), std::string::npos) << log_.Since(0);
  }

  // Waits until the lit titles are these (as "<id>,<id>"; "" for none).
  bool WaitForLit(const std::string& titles) {
    return log_.WaitUntil([&](const std::vector<std::string>& entries) {
      for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (it->rfind("lit:", 0) == 0) return it->substr(4) == titles;
      }
      return titles.empty();
    });
  }

  // Puts the pointer below the bar, over no title and no menu.
  void Park(XInput& input) { input.MoveTo(centres_[kHelp].x + 200, centres_[kHelp].y + 250); }

  // Clicks the title and waits for its menu.
  void Open(XInput& input, int id) {
    const size_t from = log_.Size();
    input.MoveTo(centres_[id].x, centres_[id].y);
    input.Click();
    EXPECT_TRUE(log_.WaitFor("open:" + std::to_string(id), from)) << log_.Since(0);
  }

  // Waits until the tracking has ended, after the entry at `from`.
  void ExpectEnd(size_t from) { EXPECT_TRUE(log_.WaitFor("end", from)) << log_.Since(0); }

  // A pause for things that must not happen (never for things that must).
  static void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

  EventLog log_;
  std::map<int, wxPoint> centres_;
  std::function<void(int)> on_command_;
  std::function<void()> probe_;
  int open_title_ = -1;
  bool closed_ = false;
  std::atomic<bool> tracking_{false};  // as the probe saw it last
  std::string last_lit_;
  bool reported_wrong_ = false;
};

TEST_F(MenuTrackingTest, PointerSwitchesMenusAndEscapeEndsTracking) {
  Drive([&](XInput& input) {
    Open(input, kFile);
    // Within the open title and off the bar, the menu stays open.
    size_t from = log_.Size();
    input.MoveTo(centres_[kFile].x - 8, centres_[kFile].y + 2);
    Pause(3 * RKMenuBar::kPollMilliseconds);
    input.MoveTo(centres_[kHelp].x + 200, centres_[kHelp].y);
    Pause(3 * RKMenuBar::kPollMilliseconds);
    EXPECT_EQ(Events(from), "") << "the menu must stay open";

    // Onto another title: its menu opens without a click.
    from = log_.Size();
    input.MoveTo(centres_[kEdit].x, centres_[kEdit].y);
    EXPECT_TRUE(log_.WaitFor("open:247", from)) << log_.Since(0);
    EXPECT_EQ(Events(from), "close:246 open:247");

    // Escape at once after a switch ends the tracking: no decision left over from the
    // switch reopens a menu.
    from = log_.Size();
    input.Key(XK_Escape);
    ExpectEnd(from);
    EXPECT_EQ(Events(from), "close:247 end");

    // A title is lit only while its menu is open: with the pointer away from the bar,
    // none is lit once the menu has closed.
    Open(input, kHelp);
    Park(input);
    Pause(2 * RKMenuBar::kPollMilliseconds);
    from = log_.Size();
    input.Key(XK_Escape);
    ExpectEnd(from);
    EXPECT_EQ(Events(from), "close:248 end");
    EXPECT_EQ(log_.Since(from).find("lit-at-end"), std::string::npos) << log_.Since(0);
  });
}

TEST_F(MenuTrackingTest, ClickingTheOpenTitleClosesItAndTheNextClickOpensAtOnce) {
  Drive([&](XInput& input) {
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round);
      // A click on the open title closes its menu for good.
      Open(input, kFile);
      const size_t from = log_.Size();
      input.Click();
      ExpectEnd(from);
      Pause(150);
      EXPECT_EQ(Events(from), "close:246 end") << "the menu must stay closed";
    }
    // The next click, on any title, opens at once.
    Open(input, kHelp);
    const size_t from = log_.Size();
    input.Key(XK_Escape);
    ExpectEnd(from);
  });
}

TEST_F(MenuTrackingTest, DoubleClickOnATitleCountsAsAPress) {
  Drive([&](XInput& input) {
    const size_t from = log_.Size();
    wxTheApp->CallAfter([this] {
      RkMenuButton* edit = bar_->FindTitle(kEdit);
      SendMouse(edit, wxEVT_LEFT_DCLICK, 3, 3);
    });
    EXPECT_TRUE(log_.WaitFor("open:247", from)) << log_.Since(0);
    input.Key(XK_Escape);
    ExpectEnd(from);
  });
}

TEST_F(MenuTrackingTest, ClickOnAnotherTitleWhileAMenuIsOpenSwitches) {
  Drive([&](XInput& input) {
    Open(input, kFile);
    const size_t from = log_.Size();
    input.MoveTo(centres_[kHelp].x, centres_[kHelp].y);
    input.Click();
    EXPECT_TRUE(log_.WaitFor("open:248", from)) << log_.Since(0);
    input.Key(XK_Escape);
    ExpectEnd(from);
    EXPECT_EQ(Events(from), "close:246 open:248 close:248 end");
  });
}

TEST_F(MenuTrackingTest, ChosenItemReachesTheParentAndEndsTracking) {
  Drive([&](XInput& input) {
    Open(input, kEdit);
    const size_t from = log_.Size();
    input.Key(XK_Down);
    input.Key(XK_Down);
    input.Key(XK_Return);
    ExpectEnd(from);
    EXPECT_EQ(Events(from), "close:247 cmd:2002 end");
    // And the next click opens at once.
    Open(input, kEdit);
    input.Key(XK_Escape);
  });
}

TEST_F(MenuTrackingTest, TitleCrossedWhileACommandRunsDoesNotOpen) {
  // The command opens a modal dialog, which runs inside the popup's loop.
  std::atomic<bool> close_dialog{false};
  bool tracking_in_command = false;
  wxDialog* dialog = nullptr;
  on_command_ = [&](int) {
    tracking_in_command = bar_->IsTracking();
    wxDialog modal(frame_.get(), wxID_ANY, "Command", wxPoint(700, 500), wxSize(200, 100));
    dialog = &modal;
    modal.ShowModal();
    dialog = nullptr;
  };
  probe_ = [&] {
    if (dialog && dialog->IsModal() && close_dialog) dialog->EndModal(wxID_OK);
  };
  Drive([&](XInput& input) {
    Open(input, kFile);
    const size_t from = log_.Size();
    input.Key(XK_Down);
    input.Key(XK_Return);
    ASSERT_TRUE(log_.WaitFor("cmd:1001", from));
    input.MoveTo(centres_[kEdit].x, centres_[kEdit].y);
    Pause(3 * RKMenuBar::kPollMilliseconds);
    input.MoveTo(centres_[kHelp].x, centres_[kHelp].y);
    Pause(3 * RKMenuBar::kPollMilliseconds);
    close_dialog = true;
    ExpectEnd(from);
    Pause(100);
    EXPECT_EQ(Events(from), "close:246 cmd:1001 end");
  });
  EXPECT_TRUE(tracking_in_command);
}

TEST_F(MenuTrackingTest, DisabledTitleTakesNoClickButOpensFromAnotherMenu) {
  bar_->FindTitle(kHelp)->Enable(false);
  Drive([&](XInput& input) {
    size_t from = log_.Size();
    input.MoveTo(centres_[kHelp].x, centres_[kHelp].y);
    input.Click();
    Pause(150);
    EXPECT_EQ(Events(from), "") << "a disabled title takes no click";
    Open(input, kEdit);
    from = log_.Size();
    input.MoveTo(centres_[kHelp].x, centres_[kHelp].y);
    EXPECT_TRUE(log_.WaitFor("open:248", from)) << log_.Since(0);
    input.Key(XK_Escape);
    ExpectEnd(from);
  });
}

TEST_F(MenuTrackingTest, ClearWhileTrackingRebuildsAfterwards) {
  // Relabelling from a command, as a language change does (same ids, new labels and
  // menus). The command runs inside the tracking: the old titles stay until it has
  // ended, then the new ones stand from x 0.
  size_t titles_in_command = 0;
  on_command_ = [&](int id) {
    if (id != 1002) return;
    bar_->Clear();
    titles_in_command = bar_->GetTitles().size();
    AppendTitles(bar_, {{kFile, "Datei"}, {kEdit, "Bearbeiten"}});
  };
  // A rebuild while a menu is open closes it.
  std::atomic<bool> clear_now{false};
  probe_ = [&] {
    if (!clear_now || open_title_ < 0) return;
    clear_now = false;
    bar_->Clear();
    AppendTitles(bar_, {{500, "Fichier"}});
  };
  Drive([&](XInput& input) {
    Open(input, kFile);
    size_t from = log_.Size();
    input.Key(XK_Down);
    input.Key(XK_Down);
    input.Key(XK_Return);
    ExpectEnd(from);
    EXPECT_EQ(Events(from), "close:246 cmd:1002 end");

    // The new first title stands where File stood (wait until it lights up under the
    // pointer: it is on the screen then), and opens its own menu (items 4001, 4002).
    Park(input);
    ASSERT_TRUE(WaitForLit("")) << log_.Since(0);
    input.MoveTo(centres_[kFile].x, centres_[kFile].y);
    ASSERT_TRUE(WaitForLit("246")) << log_.Since(0);
    from = log_.Size();
    input.Click();
    EXPECT_TRUE(log_.WaitFor("open:246", from)) << log_.Since(0);
    input.Key(XK_Down);
    input.Key(XK_Return);
    EXPECT_TRUE(log_.WaitFor("cmd:4001", from)) << log_.Since(0);
    ExpectEnd(from);

    Open(input, kFile);
    from = log_.Size();
    clear_now = true;
    ExpectEnd(from);
    EXPECT_EQ(Events(from), "close:246 end");
  });
  EXPECT_EQ(titles_in_command, 3u);
  ASSERT_EQ(bar_->GetTitles().size(), 1u);
  EXPECT_FALSE(bar_->IsRebuildPending());
  EXPECT_EQ(bar_->FindTitle(500)->GetPosition(), wxPoint(0, 0));
  EXPECT_EQ(bar_->FindTitle(kFile), nullptr);
  Settle();
  EXPECT_EQ(bar_->GetChildren().size(), 1u) << "the old titles are gone in idle time";
}

}  // namespace
