// The toggle button and its group: what a click sends and selects, and how the group
// moves its selection.
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include <window/base/tm_button.h>
#include <window/base/tm_button_group.h>

#include "control_test_support.h"

namespace {

// The colours are distinct, so one pixel tells whether the normal or the selected image, the
// background or the untouched canvas was drawn.
const wxColour kNormal(200, 0, 0);
const wxColour kSelected(0, 200, 0);
const wxColour kBackground(0, 0, 200);
const wxColour kFill(255, 255, 255);

// A 10 x 10 image of one colour whose right half is transparent (mask).
wxBitmap HalfMasked(const wxColour& colour) {
  wxImage image(10, 10);
  image.SetRGB(wxRect(0, 0, 10, 10), colour.Red(), colour.Green(), colour.Blue());
  // Columns 5 to 9 carry the mask colour, so (2, y) is opaque and (7, y) transparent.
  image.SetRGB(wxRect(5, 0, 5, 10), 1, 2, 3);
  image.SetMaskColour(1, 2, 3);
  return wxBitmap(image, 24);
}

// Three buttons in a group (ids 70, 71, 72) and one in no group (73), with a handler on
// the frame that records every selecting event and answers as told.
class ToggleButtonTest : public testing::Test {
 protected:
  void SetUp() override {
    // Button i sits at x = 20 * i with id 70 + i. Only the first three are added to group_.
    for (int i = 0; i < 4; ++i) {
      buttons_.push_back(new TmButton(frame_.get(), 70 + i, HalfMasked(kNormal),
                                      HalfMasked(kSelected), wxPoint(20 * i, 0), wxSize(10, 10)));
    }
    // Add returns the group so calls can chain; the order of the calls gives the indices 0, 1 and
    // 2.
    group_.Add(buttons_[0])->Add(buttons_[1])->Add(buttons_[2]);
    frame_->Bind(EVT_TM_BUTTON_SELECTING, [this](wxCommandEvent& event) {
      sent_.push_back(event.GetId());
      EXPECT_EQ(event.GetInt(), 1);
      EXPECT_EQ(event.GetEventObject(), nullptr);
      // Setting the int to 0 vetoes the selection. Skip only lets the event travel on, and the
      // "skips" case shows it is no veto.
      if (answer_ == Answer::Veto) event.SetInt(0);
      if (answer_ == Answer::Skip) event.Skip();
    });
  }

  // The selected flags of all four buttons, in buttons_ order, to compare with a case's expected
  // flags.
  std::vector<bool> Flags() const {
    std::vector<bool> flags;
    for (TmButton* button : buttons_) flags.push_back(button->IsSelected());
    return flags;
  }

  enum class Answer { Accept, Veto, Skip };

