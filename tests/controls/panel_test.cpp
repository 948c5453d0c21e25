/*
 * Tests GvuSubject's observer notification and TmPieceWindow's background handling. Recorder and
 * Letters observers write into shared logs, so each test compares the exact order of Update calls
 * with an expected list or string. Send sets the subject's code before Notify, so observers read
 * the code back through GetCode. The subject tests cover attach order, duplicate entries,
 * detaching or attaching inside a walk, and nested notification. The window tests paint
 * DrawBackground into a filled bitmap to check pixels, and count bitmap deletions to show which
 * backgrounds the panel deletes.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>

#include <window/base/gvu_observer.h>
#include <window/base/gvu_subject.h>
#include <window/base/tm_piece_window.h>

#include "control_test_support.h"

namespace {

// Records "name:code" for every Update, then runs an optional reaction.
class Recorder : public GvuObserver {
 public:
  // The log is borrowed and must outlive the recorder; several recorders share one vector, so it
  // shows how their calls interleave.
  Recorder(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}
  void Update(GvuSubject* subject, void*) override {
    log_->push_back(name_ + ":" + std::to_string(subject->GetCode()));
    // The reaction runs after this observer's line is logged, so anything it attaches, detaches or
    // notifies appears after that line.
    if (react) react(subject);
  }
  std::function<void(GvuSubject*)> react;

 private:
  std::string name_;
  std::vector<std::string>* log_;
};

// The code must be set before Notify because observers read it through GetCode; Recorder ignores
// the argument, so null is passed.
void Send(GvuSubject* subject, int code) {
  subject->SetCode(code);
  subject->Notify(nullptr);
}

TEST(GvuSubjectTest, CallsObserversInAttachOrderEveryTime) {
  std::vector<std::string> log;
  Recorder a("A", &log), b("B", &log), c("C", &log);
  GvuSubject subject;
  subject.Attach(&a);
  subject.Attach(&b);
  subject.Attach(&c);
  Send(&subject, 4);
  Send(&subject, 5);
  // Every Notify walks the whole list in attach order, so codes 4 and 5 give six lines, grouped by
  // code.
  EXPECT_EQ(log, (std::vector<std::string>{"A:4", "B:4", "C:4", "A:5", "B:5", "C:5"}));
}

TEST(GvuSubjectTest, DuplicateAttachCallsTwiceAndDetachRemovesEveryEntry) {
  std::vector<std::string> log;
  Recorder a("A", &log), b("B", &log);
  GvuSubject subject;
  subject.Attach(&a);
  subject.Attach(&b);
  // Attaching A again adds a second entry rather than being ignored, so A is called twice; one
  // Detach then removes both entries.
  subject.Attach(&a);
  Send(&subject, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"A:1", "B:1", "A:1"}));
  log.clear();
  subject.Detach(&a);
  Send(&subject, 2);
  EXPECT_EQ(log, (std::vector<std::string>{"B:2"}));
}

TEST(GvuSubjectTest, NotifyWithoutObserversDoesNothing) {
  GvuSubject subject;
  subject.SetCode(7);
  subject.Notify(nullptr);
  EXPECT_EQ(subject.GetCode(), 7);
}

TEST(GvuSubjectTest, ObserverAttachedDuringNotifyIsCalledInTheSameWalk) {
  std::vector<std::string> log;
  Recorder a("A", &log), late("late", &log);
  GvuSubject subject;
  a.react = [&](GvuSubject* s) {
    // The size check means A attaches late only while handling its own first line, so late is
    // attached once; the expectation shows the running walk reaches an entry appended during it.
    if (log.size() == 1) s->Attach(&late);
  };
  subject.Attach(&a);
  Send(&subject, 3);
  EXPECT_EQ(log, (std::vector<std::string>{"A:3", "late:3"}));
}

TEST(GvuSubjectTest, NestedNotificationLeavesTheOuterCodeAndRunsToCompletionFirst) {
  std::vector<std::string> log;
  Recorder a("A", &log), b("B", &log), inner("inner", &log);
  GvuSubject outer, other;
  other.Attach(&inner);
  // The inner Send changes only other's code, so B still reads 6 after the nested walk has
  // finished.
  a.react = [&](GvuSubject*) { Send(&other, 9); };
  outer.Attach(&a);
  outer.Attach(&b);
  Send(&outer, 6);
  EXPECT_EQ(log, (std::vector<std::string>{"A:6", "inner:9", "B:6"}));
  EXPECT_EQ(outer.GetCode(), 6);
}

TEST(GvuSubjectTest, ArgumentIsPassedThroughUntouched) {
  struct Catcher : GvuObserver {
    // Only the address is kept; the test compares it with &record, so the subject hands over the
    // pointer it was given.
    void Update(GvuSubject*, void* argument) override { seen = argument; }
    void* seen = nullptr;
  } catcher;
  GvuSubject subject;
  subject.Attach(&catcher);
  int record = 0;
  subject.Notify(&record);
  EXPECT_EQ(catcher.seen, &record);
}

// Observers A, B and C writing their letter into one log; the one named as actor runs
// the case's action on its first Update.
class Letters {
 public:
  // Each Letter appends its letter to the owner's shared log; only the actor runs the action, and
  // only once in the Letters' lifetime, because acted_ lives on the owner.
  class Letter : public GvuObserver {
   public:
    void Update(GvuSubject* subject, void*) override {
      owner_->log_ += name_;
      if (name_ == owner_->actor_ && !owner_->acted_) {
        owner_->acted_ = true;
        // The action gets the subject mid-walk, so it can detach, attach or notify while the walk
        // is still running.
        owner_->action_(*subject, *owner_);
      }
    }
    Letters* owner_ = nullptr;
    char name_ = 0;
  };
  using Action = std::function<void(GvuSubject&, Letters&)>;

  // The three letters are named 'A', 'B' and 'C' at indices 0 to 2.
  Letters(char actor, Action action) : actor_(actor), action_(std::move(action)) {
    for (int i = 0; i < 3; ++i) {
      letters_[i].owner_ = this;
      letters_[i].name_ = static_cast<char>('A' + i);
    }
  }
  // The name must be 'A' to 'C'; any other character indexes outside letters_.
  GvuObserver* operator[](char name) { return &letters_[name - 'A']; }
  // The letters one Notify called, in order.
  std::string Walk(GvuSubject& subject) {
    // The log is cleared per walk, but a nested Notify from the action appends to the same string,
    // so its letters appear inside the outer walk's letters.
    log_.clear();
    subject.Notify(nullptr);
    return log_;
  }

 private:
  Letter letters_[3];
  std::string log_;
  char actor_;
  Action action_;
  bool acted_ = false;
};

// Observers detached from inside an Update (themselves or others) are not called after
// their removal, and the walk goes on with the entries that remain.
TEST(GvuSubjectTest, ObserversDetachedDuringNotifyAreSkippedAndTheWalkGoesOn) {
  struct Case {
    const char* what;
    std::string attached;  // in attach order
    char actor;
    Letters::Action action;
    std::string first, second;  // the letters the first and the second Notify call
  };
  const auto detach = [](char name) {
    return [name](GvuSubject& subject, Letters& letters) { subject.Detach(letters[name]); };
  };
  // Example: in "itself, attached twice" the list is A, B, A; the first A detaches every A entry,
  // so the first walk gives "AB" and the second "B". In "another, attached again at once",
  // re-attaching moves B to the end, giving "ACB".
  const Case cases[] = {
      {"itself", "ABC", 'B', detach('B'), "ABC", "AC"},
      {"itself, the last one", "ABC", 'C', detach('C'), "ABC", "AB"},
      {"a later one", "ABC", 'A', detach('C'), "AB", "AB"},
      {"an earlier one", "ABC", 'C', detach('A'), "ABC", "BC"},
      {"itself, attached twice", "ABA", 'A', detach('A'), "AB", "B"},
      {"another, attached again at once", "ABC", 'A',
       [](GvuSubject& subject, Letters& letters) {
         subject.Detach(letters['B']);
         subject.Attach(letters['B']);
       },
       "ACB", "ACB"},
      {"itself, then notifying again", "ABC", 'B',
       [](GvuSubject& subject, Letters& letters) {
         subject.Detach(letters['B']);
         // Trace: the outer walk logs A, then B, which detaches itself and starts an inner walk
         // logging A and C; the outer walk then resumes with C, giving "ABACC".
         subject.Notify(nullptr);
       },
       "ABACC", "AC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh Letters and subject per case keeps acted_ and the observer list from carrying over
    // between cases.
    Letters letters(c.actor, c.action);
    GvuSubject subject;
    for (const char name : c.attached) subject.Attach(letters[name]);
    EXPECT_EQ(letters.Walk(subject), c.first);
    EXPECT_EQ(letters.Walk(subject), c.second);
  }
}

class TmPieceWindowTest : public testing::Test {
 protected:
  FramePtr frame_ = MakeFrame();
};

TEST_F(TmPieceWindowTest, DrawsItsBackgroundAtTheTopLeftHonouringTheMask) {
  // The five left columns get the mask colour and become transparent; the bitmap is 20x10 inside a
  // 30x15 panel, so points past x 20 or y 10 show the green fill.
  wxBitmap* face = new wxBitmap(SolidBitmap(20, 10, *wxRED));
  wxImage masked = face->ConvertToImage();
  masked.SetRGB(wxRect(0, 0, 5, 10), 255, 0, 255);
  masked.SetMaskColour(255, 0, 255);
  *face = wxBitmap(masked, 24);
  // The panel keeps the same pointer it was given, as GetBackground shows, and uses paint-event
  // background style.
  auto* panel = new TmPieceWindow(frame_.get(), face, wxID_ANY, wxPoint(0, 0), wxSize(30, 15));
  EXPECT_EQ(panel->GetBackground(), face);
  EXPECT_EQ(panel->GetBackgroundStyle(), wxBG_STYLE_PAINT);

  const wxBitmap shown =
      PaintInto(wxSize(30, 15), *wxGREEN, [&](wxDC& dc) { panel->DrawBackground(dc); });
  EXPECT_EQ(PixelAt(shown, 2, 2), *wxGREEN);  // masked
  EXPECT_EQ(PixelAt(shown, 10, 5), *wxRED);
  EXPECT_EQ(PixelAt(shown, 25, 5), *wxGREEN);  // beyond the bitmap
  EXPECT_EQ(PixelAt(shown, 10, 12), *wxGREEN);
}

TEST_F(TmPieceWindowTest, PanelWithoutBackgroundPaintsWithoutFailing) {
  // A null background is accepted; DrawBackground then leaves the fill untouched, as the blue
  // pixel below shows.
  auto* panel = new TmPieceWindow(frame_.get(), nullptr, wxID_ANY, wxPoint(0, 0), wxSize(30, 15));
  panel->Refresh();
  panel->Update();  // the window's own repaint, beside the observer Update
  const wxBitmap shown =
      PaintInto(wxSize(30, 15), *wxBLUE, [&](wxDC& dc) { panel->DrawBackground(dc); });
  EXPECT_EQ(PixelAt(shown, 5, 5), *wxBLUE);
}

TEST_F(TmPieceWindowTest, FailedCreateLeavesTheBitmapToTheCaller) {
  int deleted = 0;
  auto bitmap = std::make_unique<CountedBitmap>(SolidBitmap(4, 4, *wxRED), &deleted);
  // Default-constructed here so that the two-step Create can be called with an invalid parent.
  auto* panel = new TmPieceWindow;
  // Creating a child without a parent is refused, with a toolkit assertion.
  const wxAssertHandler_t previous = wxSetAssertHandler(nullptr);
  // The assert handler is nulled so the refused Create returns instead of stopping the test, then
  // the previous handler is restored.
  const bool created = panel->Create(nullptr, bitmap.get(), wxID_ANY);
  wxSetAssertHandler(previous);
  EXPECT_FALSE(created);
  EXPECT_EQ(panel->GetBackground(), nullptr);
  delete panel;
  // Neither the failed Create nor the destructor deleted the bitmap; the unique_ptr frees it.
  EXPECT_EQ(deleted, 0);
}

TEST_F(TmPieceWindowTest, DestroyingDeletesOnlyTheBackgroundSetLast) {
  int deleted_first = 0, deleted_second = 0, deleted_third = 0;
  auto* first = new CountedBitmap(SolidBitmap(4, 4, *wxRED), &deleted_first);
  auto* second = new CountedBitmap(SolidBitmap(4, 4, *wxRED), &deleted_second);
  auto* third = new CountedBitmap(SolidBitmap(4, 4, *wxRED), &deleted_third);
  // Only the background set last is deleted with the panel; replaced ones stay with the caller,
  // hence the deletes at the end.
  auto* panel = new TmPieceWindow(frame_.get(), first, wxID_ANY);
  panel->SetBackground(second);
  panel->SetBackground(third);
  delete panel;
  EXPECT_EQ(deleted_first, 0);
  EXPECT_EQ(deleted_second, 0);
  EXPECT_EQ(deleted_third, 1);
  delete first;
  delete second;
}

// A panel that reacts to notifications; the window's Update() still repaints.
class ListeningPanel : public TmPieceWindow {
 public:
  using TmPieceWindow::Update;
  // This override hides the window's Update(); the using-declaration brings it back so the repaint
  // call below still compiles.
  void Update(GvuSubject* subject, void*) override { codes.push_back(subject->GetCode()); }
  std::vector<int> codes;
};

TEST_F(TmPieceWindowTest, PanelsObserveEachOtherAndStillRepaintThroughUpdate) {
  auto* sender = new TmPieceWindow(frame_.get(), nullptr, wxID_ANY);
  auto* listener = new ListeningPanel;
  ASSERT_TRUE(listener->Create(frame_.get(), nullptr, wxID_ANY));
  sender->Attach(listener);
  Send(sender, 12);
  // The window repaint, not the observer call, so codes still holds only the 12 from Send.
  listener->Update();
  EXPECT_EQ(listener->codes, std::vector<int>{12});
}

}  // namespace
