// The further skinned buttons and the panel: faces by state, outlines from the picture
// (a click on a transparent pixel is no click), and who deletes which picture.
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include <window/base/bitmap_slots.h>
#include <window/base/child_shape.h>
#include <window/base/rk_button.h>
#include <window/base/rk_decoration_button.h>
#include <window/base/rk_piece_window.h>

#include "control_test_support.h"

namespace {

// The face colours differ from one another, so one sampled pixel tells which state picture was
// drawn. kParent is the frame's background, and kFill is the colour the canvas starts with, so a
// pixel the control never touches still reads kFill.
const wxColour kNormal(200, 0, 0);
const wxColour kCurrent(0, 200, 0);
const wxColour kPressed(0, 0, 200);
const wxColour kFocused(200, 200, 0);
const wxColour kDisabled(90, 90, 90);
const wxColour kParent(40, 140, 40);
const wxColour kFill(255, 255, 255);

// Picks how Picture marks its right half as outside the outline: by alpha, by a mask colour, or
// not at all.
enum class Outline { Alpha, Mask, None };

// A 20 x 10 picture of one colour. Alpha: the right half fully transparent and the
// pixel (2, 2) opaque black; Mask: the right half in the mask colour; None: opaque.
wxBitmap Picture(const wxColour& colour, Outline outline = Outline::Alpha) {
  wxImage image(20, 10);
  image.SetRGB(wxRect(0, 0, 20, 10), colour.Red(), colour.Green(), colour.Blue());
  if (outline == Outline::Alpha) {
    image.SetAlpha();
    for (int y = 0; y < 10; ++y) {
      // Columns 0 to 9 are opaque and columns 10 to 19 are transparent, so the inside point (3, 5)
      // and the outside point (15, 5) land on opposite halves.
      for (int x = 0; x < 20; ++x) image.SetAlpha(x, y, x < 10 ? 255 : 0);
    }
    // A black pixel in the opaque half shows that the alpha outline ignores colour and looks only
    // at alpha.
    image.SetRGB(2, 2, 0, 0, 0);
  } else if (outline == Outline::Mask) {
    // The right half is painted in a colour no face uses, and that colour is then named the mask.
    image.SetRGB(wxRect(10, 0, 10, 10), 1, 2, 3);
    image.SetMaskColour(1, 2, 3);
  }
  // A depth of 32 keeps the alpha channel; the mask and plain pictures need only 24.
  return wxBitmap(image, outline == Outline::Alpha ? 32 : 24);
}

// Heap copies go to controls that delete the pictures they are given, as
// EachDistinctPictureIsDeletedOnce checks.
wxBitmap* NewPicture(const wxColour& colour, Outline outline = Outline::Alpha) {
  return new wxBitmap(Picture(colour, outline));
}

enum class Step {
  Enter,
  EnterOutside,
  MoveOutside,
  MoveInside,
  Leave,
  Down,
  DownOutside,
  DClick,
  Up,
  UpOutside,
  Disable,
  Enable
};

// Mouse events as the toolkit delivers them; "inside" is (3, 5), on the opaque half,
// "outside" (15, 5), on the transparent half but inside the window.
void Replay(wxWindow* window, const std::vector<Step>& steps) {
  for (Step step : steps) {
    switch (step) {
      case Step::Enter: SendMouse(window, wxEVT_ENTER_WINDOW, 3, 5); break;
      case Step::EnterOutside: SendMouse(window, wxEVT_ENTER_WINDOW, 15, 5); break;
      case Step::MoveOutside: SendMouse(window, wxEVT_MOTION, 15, 5); break;
      case Step::MoveInside: SendMouse(window, wxEVT_MOTION, 3, 5); break;
      // (30, 5) lies past the 20-pixel width, so the leave event really is outside the window.
      case Step::Leave: SendMouse(window, wxEVT_LEAVE_WINDOW, 30, 5); break;
      case Step::Down: SendMouse(window, wxEVT_LEFT_DOWN, 3, 5); break;
      case Step::DownOutside: SendMouse(window, wxEVT_LEFT_DOWN, 15, 5); break;
      case Step::DClick: SendMouse(window, wxEVT_LEFT_DCLICK, 3, 5); break;
      case Step::Up: SendMouse(window, wxEVT_LEFT_UP, 3, 5); break;
      case Step::UpOutside: SendMouse(window, wxEVT_LEFT_UP, 15, 5); break;
      // Enabling and disabling call the window directly and send no mouse event.
      case Step::Disable: window->Enable(false); break;
      case Step::Enable: window->Enable(true); break;
    }
  }
}

// One scenario: its steps, the colour expected at (3, 5) afterwards, and how many button events
// the frame should have recorded.
struct FaceCase {
  const char* name;
  std::vector<Step> steps;
  wxColour face;  // at the inside point
  int clicks;
};

class ShapedControlsTest : public testing::Test {
 protected:
  void SetUp() override {
    // The parent image is 300 x 200, so a button at (40, 30) lies wholly on it, and button point
    // (15, 5) sits over image pixel (55, 35).
    parent_image_ = PositionBitmap(300, 200);
    frame_->SetBackgroundColour(kParent);
    // Button events propagate up to the frame, which records their ids in order; each event must
    // carry a source object.
    frame_->Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
      clicks_.push_back(event.GetId());
      EXPECT_NE(event.GetEventObject(), nullptr);
    });
  }

  // Renders into a bitmap of the window's size that starts out as kFill, so any pixel the control
  // leaves alone stays kFill.
  static wxBitmap Shown(wxWindow* window, const std::function<void(wxDC&)>& render) {
    return PaintInto(window->GetSize(), kFill, render);
  }

  wxBitmap parent_image_;
  FramePtr frame_ = MakeFrame();
  std::vector<int> clicks_;
};