  FramePtr frame_ = MakeFrame();
  std::vector<TmButton*> buttons_;
  TmButtonGroup group_;
  std::vector<int> sent_;
  Answer answer_ = Answer::Accept;
};

TEST_F(ToggleButtonTest, ClickOutcomes) {
  struct Case {
    const char* name;
    int selected_before;  // index in the group, -1 for none
    Answer answer;
    int clicked;  // index into buttons_
    std::vector<int> sent;
    int selected_after;
    std::vector<bool> flags;
  };
  // A press on the selected button sends nothing. A vetoed press leaves the selection at 0, and a
  // press on the ungrouped button 73 sends its id but selects nothing.
  const std::vector<Case> cases = {
      {"click on the selected button", 1, Answer::Accept, 1, {}, 1, {0, 1, 0, 0}},
      {"handler accepts", 0, Answer::Accept, 2, {72}, 2, {0, 0, 1, 0}},
      {"handler skips (still no veto)", 0, Answer::Skip, 1, {71}, 1, {0, 1, 0, 0}},
      {"handler vetoes", 0, Answer::Veto, 2, {72}, 0, {1, 0, 0, 0}},
      {"first selection of the group", -1, Answer::Accept, 0, {70}, 0, {1, 0, 0, 0}},
      {"button in no group", 0, Answer::Accept, 3, {73}, 0, {1, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case builds a local group of the first three buttons, sets their flags to match
    // selected_before, then lets SyncFromButtons adopt that selection.
    TmButtonGroup group;
    for (int i = 0; i < 3; ++i) {
      buttons_[i]->SetSelectedFlag(i == c.selected_before);
      group.Add(buttons_[i]);
    }
    group.SyncFromButtons();
    sent_.clear();
    answer_ = c.answer;
    // A left press at the opaque point (2, 2) is enough to trigger selection; no release is sent.
    SendMouse(buttons_[c.clicked], wxEVT_LEFT_DOWN, 2, 2);
    EXPECT_EQ(sent_, c.sent);
    EXPECT_EQ(group.GetSelection(), c.selected_after);
    EXPECT_EQ(Flags(), c.flags);
  }
}

TEST_F(ToggleButtonTest, AnIndexWithoutAGroupSelectsNothing) {
  // An index alone is no group: nothing to select through, nothing dereferenced.
  TmButton* loose = buttons_[3];
  loose->SetIndex(2);
  EXPECT_FALSE(loose->IsInGroup());
  SendMouse(loose, wxEVT_LEFT_DOWN, 2, 2);
  EXPECT_EQ(sent_, std::vector<int>{73});
  EXPECT_FALSE(loose->IsSelected());
  // Outside a group, SetSelected only sets the button's own flag, and group_ is not touched.
  loose->SetSelected(true);
  EXPECT_TRUE(loose->IsSelected());
  EXPECT_EQ(group_.GetSelection(), -1);
  // Pointing at another group's slot is no membership either.
  loose->SetGroup(&group_);
  EXPECT_FALSE(loose->IsInGroup());
  loose->SetSelected(false);
  EXPECT_FALSE(loose->IsSelected());
  // buttons_[2], the real holder of slot 2, stays unselected.
  EXPECT_FALSE(buttons_[2]->IsSelected());
}

TEST_F(ToggleButtonTest, GroupSelection) {
  struct Case {
    const char* name;
    std::function<void()> act;
    int selection;
    std::vector<bool> flags;
  };
  // The cases run in order on the shared group_, each starting from the state the previous one
  // left.
  const std::vector<Case> cases = {
      {"nothing selected yet", [] {}, -1, {0, 0, 0, 0}},
      {"select 1", [&] { group_.Select(1); }, 1, {0, 1, 0, 0}},
      {"select 2 unselects 1", [&] { group_.Select(2); }, 2, {0, 0, 1, 0}},
      {"select the selected one again", [&] { group_.Select(2); }, 2, {0, 0, 1, 0}},
      {"index past the end is ignored", [&] { group_.Select(3); }, 2, {0, 0, 1, 0}},
      {"negative index is ignored", [&] { group_.Select(-1); }, 2, {0, 0, 1, 0}},
      {"SetSelected(true) selects through the group",
       [&] { buttons_[0]->SetSelected(true); },
       0,
       {1, 0, 0, 0}},
      {"SetSelected(false) never selects a grouped button",
       [&] { buttons_[1]->SetSelected(false); },
       0,
       {1, 0, 0, 0}},
      {"SetSelected(false) on the selection keeps it",
       [&] { buttons_[0]->SetSelected(false); },
       0,
       {1, 0, 0, 0}},
      {"a flag set by hand is not the group's choice",
       [&] { buttons_[2]->SetSelectedFlag(true); },
       0,
       {1, 0, 1, 0}},
      {"SetSelected(false) clears such a flag",
       [&] { buttons_[2]->SetSelected(false); },
       0,
       {1, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.act();
    EXPECT_EQ(group_.GetSelection(), c.selection);
    EXPECT_EQ(group_.GetSelectedButton(), c.selection < 0 ? nullptr : buttons_[c.selection]);
    EXPECT_EQ(Flags(), c.flags);
  }
  // Selecting by code sends no selecting event at all.
  EXPECT_TRUE(sent_.empty()) << "selecting by code sends nothing";
}

TEST_F(ToggleButtonTest, GroupLookUpsAndSync) {
  EXPECT_EQ(group_.GetCount(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(buttons_[i]->GetIndex(), i);
    EXPECT_EQ(group_.GetAt(i), buttons_[i]);
    EXPECT_TRUE(buttons_[i]->IsInGroup());
  }
  EXPECT_EQ(group_.GetFirst(), buttons_[0]);
  EXPECT_EQ(group_.GetLast(), buttons_[2]);
  EXPECT_EQ(group_.GetAt(3), nullptr);
  EXPECT_EQ(group_.GetAt(-1), nullptr);
  EXPECT_EQ(group_.GetSelectedButton(), nullptr);
  // A button in no group reports index -1.
  EXPECT_EQ(buttons_[3]->GetIndex(), -1);

  TmButtonGroup empty;
  EXPECT_EQ(empty.GetFirst(), nullptr);
  EXPECT_EQ(empty.GetLast(), nullptr);

  buttons_[1]->SetSelectedFlag(true);
  buttons_[2]->SetSelectedFlag(true);
  // With flags on buttons 1 and 2, the group settles on index 1.
  group_.SyncFromButtons();
  EXPECT_EQ(group_.GetSelection(), 1);
  for (TmButton* button : buttons_) button->SetSelectedFlag(false);
  group_.SyncFromButtons();
  EXPECT_EQ(group_.GetSelection(), 1) << "no flag set: the selection stays";
}

TEST_F(ToggleButtonTest, PaintsItsImageOverTheBackgroundWhenItHasOne) {
  TmButton* button = buttons_[0];
  auto shown = [&] {
    return PaintInto(wxSize(10, 10), kFill, [&](wxDC& dc) { button->Render(dc); });
  };
  // With no background, the masked half is not painted and keeps the canvas fill.
  wxBitmap face = shown();
  EXPECT_EQ(PixelAt(face, 2, 5), kNormal);
  EXPECT_EQ(PixelAt(face, 7, 5), kFill) << "no background: the transparent half is left alone";
  // Selecting through the group switches the face to the selected image.
  group_.Select(0);
  EXPECT_EQ(PixelAt(shown(), 2, 5), kSelected);
  EXPECT_EQ(button->GetCurrentBitmap().GetSize(), wxSize(10, 10));
  // With a solid background set, the masked half shows kBackground, while the opaque half still
  // shows the selected image.
  button->SetBackground(SolidBitmap(10, 10, kBackground));
  face = shown();
  EXPECT_EQ(PixelAt(face, 2, 5), kSelected);
  EXPECT_EQ(PixelAt(face, 7, 5), kBackground);
}

}  // namespace
