/*
 * Tests the skinned radio buttons and their group, the check box, and the background clipping they
 * share. Controls are rendered into bitmaps and read back pixel by pixel. Position bitmaps colour
 * each pixel by its own position, so a colour read back tells which piece of the background
 * showed. Radio clicks are recorded by EVT_PN_RADIO_CLICKED handlers on the frame, and whether
 * such a handler processes the event decides whether the choice is accepted. Check box handlers
 * check that each event arrives after the value has changed.
 */
#include <vector>

#include <gtest/gtest.h>
#include <wx/control.h>
#include <wx/renderer.h>

#include <window/base/pn_check_box.h>
#include <window/base/pn_radio_button.h>
#include <window/base/pn_radio_group.h>
#include <window/base/skin_piece.h>

#include "control_test_support.h"

namespace {

// The radio pictures' colours and the fill behind painted controls; they differ from one another,
// so a single pixel tells which one showed.
const wxColour kUnchecked(0, 120, 0);
const wxColour kChecked(0, 0, 160);
const wxColour kFill(255, 255, 255);

// The leftmost column holding a nearly black pixel (black text), or -1.
int FirstInkColumn(const wxBitmap& bitmap) {
  const wxImage image = bitmap.ConvertToImage();
  // Scans column by column, so the first hit is the leftmost column; a sum below 30 also accepts
  // antialiased near-black pixels.
  for (int x = 0; x < image.GetWidth(); ++x) {
    for (int y = 0; y < image.GetHeight(); ++y) {
      if (image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 30) return x;
    }
  }
  return -1;
}

// The darkest pixel at or right of column x0.
wxColour DarkestFrom(const wxBitmap& bitmap, int x0) {
  const wxImage image = bitmap.ConvertToImage();
  // Starts at white, so an area with nothing darker returns white; the strict comparison keeps the
  // first of equally dark pixels.
  wxColour darkest(255, 255, 255);
  for (int x = x0; x < image.GetWidth(); ++x) {
    for (int y = 0; y < image.GetHeight(); ++y) {
      const wxColour c(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
      if (c.Red() + c.Green() + c.Blue() < darkest.Red() + darkest.Green() + darkest.Blue()) {
        darkest = c;
      }
    }
  }
  return darkest;
}

bool SameImage(const wxBitmap& a, const wxBitmap& b, const wxRect& area) {
  // Only red, green and blue are compared, so alpha differences do not count.
  const wxImage ia = a.ConvertToImage(), ib = b.ConvertToImage();
  for (int y = area.y; y < area.GetBottom(); ++y) {
    for (int x = area.x; x < area.GetRight(); ++x) {
      if (ia.GetRed(x, y) != ib.GetRed(x, y) || ia.GetGreen(x, y) != ib.GetGreen(x, y) ||
          ia.GetBlue(x, y) != ib.GetBlue(x, y)) {
        return false;
      }
    }
  }
  return true;
}

// One recorded click: the id and index the event carried, and whether the clicked button was
// already checked when the handler ran.
struct RadioEvent {
  int id;
  int index;
  bool clicked_was_checked;
};

class RadioTest : public testing::Test {
 protected:
  PnRadioButton* MakeRadio(int id, const wxPoint& pos) {
    auto* radio = new PnRadioButton(frame_.get(), id, SolidBitmap(13, 13, kUnchecked),
                                    SolidBitmap(13, 13, kChecked), PositionBitmap(300, 200), pos);
    radio->SetFont(wxFontInfo(9).Family(wxFONTFAMILY_SWISS));
    radio->SetForegroundColour(*wxBLACK);
    radio->SetLabel("Customize", 0);
    return radio;
  }

  // Two buttons, the first chosen and adopted by the group.
  void MakeGroup() {
    first_ = MakeRadio(7, wxPoint(10, 10));
    second_ = MakeRadio(6, wxPoint(10, 40));
    first_->SetChecked(true);
    second_->SetChecked(false);
    // Add returns the group, so calls chain; SyncSelection then adopts the checked first button as
    // the selection.
    group_.Add(first_)->Add(second_);
    group_.SyncSelection();
  }

  // Every EVT_PN_RADIO_CLICKED reaching the frame; accept decides whether it is processed.
  void Listen(bool accept) {
    // The clicked button is looked up to record its checked state during the event; a listener
    // that does not accept calls Skip, which leaves the event unprocessed and makes the button
    // refuse the choice.
    frame_->Bind(EVT_PN_RADIO_CLICKED, [this, accept](wxCommandEvent& event) {
      auto* radio =
          static_cast<PnRadioButton*>(wxWindow::FindWindowById(event.GetId(), frame_.get()));
      events_.push_back({event.GetId(), event.GetInt(), radio->IsChecked()});
      if (!accept) event.Skip();
    });
  }

  // A left press alone selects a radio; no release is sent.
  void Click(PnRadioButton* radio) { SendMouse(radio, wxEVT_LEFT_DOWN, 3, 3); }

  FramePtr frame_ = MakeFrame();
  PnRadioGroup group_;
  PnRadioButton* first_ = nullptr;
  PnRadioButton* second_ = nullptr;
  std::vector<RadioEvent> events_;
};

TEST_F(RadioTest, ParentAcceptsTheChoiceWhileTheOldOneStillStands) {
  MakeGroup();
  Listen(true);
  bool first_checked_inside = false;
  // Bound after Listen, so wxWidgets runs this handler first, and its Skip passes the event on to
  // the recorder.
  frame_->Bind(EVT_PN_RADIO_CLICKED, [&](wxCommandEvent& event) {
    // Read during the event: the old selection still stands while the parent decides.
    first_checked_inside = first_->IsChecked();
    event.Skip();  // let the recording handler process it
  });
  Click(second_);
  ASSERT_EQ(events_.size(), 1u);
  EXPECT_EQ(events_[0].id, 6);
  EXPECT_EQ(events_[0].index, 1);
  EXPECT_FALSE(events_[0].clicked_was_checked);
  EXPECT_TRUE(first_checked_inside);
  EXPECT_TRUE(second_->IsChecked());
  EXPECT_FALSE(first_->IsChecked());
  EXPECT_EQ(group_.GetSelectedButton(), second_);

  Click(second_);  // the selected button ignores clicks
  EXPECT_EQ(events_.size(), 1u);
}

// Runs with no handler and with a handler that skips; in both rounds the event goes unprocessed,
// so the first button keeps the selection.
TEST_F(RadioTest, ChoiceNotProcessedIsRefused) {
  for (bool bound : {false, true}) {
    SCOPED_TRACE(bound ? "handler skips" : "no handler");
    events_.clear();
    group_ = PnRadioGroup();
    MakeGroup();
    if (bound) Listen(false);
    Click(second_);
    EXPECT_EQ(events_.size(), bound ? 1u : 0u);
    EXPECT_TRUE(first_->IsChecked());
    EXPECT_FALSE(second_->IsChecked());
  }
}

// A button outside any group reports index -1 and stays unchecked, even though the handler accepts
// the click.
TEST_F(RadioTest, ButtonInNoGroupSendsIndexMinusOneAndStaysUnchecked) {
  PnRadioButton* lone = MakeRadio(9, wxPoint(0, 0));
  Listen(true);
  Click(lone);
  ASSERT_EQ(events_.size(), 1u);
  EXPECT_EQ(events_[0].index, -1);
  EXPECT_FALSE(lone->IsChecked());
}

// Neither button starts checked, so SyncSelection adopts none; each Select then checks one button
// and unchecks the previous one.
TEST_F(RadioTest, SelectAfterAnUncheckedSyncLeavesOnlyTheLastChoice) {
  first_ = MakeRadio(7, wxPoint(10, 10));
  second_ = MakeRadio(6, wxPoint(10, 40));
  group_.Add(first_)->Add(second_);
  group_.SyncSelection();
  group_.Select(0);
  group_.Select(1);
  EXPECT_FALSE(first_->IsChecked());
  EXPECT_TRUE(second_->IsChecked());
  group_.Select(1);  // reselecting keeps it checked
  EXPECT_TRUE(second_->IsChecked());
}

// SetChecked on a grouped button moves the group's selection silently, without sending an event to
// the frame.
TEST_F(RadioTest, SetCheckedOnAGroupedButtonSelectsItWithoutAnEvent) {
  MakeGroup();
  Listen(true);
  second_->SetChecked(true);
  EXPECT_TRUE(second_->IsChecked());
  EXPECT_FALSE(first_->IsChecked());
  second_->SetChecked(false);  // a grouped button is selected whatever the value
  EXPECT_TRUE(second_->IsChecked());
  EXPECT_TRUE(events_.empty());
}

// With both buttons checked, SyncSelection adopts the first. The second stays checked and ignores
// clicks until Select moves the selection to it and back; after that it takes clicks again.
TEST_F(RadioTest, TwoCheckedBeforeSyncTheGroupAdoptsTheFirst) {
  first_ = MakeRadio(7, wxPoint(10, 10));
  second_ = MakeRadio(6, wxPoint(10, 40));
  first_->SetChecked(true);
  second_->SetChecked(true);
  group_.Add(first_)->Add(second_);
  group_.SyncSelection();
  EXPECT_EQ(group_.GetSelectedButton(), first_);
  EXPECT_TRUE(second_->IsChecked());
  Listen(true);
  Click(second_);
  EXPECT_TRUE(events_.empty()) << "a checked button ignores clicks";
  group_.Select(1);
  group_.Select(0);
  EXPECT_FALSE(second_->IsChecked());
  Click(second_);
  EXPECT_EQ(events_.size(), 1u);
}

TEST_F(RadioTest, LabelBesideTheImageSizesAndPaints) {
  MakeGroup();
  const wxSize text = second_->GetTextExtent("Customize");
  // As tall as the taller of the text and the 13-pixel image, and as wide as the image, a 6-pixel
  // gap and the text.
  const int height = std::max(text.y, 13);
  EXPECT_EQ(second_->GetSize(), wxSize(13 + 6 + text.x, height));
  // The image is centred vertically; for example, text 15 pixels high gives image_y 1.
  const int image_y = (height - 13) / 2;

  auto shown = [&](PnRadioButton* radio) {
    return PaintInto(radio->GetSize(), kFill, [&](wxDC& dc) { radio->Render(dc); });
  };
  // (6, image_y + 6) is the image's centre pixel, so it shows the unchecked or checked picture.
  EXPECT_EQ(PixelAt(shown(second_), 6, image_y + 6), kUnchecked);
  EXPECT_EQ(PixelAt(shown(first_), 6, image_y + 6), kChecked);
  // The background piece under the button shows around the image: the button sits at
  // (10, 40) on a background whose pixel (x, y) is (x, y, 0).
  if (image_y > 0) {
    // Only when there is room above the image: pixel (6, 0) of the button at (10, 40) shows
    // background (16, 40).
    EXPECT_EQ(PixelAt(shown(second_), 6, 0), wxColour(16, 40, 0));
  }
  // Column 15 falls in the gap between the 13-pixel image and the label, so the bottom pixel there
  // is background (10 + 15, 40 + height - 1).
  EXPECT_EQ(PixelAt(shown(second_), 15, height - 1), wxColour(25, 40 + height - 1, 0));
  // The label starts after the spacing.
  const int ink = FirstInkColumn(shown(second_));
  // The ink starts at 19 (13 + 6), with a few pixels of leeway for the glyph's side bearing.
  EXPECT_GE(ink, 19);
  EXPECT_LT(ink, 23);
  // The toolkit's SetLabel keeps the layout.
  static_cast<wxControl*>(second_)->SetLabel("Save target file(s) in source folder");
  // Called through the base type, the label change still resizes the control to the longer text.
  EXPECT_GT(second_->GetSize().x, 13 + 6 + text.x);
}

class CheckBoxTest : public testing::Test {
 protected:
  void SetUp() override {
    // The control sits at (20, 30), so a background pixel shown at (x, y) in the control reads (20
    // + x, 30 + y, 0).
    box_ = new PnCheckBox(frame_.get(), 8, wxPoint(20, 30));
    box_->SetValue(false);
    box_->SetBackground(PositionBitmap(300, 200), 0);
    box_->SetFont(wxFontInfo(12).Family(wxFONTFAMILY_SWISS).Bold());
    box_->SetLabel("Merge into one file");
    frame_->Bind(EVT_PN_CHECK_BOX_CLICKED, [this](wxCommandEvent& event) {
      EXPECT_EQ(event.GetId(), 8);
      EXPECT_EQ(box_->GetValue(), event.GetInt() == 1) << "sent after the change";
      values_.push_back(event.GetInt());
    });
  }

  wxBitmap Shown() {
    return PaintInto(box_->GetSize(), kFill, [&](wxDC& dc) { box_->Render(dc); });
  }

  FramePtr frame_ = MakeFrame();
  PnCheckBox* box_ = nullptr;
  std::vector<int> values_;
};

TEST_F(CheckBoxTest, ClicksToggleAndSendTheNewValue) {
  struct Case {
    const char* name;
    std::vector<std::pair<wxEventType, bool>> mouse;  // event, inside the control
    bool value;
    std::vector<int> sent;
  };
  // A toggle needs both the press and the release inside the control. A lone release, or a release
  // following one outside, does nothing. In the double click case the DCLICK acts as a second
  // press, and each release inside sends the new value: 1, then 0.
  const std::vector<Case> cases = {
      {"click", {{wxEVT_LEFT_DOWN, true}, {wxEVT_LEFT_UP, true}}, true, {1}},
      {"released outside", {{wxEVT_LEFT_DOWN, true}, {wxEVT_LEFT_UP, false}}, false, {}},
      {"released outside, then a stray release",
       {{wxEVT_LEFT_DOWN, true}, {wxEVT_LEFT_UP, false}, {wxEVT_LEFT_UP, true}},
       false,
       {}},
      {"release without press", {{wxEVT_LEFT_UP, true}}, false, {}},
      {"double click",
       {{wxEVT_LEFT_DOWN, true},
        {wxEVT_LEFT_UP, true},
        {wxEVT_LEFT_DCLICK, true},
        {wxEVT_LEFT_UP, true}},
       false,
       {1, 0}},
  };
  const wxSize size = box_->GetSize();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts unchecked, with no recorded values.
    box_->SetValue(false);
    values_.clear();
    for (const auto& [type, inside] : c.mouse) {
      // Outside means (width + 3, -4), to the right of and above the control.
      SendMouse(box_, type, inside ? 2 : size.x + 3, inside ? 2 : -4);
    }
    EXPECT_EQ(box_->GetValue(), c.value);
    EXPECT_EQ(values_, c.sent);
  }
}

TEST_F(CheckBoxTest, SizeAndLayoutFollowTheNativeBoxAndTheLabel) {
  const wxSize check = wxRendererNative::Get().GetCheckBoxSize(box_);
  const wxSize text = box_->GetTextExtent("Merge into one file");
  const int height = std::max(text.y, check.y);
  // Sized to the native check-box size, then a 6-pixel gap, then the label.
  EXPECT_EQ(box_->GetSize(), wxSize(check.x + 6 + text.x, height));
  EXPECT_EQ(box_->GetLabel(), "Merge into one file");
  const int ink = FirstInkColumn(Shown());
  EXPECT_GE(ink, check.x + 6);
  EXPECT_LT(ink, check.x + 10);
}

TEST_F(CheckBoxTest, ValueAndEnabledStateShowInTheBoxAndTheLabel) {
  box_->SetBackground(SolidBitmap(300, 200, kFill), 0);  // light, so the label is the ink
  const wxSize check = wxRendererNative::Get().GetCheckBoxSize(box_);
  const wxRect box_area(0, 0, check.x, box_->GetSize().y);
  const wxBitmap unchecked = Shown();
  SendMouse(box_, wxEVT_LEFT_DOWN, 2, 2);
  SendMouse(box_, wxEVT_LEFT_UP, 2, 2);
  const wxBitmap clicked = Shown();
  // Only the box area is compared, since the label is the same in both renderings.
  EXPECT_FALSE(SameImage(unchecked, clicked, box_area));

  box_->SetValue(false);
  values_.clear();
  box_->SetValue(true);
  EXPECT_TRUE(values_.empty()) << "SetValue sends nothing";
  EXPECT_TRUE(SameImage(clicked, Shown(), box_area));
  // Right of the box, only the label's pixels are dark, so the darkest one is the text colour:
  // black while enabled.
  EXPECT_EQ(DarkestFrom(Shown(), check.x), *wxBLACK);

  box_->Enable(false);
  const wxBitmap disabled = Shown();
  EXPECT_FALSE(SameImage(clicked, disabled, box_area));
  EXPECT_EQ(DarkestFrom(disabled, check.x), wxColour(128, 128, 128)) << "grey label";
  box_->SetValue(false);
  EXPECT_FALSE(SameImage(disabled, Shown(), box_area)) << "unchecked, still disabled";
  EXPECT_EQ(DarkestFrom(Shown(), check.x), wxColour(128, 128, 128));
  // Checked again, so the rendering after re-enabling can be compared with clicked.
  box_->SetValue(true);

  box_->Enable(true);
  // Once re-enabled and checked, the whole control matches the earlier clicked rendering, label
  // included.
  EXPECT_TRUE(SameImage(clicked, Shown(), wxRect(box_->GetSize())));
}

TEST_F(CheckBoxTest, BackgroundPieceFollowsTheControl) {
  box_->SetLabel("x");
  // The last pixel of the top row shows the background under it: (20 + width - 1, 30, 0) at the
  // first position, then the same offset from the new position after the move.
  EXPECT_EQ(PixelAt(Shown(), box_->GetSize().x - 1, 0),
            wxColour(20 + box_->GetSize().x - 1, 30, 0));
  box_->Move(60, 70);
  EXPECT_EQ(PixelAt(Shown(), box_->GetSize().x - 1, 0),
            wxColour(60 + box_->GetSize().x - 1, 70, 0));
  // With 1 as the second argument, the next paint shows only the fill, even after a move.
  box_->SetBackground(PositionBitmap(300, 200), 1);
  box_->Move(61, 70);
  EXPECT_EQ(PixelAt(Shown(), box_->GetSize().x - 1, 0), kFill) << "no background";
}

TEST_F(CheckBoxTest, BackgroundThatIsNotValidGivesNoPiece) {
  // A control that never received a background paints only the fill; an invalid bitmap keeps it
  // that way, and a valid one given later is used at the next paint.
  auto* fresh = new PnCheckBox(frame_.get(), wxID_ANY, wxPoint(20, 30));
  fresh->SetLabel("x");
  const wxSize size = fresh->GetSize();
  auto shown = [&] { return PaintInto(size, kFill, [&](wxDC& dc) { fresh->Render(dc); }); };
  EXPECT_EQ(PixelAt(shown(), size.x - 1, 0), kFill) << "painted before SetBackground";
  fresh->SetBackground(wxBitmap(), 0);
  fresh->Move(25, 30);
  EXPECT_EQ(PixelAt(shown(), size.x - 1, 0), kFill);
  fresh->SetBackground(PositionBitmap(300, 200), 0);
  EXPECT_EQ(PixelAt(shown(), size.x - 1, 0), wxColour(25 + size.x - 1, 30, 0))
      << "a valid background given later is cut at the next paint";
}

TEST(SkinPieceTest, PieceIsClippedOnEverySide) {
  const wxBitmap background = PositionBitmap(100, 50);
  struct Case {
    const char* name;
    wxRect control;
    wxRect piece;
    wxPoint offset;
  };
  const std::vector<Case> cases = {
      {"inside", {10, 10, 20, 10}, {10, 10, 20, 10}, {0, 0}},
      {"past the right edge", {90, 10, 20, 10}, {90, 10, 10, 10}, {0, 0}},
      {"past the bottom edge", {10, 45, 20, 10}, {10, 45, 20, 5}, {0, 0}},
      {"past the left edge", {-5, 10, 20, 10}, {0, 10, 15, 10}, {5, 0}},
      {"past the top edge", {10, -4, 20, 10}, {10, 0, 20, 6}, {0, 4}},
      {"larger on all sides", {-2, -3, 200, 100}, {0, 0, 100, 50}, {2, 3}},
      {"wholly outside", {120, 10, 20, 10}, {}, {0, 0}},
      {"wholly above", {10, -30, 20, 10}, {}, {0, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clip returns the part of the control's rectangle that lies inside the background, and Offset
    // gives where that part starts within the control. For example, a control at (-5, 10) that is
    // 20 wide gives piece (0, 10, 15, 10) at offset (5, 0).
    const wxRect piece = SkinPiece::Clip(c.control, background);
    EXPECT_EQ(piece, c.piece);
    EXPECT_EQ(SkinPiece::Offset(c.control), c.offset);
    const wxBitmap cut = SkinPiece::Cut(background, piece);
    // An empty piece yields an invalid bitmap; otherwise the cut's top-left pixel carries its own
    // background position.
    EXPECT_EQ(cut.IsOk(), !c.piece.IsEmpty());
    if (cut.IsOk()) {
      EXPECT_EQ(cut.GetSize(), c.piece.GetSize());
      EXPECT_EQ(PixelAt(cut, 0, 0), wxColour(c.piece.x, c.piece.y, 0));
    }
  }
  // An invalid background clips every control to nothing.
  EXPECT_TRUE(SkinPiece::Clip(wxRect(0, 0, 5, 5), wxBitmap()).IsEmpty());
}

TEST_F(CheckBoxTest, ControlReachingPastTheBackgroundShowsOnlyTheOverlap) {
  box_->SetLabel("xx");
  const wxSize size = box_->GetSize();
  box_->Move(-5, 10);
  wxBitmap shown = Shown();
  // At (-5, 10) the last column, size.x - 1, lies over background x size.x - 6; at (500, 10) the
  // control misses the 300-wide background entirely, so only the fill shows.
  EXPECT_EQ(PixelAt(shown, size.x - 1, 0), wxColour(size.x - 6, 10, 0)) << "aligned";
  box_->Move(500, 10);
  shown = Shown();
  EXPECT_EQ(PixelAt(shown, size.x - 1, 0), kFill) << "nothing to cut";
}

}  // namespace