// A button at (40, 30) over the parent image, its transparent half showing the image.
RkButton* MakeRkButton(wxWindow* parent, wxBitmap* parent_image, bool all_images,
                       Outline outline = Outline::Alpha) {
  // Id 81 is what the click checks expect. Only the normal picture follows the outline argument;
  // the other four always use alpha, and with all_images false they are null.
  auto* button = new RkButton(
      parent_image, NewPicture(kNormal, outline), all_images ? NewPicture(kCurrent) : nullptr,
      all_images ? NewPicture(kPressed) : nullptr, parent, 81, wxPoint(40, 30),
      all_images ? NewPicture(kFocused) : nullptr, all_images ? NewPicture(kDisabled) : nullptr);
  return button;
}

TEST_F(ShapedControlsTest, RkButtonFacesAndClicksByState) {
  const std::vector<FaceCase> cases = {
      {"fresh", {}, kNormal, 0},
      {"pointer over the picture", {Step::Enter}, kCurrent, 0},
      {"pointer enters on a transparent pixel", {Step::EnterOutside}, kNormal, 0},
      {"enters through the transparent part", {Step::EnterOutside, Step::MoveInside}, kCurrent, 0},
      {"moves onto the transparent part", {Step::Enter, Step::MoveOutside}, kNormal, 0},
      {"pointer gone", {Step::Enter, Step::Leave}, kNormal, 0},
      {"pressed", {Step::Enter, Step::Down}, kPressed, 0},
      {"click", {Step::Enter, Step::Down, Step::Up}, kCurrent, 1},
      {"press on a transparent pixel",
       {Step::Enter, Step::MoveOutside, Step::DownOutside, Step::UpOutside},
       kNormal,
       0},
      {"dragged out before the release",
       {Step::Enter, Step::Down, Step::Leave, Step::UpOutside},
       kNormal,
       0},
      {"dragged onto the transparent part",
       {Step::Enter, Step::Down, Step::MoveOutside, Step::UpOutside},
       kNormal,
       0},
      {"double click", {Step::Enter, Step::Down, Step::Up, Step::DClick, Step::Up}, kCurrent, 2},
      {"release without press", {Step::Enter, Step::Up}, kCurrent, 0},
      {"disabled", {Step::Disable}, kDisabled, 0},
      {"enabled again", {Step::Enter, Step::Disable, Step::Enable}, kCurrent, 0},
  };
  // Each case builds a fresh button, so the state of one case cannot leak into the next.
  for (const FaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    clicks_.clear();
    RkButton* button = MakeRkButton(frame_.get(), &parent_image_, true);
    Replay(button, c.steps);
    const wxBitmap shown = Shown(button, [&](wxDC& dc) { button->Render(dc); });
    EXPECT_EQ(PixelAt(shown, 3, 5), c.face);
    // Outside the outline the parent's image as it lies under the button.
    EXPECT_EQ(PixelAt(shown, 15, 5), PixelAt(parent_image_, 55, 35));
    // The frame must have recorded c.clicks copies of id 81; a double click, for example, expects
    // {81, 81}.
    EXPECT_EQ(clicks_, std::vector<int>(c.clicks, 81));
    // Destroying the button also releases the pictures it was given before the next case builds
    // its own.
    button->Destroy();
  }
}

TEST_F(ShapedControlsTest, RkButtonWithoutOptionalImagesShowsItsNormalFace) {
  RkButton* button = MakeRkButton(frame_.get(), &parent_image_, false);
  // The steps build up on one button across the iterations: enter, press, release and leave, then
  // disable. The face stays the normal picture at every stage.
  for (const std::vector<Step>& steps :
       {std::vector<Step>{Step::Enter}, {Step::Down}, {Step::Up, Step::Leave}, {Step::Disable}}) {
    Replay(button, steps);
    EXPECT_EQ(PixelAt(Shown(button, [&](wxDC& dc) { button->Render(dc); }), 3, 5), kNormal);
  }
}

// Each outline kind is checked twice: once on ChildShape::RegionOf directly, then on whether a
// button made with it takes a click on the transparent half.
TEST_F(ShapedControlsTest, OutlineComesFromAlphaElseMaskElseTheRectangle) {
  struct Case {
    const char* name;
    Outline outline;
    bool black_pixel_inside;
    bool transparent_half_inside;
  };
  const std::vector<Case> cases = {
      {"alpha: opaque black pixels belong to it", Outline::Alpha, true, false},
      {"mask", Outline::Mask, true, false},
      {"neither: the whole rectangle", Outline::None, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const wxRegion region = ChildShape::RegionOf(Picture(kNormal, c.outline));
    EXPECT_EQ(region.Contains(2, 2) == wxInRegion, c.black_pixel_inside);
    EXPECT_EQ(region.Contains(15, 5) == wxInRegion, c.transparent_half_inside);
    // (9, 9) is the bottom pixel of the last opaque column and is inside for every kind; (20, 5)
    // is one column past the right edge and inside for none.
    EXPECT_EQ(region.Contains(9, 9) == wxInRegion, true);
    EXPECT_EQ(region.Contains(20, 5) == wxInRegion, false);

    clicks_.clear();
    RkButton* button = MakeRkButton(frame_.get(), &parent_image_, true, c.outline);
    // A press and release at (15, 5) counts as a click only when the outline is the whole
    // rectangle, so the count is 1 only for Outline::None.
    Replay(button, {Step::Enter, Step::MoveOutside, Step::DownOutside, Step::UpOutside});
    EXPECT_EQ(clicks_.size(), c.transparent_half_inside ? 1u : 0u);
    clicks_.clear();
    // A full enter, press and release on the black pixel (2, 2) must click under every outline
    // kind.
    SendMouse(button, wxEVT_ENTER_WINDOW, 2, 2);
    SendMouse(button, wxEVT_LEFT_DOWN, 2, 2);
    SendMouse(button, wxEVT_LEFT_UP, 2, 2);
    EXPECT_EQ(clicks_.size(), 1u) << "a click on the black pixel";
    button->Destroy();
  }
  // An empty bitmap yields an empty region.
  EXPECT_TRUE(ChildShape::RegionOf(wxBitmap()).IsEmpty());
}

TEST_F(ShapedControlsTest, RkButtonPaintsOnlyTheParentImageThatExists) {
  // Near the right edge of the parent's image: 10 of its 20 columns lie beyond it.
  auto* button = new RkButton(&parent_image_, NewPicture(kNormal, Outline::None), nullptr, nullptr,
                              frame_.get(), wxID_ANY, wxPoint(290, 30));
  wxBitmap* transparent = NewPicture(kNormal, Outline::Alpha);
  // Replacing the normal slot with the alpha picture makes columns 10 to 19 transparent. Only the
  // parent image can fill them, and it ends at column 299.
  button->SetStateBitmap(RkButton::SLOT_NORMAL, transparent);
  const wxBitmap shown = Shown(button, [&](wxDC& dc) { button->Render(dc); });
  // (5, 5) is on the opaque half, so the face is drawn there.
  EXPECT_EQ(PixelAt(shown, 5, 5), kNormal);
  EXPECT_EQ(PixelAt(shown, 12, 5), kFill) << "beyond the parent's image nothing is drawn";
  // Without any parent image the button erases as the system does.
  button->SetBackground(nullptr);
  // After SetBackground(nullptr), GetParentBackground reports no image at all.
  EXPECT_EQ(button->GetParentBackground(), nullptr);
  // Only the opaque half is checked here; what the system erase leaves elsewhere is not fixed.
  EXPECT_EQ(PixelAt(Shown(button, [&](wxDC& dc) { button->Render(dc); }), 5, 5), kNormal);
}

TEST_F(ShapedControlsTest, RKDecorationButtonFacesAndClicksByState) {
  const std::vector<FaceCase> cases = {
      {"fresh", {}, kNormal, 0},
      {"pointer over the picture", {Step::Enter}, kCurrent, 0},
      {"pointer on a transparent pixel", {Step::EnterOutside}, kNormal, 0},
      {"pressed", {Step::Enter, Step::Down}, kPressed, 0},
      // After a click the normal face until the pointer leaves and enters again.
      {"click", {Step::Enter, Step::Down, Step::Up}, kNormal, 1},
      {"click, then out and in",
       {Step::Enter, Step::Down, Step::Up, Step::Leave, Step::Enter},
       kCurrent,
       1},
      {"press on a transparent pixel",
       {Step::EnterOutside, Step::DownOutside, Step::UpOutside},
       kNormal,
       0},
      {"dragged out", {Step::Enter, Step::Down, Step::Leave, Step::UpOutside}, kNormal, 0},
      {"double click", {Step::Enter, Step::Down, Step::Up, Step::DClick, Step::Up}, kNormal, 2},
      {"release without press", {Step::Enter, Step::Up}, kCurrent, 0},
      {"disabled", {Step::Enter, Step::Disable}, kDisabled, 0},
  };
  for (const FaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    clicks_.clear();
    // Unlike RkButton, the decoration button gets no parent image. Outside its mask outline it
    // shows the frame's kParent colour.
    auto* button = new RKDecorationButton(NewPicture(kNormal, Outline::Mask), frame_.get(), 82,
                                          wxPoint(40, 30));
    button->SetBitmaps(NewPicture(kNormal, Outline::Mask), NewPicture(kCurrent),
                       NewPicture(kPressed), NewPicture(kFocused));
    // The disabled picture is set only through its own slot; SetBitmaps fills the first four.
    button->SetBitmap(RKDecorationButton::SLOT_DISABLED, NewPicture(kDisabled));
    Replay(button, c.steps);
    const wxBitmap shown = Shown(button, [&](wxDC& dc) { button->Render(dc); });
    EXPECT_EQ(PixelAt(shown, 3, 5), c.face);
    EXPECT_EQ(PixelAt(shown, 15, 5), kParent) << "the parent's colour outside the outline";
    EXPECT_EQ(clicks_, std::vector<int>(c.clicks, 82));
    // The second Enable(true) changes nothing and must still return true.
    EXPECT_TRUE(button->Enable(true));
    EXPECT_TRUE(button->Enable(true)) << "Enable always answers true";
    EXPECT_TRUE(button->Disable());
    button->Destroy();
  }
}

TEST_F(ShapedControlsTest, FourthImageServesTheFocus) {
  // SetBitmaps puts its fourth argument into SLOT_FOCUSED, and SLOT_SPARE stays empty.
  auto* button = new RKDecorationButton(NewPicture(kNormal), frame_.get(), wxID_ANY);
  wxBitmap* focused = NewPicture(kFocused);
  button->SetBitmaps(NewPicture(kNormal), NewPicture(kCurrent), NewPicture(kPressed), focused);
  EXPECT_EQ(button->GetBitmap(RKDecorationButton::SLOT_FOCUSED), focused);
  EXPECT_EQ(button->GetBitmap(RKDecorationButton::SLOT_SPARE), nullptr);
  // Every picture Picture makes is 20 x 10, so the current slot reports that size.
  EXPECT_EQ(button->GetBitmap(RKDecorationButton::SLOT_CURRENT)->GetSize(), wxSize(20, 10));
}

// Every case receives three counted pictures. Once the frame's children are destroyed, each
// picture must have been deleted exactly once, by a control or by the case itself.
TEST_F(ShapedControlsTest, EachDistinctPictureIsDeletedOnce) {
  struct Case {
    const char* name;
    std::function<void(std::vector<wxBitmap*>&)> build;  // given counted pictures a, b, c
  };
  const std::vector<Case> cases = {
      {"RkButton: one picture for every state",
       [&](std::vector<wxBitmap*>& p) {
         // The same picture fills all five slots and must still be deleted only once. The case
         // deletes p[1] and p[2] itself, because it hands them to nothing.
         new RkButton(&parent_image_, p[0], p[0], p[0], frame_.get(), wxID_ANY, wxPoint(0, 0), p[0],
                      p[0]);
         delete p[1];
         delete p[2];
       }},
      {"RkButton: a replaced picture still in use by another state",
       [&](std::vector<wxBitmap*>& p) {
         // Here p[0] fills both normal and current, and p[1] fills pressed.
         auto* button = new RkButton(&parent_image_, p[0], p[0], p[1], frame_.get(), wxID_ANY);
         // Replacing current must not delete p[0], because the normal slot still holds it.
         button->SetStateBitmap(RkButton::SLOT_CURRENT, p[2]);  // p[0] stays as normal
         button->SetStateBitmap(RkButton::SLOT_PRESSED, p[2]);  // p[1] goes now
       }},
      {"RKDecorationButton: shared slots and SetBitmaps over them",
       [&](std::vector<wxBitmap*>& p) {
         auto* button = new RKDecorationButton(p[0], frame_.get(), wxID_ANY);
         // p[0] is handed again to the slot that already holds it, and p[1] goes into three slots.
         button->SetBitmaps(p[0], p[1], p[1], p[1]);
         button->SetBitmap(RKDecorationButton::SLOT_SPARE, p[2]);
         // p[2] then fills both spare and disabled.
         button->SetBitmap(RKDecorationButton::SLOT_DISABLED, p[2]);
       }},
      {"RKPieceWindow: a replaced background",
       [&](std::vector<wxBitmap*>& p) {
         auto* panel = new RKPieceWindow(p[0], frame_.get(), wxID_ANY);
         panel->SetBackground(p[1]);
         // Setting the same background twice must not delete it; p[1] is released only when p[2]
         // replaces it.
         panel->SetBackground(p[1]);
         panel->SetBackground(p[2]);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // deleted[i] counts how often picture i was deleted, through the CountedBitmap it was wrapped
    // in.
    std::vector<int> deleted(3, 0);
    std::vector<wxBitmap*> pictures;
    for (int i = 0; i < 3; ++i)
      pictures.push_back(new CountedBitmap(Picture(kNormal), &deleted[i]));
    c.build(pictures);
    // DestroyChildren deletes every control the case built, which is when the owned pictures are
    // released.
    frame_->DestroyChildren();
    EXPECT_EQ(deleted, std::vector<int>({1, 1, 1}));
  }
}

TEST_F(ShapedControlsTest, BitmapSlotsGiveNullOutsideTheirRange) {
  // Two slots, so only indices 0 and 1 are valid, and -1 and 2 read as null.
  BitmapSlots slots(2);
  EXPECT_EQ(slots.Get(-1), nullptr);
  EXPECT_EQ(slots.Get(2), nullptr);
  int deleted = 0;
  slots.Set(1, new CountedBitmap(Picture(kNormal), &deleted));
  slots.Set(1, slots.Get(1));
  EXPECT_EQ(deleted, 0) << "setting a slot to what it holds keeps the picture";
  // Setting a slot to null deletes the picture it held.
  slots.Set(1, nullptr);
  EXPECT_EQ(deleted, 1);
}

TEST_F(ShapedControlsTest, PieceWindowTakesItsSizeAndOutlineFromItsBackground) {
  auto* panel = new RKPieceWindow(NewPicture(kNormal, Outline::Mask), frame_.get(), wxID_ANY,
                                  wxPoint(10, 10));
  // No size is passed, so the panel takes 20 x 10 from its background.
  EXPECT_EQ(panel->GetSize(), wxSize(20, 10));
  int presses = 0;
  panel->Bind(wxEVT_LEFT_DOWN, [&](wxMouseEvent&) { ++presses; });
  // Unshaped until asked: every pixel takes clicks and the background is drawn whole.
  SendMouse(panel, wxEVT_LEFT_DOWN, 15, 5);
  EXPECT_EQ(presses, 1);
  wxBitmap shown = Shown(panel, [&](wxDC& dc) { panel->Render(dc); });
  EXPECT_EQ(PixelAt(shown, 3, 5), kNormal);
  // The masked half is not drawn even before shaping, so the canvas fill shows there.
  EXPECT_EQ(PixelAt(shown, 15, 5), kFill);

  // Shaping from its own background gives the panel the mask outline for both hit testing and
  // painting.
  panel->SetShape(panel->GetBackground());
  SendMouse(panel, wxEVT_LEFT_DOWN, 15, 5);
  EXPECT_EQ(presses, 1) << "a click outside the outline is ignored";
  SendMouse(panel, wxEVT_LEFT_DOWN, 3, 5);
  EXPECT_EQ(presses, 2);
  shown = Shown(panel, [&](wxDC& dc) { panel->Render(dc); });
  EXPECT_EQ(PixelAt(shown, 3, 5), kNormal);
  // Once shaped, the masked half shows the frame's kParent colour instead of the fill.
  EXPECT_EQ(PixelAt(shown, 15, 5), kParent);

  // Two-step creation with no background at all: painting leaves the canvas fill untouched.
  RKPieceWindow bare;
  ASSERT_TRUE(bare.Create(frame_.get(), wxID_ANY, wxPoint(100, 100)));
  EXPECT_EQ(bare.GetBackground(), nullptr);
  shown = Shown(&bare, [&](wxDC& dc) { bare.Render(dc); });
  EXPECT_EQ(PixelAt(shown, 1, 1), kFill);
}

TEST_F(ShapedControlsTest, FocusedImageShowsAtRestWhileFocused) {
  RkButton* rk = MakeRkButton(frame_.get(), &parent_image_, true);
  auto* decoration =
      new RKDecorationButton(NewPicture(kNormal), frame_.get(), wxID_ANY, wxPoint(100, 30));
  decoration->SetBitmaps(NewPicture(kNormal), NewPicture(kCurrent), NewPicture(kPressed),
                         NewPicture(kFocused));
  // Both button kinds get the same focus sequence, each one sampled at (3, 5).
  for (wxControl* button : std::vector<wxControl*>{rk, decoration}) {
    SCOPED_TRACE(button == rk ? "RkButton" : "RKDecorationButton");
    auto face = [&] {
      const wxBitmap shown = PaintInto(button->GetSize(), kFill, [&](wxDC& dc) {
        if (button == rk) rk->Render(dc);
        else decoration->Render(dc);
      });
      return PixelAt(shown, 3, 5);
    };
    // The focused face shows only while the button has focus and the pointer is away. Settle runs
    // before focus is checked.
    button->SetFocus();
    Settle();
    ASSERT_TRUE(button->HasFocus());
    EXPECT_EQ(face(), kFocused);
    Replay(button, {Step::Enter});
    EXPECT_EQ(face(), kCurrent) << "the pointer's light comes first";
    Replay(button, {Step::Leave});
    // Giving the focus to the frame returns the button to its normal face.
    frame_->SetFocus();
    Settle();
    EXPECT_EQ(face(), kNormal);
  }
}

}  // namespace
