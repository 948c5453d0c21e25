/*
 * Tests the two push buttons, PnBitmapButton and PnWordButton, against one shared table of mouse
 * and enable steps. Replay delivers synthetic events through SendMouse, then each test renders the
 * button into a white bitmap and reads one pixel to tell which face is shown. A wxEVT_BUTTON
 * handler on the frame records the ids of clicks. Every face is a solid, distinct colour, so one
 * pixel identifies it. Other tests cover image ownership, fallback faces, word buttons composed
 * from three slices around their label, cut background pieces, and the assertions that end the
 * program.
 */
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dcmemory.h>

#include <window/base/pn_bitmap_button.h>
#include <window/base/pn_word_button.h>

#include "control_test_support.h"

namespace {

// Each state face gets one distinct colour, so a single pixel tells which face was drawn.
const wxColour kNormal(200, 0, 0);
const wxColour kCurrent(0, 200, 0);
const wxColour kPressed(0, 0, 200);
const wxColour kDisabled(90, 90, 90);
const wxColour kBackground(250, 250, 0);

enum class Step { Enter, Leave, Down, DClick, UpInside, UpOutside, Disable, Enable };

// Replays the steps on a button as the toolkit would deliver them.
void Replay(wxControl* button, const std::vector<Step>& steps) {
  // The size is read once; Leave and UpOutside use points five pixels past the right edge (and
  // bottom edge), so they land outside the button.
  const wxSize size = button->GetClientSize();
  for (Step step : steps) {
    switch (step) {
      case Step::Enter: SendMouse(button, wxEVT_ENTER_WINDOW, 2, 2); break;
      case Step::Leave: SendMouse(button, wxEVT_LEAVE_WINDOW, size.x + 5, 2); break;
      case Step::Down: SendMouse(button, wxEVT_LEFT_DOWN, 2, 2); break;
      case Step::DClick: SendMouse(button, wxEVT_LEFT_DCLICK, 2, 2); break;
      case Step::UpInside: SendMouse(button, wxEVT_LEFT_UP, 2, 2); break;
      case Step::UpOutside: SendMouse(button, wxEVT_LEFT_UP, size.x + 5, size.y + 5); break;
      // Enabling goes straight through the control, not through an event.
      case Step::Disable: button->Enable(false); break;
      case Step::Enable: button->Enable(true); break;
    }
  }
}

// face is the colour expected at the probed pixel after the steps; clicks is how many wxEVT_BUTTON
// events must reach the frame.
struct StateCase {
  const char* name;
  std::vector<Step> steps;
  wxColour face;
  int clicks;
};

// Shared by both push buttons: the same states, faces and clicks.
const std::vector<StateCase>& StateCases() {
  using S = Step;
  // The table expects a click only when press and release both happen without leaving: "out and
  // back in" gives 0 clicks and the hover face, and "double click" gives 2 clicks, with the DClick
  // acting as a second press.
  static const std::vector<StateCase> cases = {
      {"fresh", {}, kNormal, 0},
      {"pointer over", {S::Enter}, kCurrent, 0},
      {"pointer gone", {S::Enter, S::Leave}, kNormal, 0},
      {"pressed", {S::Enter, S::Down}, kPressed, 0},
      {"click", {S::Enter, S::Down, S::UpInside}, kNormal, 1},
      {"dragged out", {S::Enter, S::Down, S::Leave, S::UpOutside}, kNormal, 0},
      {"released outside", {S::Enter, S::Down, S::UpOutside}, kNormal, 0},
      {"out and back in", {S::Enter, S::Down, S::Leave, S::Enter, S::UpInside}, kCurrent, 0},
      {"double click", {S::Down, S::UpInside, S::DClick, S::UpInside}, kNormal, 2},
      {"release without press", {S::Enter, S::UpInside}, kCurrent, 0},
      {"disabled", {S::Disable}, kDisabled, 0},
      {"disabled, pointer leaves", {S::Enter, S::Disable, S::Leave}, kDisabled, 0},
      {"enabled under the pointer", {S::Enter, S::Disable, S::Enable}, kNormal, 0},
  };
  return cases;
}

class PushButtonTest : public testing::Test {
 protected:
  void SetUp() override {
    // Button events propagate up to the frame, where each click's id is recorded and the event
    // must name its source object.
    frame_->Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
      clicked_ids_.push_back(event.GetId());
      EXPECT_NE(event.GetEventObject(), nullptr);
    });
  }

  FramePtr frame_ = MakeFrame();
  std::vector<int> clicked_ids_;
};

PnBitmapButton* MakeBitmapButton(wxWindow* parent, bool with_optional_images,
                                 wxBitmap* disabled = nullptr) {
  // Id 41 and a 20x12 size, so the probed pixel at (10,6) lies in the middle of every face.
  auto* button = new PnBitmapButton(parent, 41, wxPoint(10, 10), wxSize(20, 12));
  button->SetNormalBitmap(new wxBitmap(SolidBitmap(20, 12, kNormal)));
  if (with_optional_images) {
    // The setters return the button, which allows chaining.
    button->SetPressedBitmap(new wxBitmap(SolidBitmap(20, 12, kPressed)))
        ->SetCurrentBitmap(new wxBitmap(SolidBitmap(20, 12, kCurrent)));
  }
  if (disabled) button->SetDisabledBitmap(disabled);
  button->SetBackgroundBitmap(SolidBitmap(20, 12, kBackground));
  return button;
}

wxBitmap Shown(PnBitmapButton* button) {
  return PaintInto(button->GetSize(), *wxWHITE, [&](wxDC& dc) { button->Render(dc); });
}

TEST_F(PushButtonTest, BitmapButtonStatesFacesAndClicks) {
  wxBitmap disabled = SolidBitmap(20, 12, kDisabled);
  for (const StateCase& c : StateCases()) {
    SCOPED_TRACE(c.name);
    clicked_ids_.clear();
    // A new button per case and Destroy at the end stop state from carrying over; the one disabled
    // image is reused across cases because the button does not delete it.
    PnBitmapButton* button = MakeBitmapButton(frame_.get(), true, &disabled);
    Replay(button, c.steps);
    EXPECT_EQ(PixelAt(Shown(button), 10, 6), c.face);
    EXPECT_EQ(clicked_ids_, std::vector<int>(c.clicks, 41));
    button->Destroy();
  }
}

TEST_F(PushButtonTest, BitmapButtonFallsBackToTheNormalFace) {
  PnBitmapButton* button = MakeBitmapButton(frame_.get(), false);
  Replay(button, {Step::Down});
  // Without pressed and disabled images, both states fall back to the normal face.
  EXPECT_EQ(PixelAt(Shown(button), 10, 6), kNormal) << "pressed without a pressed image";
  Replay(button, {Step::Disable});
  EXPECT_EQ(PixelAt(Shown(button), 10, 6), kNormal) << "disabled without a disabled image";
}

TEST_F(PushButtonTest, HoverWithoutCurrentImageShowsTheBackgroundInARedFrame) {
  PnBitmapButton* button = MakeBitmapButton(frame_.get(), false);
  Replay(button, {Step::Enter});
  const wxBitmap shown = Shown(button);
  // Along each edge (the toolkit may smooth the corners).
  for (const wxPoint& edge : {wxPoint(10, 0), wxPoint(0, 6), wxPoint(19, 6), wxPoint(10, 11)}) {
    EXPECT_EQ(PixelAt(shown, edge.x, edge.y), *wxRED) << edge.x << "," << edge.y;
  }
  // Inside the red frame the background bitmap shows, not the normal face.
  EXPECT_EQ(PixelAt(shown, 1, 1), kBackground);
  EXPECT_EQ(PixelAt(shown, 10, 6), kBackground);
}

TEST_F(PushButtonTest, BackgroundColourAndBitmapTakeTurns) {
  auto* button = new PnBitmapButton(frame_.get(), wxID_ANY, wxPoint(0, 0), wxSize(20, 12));
  // The face covers only columns 0 to 9, so column 15 shows whatever background is set.
  button->SetNormalBitmap(new wxBitmap(SolidBitmap(10, 12, kNormal)));  // half the width
  button->SetBackgroundBitmap(SolidBitmap(20, 12, kBackground));
  EXPECT_EQ(PixelAt(Shown(button), 15, 6), kBackground);
  // Whichever background, colour or bitmap, was set last is the one drawn.
  button->SetBackgroundColour(*wxCYAN);
  EXPECT_EQ(PixelAt(Shown(button), 15, 6), *wxCYAN);
  EXPECT_EQ(PixelAt(Shown(button), 5, 6), kNormal);
  button->SetBackgroundBitmap(SolidBitmap(20, 12, kBackground));
  EXPECT_EQ(PixelAt(Shown(button), 15, 6), kBackground);
}

TEST_F(PushButtonTest, BitmapButtonOwnsAllImagesButTheDisabledOne) {
  int normal = 0, pressed = 0, current = 0, disabled = 0;
  auto* disabled_image = new CountedBitmap(SolidBitmap(4, 4, kDisabled), &disabled);
  auto* button = new PnBitmapButton(frame_.get(), wxID_ANY, wxPoint(0, 0), wxSize(4, 4));
  button->SetNormalBitmap(new CountedBitmap(SolidBitmap(4, 4, kNormal), &normal))
      ->SetPressedBitmap(new CountedBitmap(SolidBitmap(4, 4, kPressed), &pressed))
      ->SetCurrentBitmap(new CountedBitmap(SolidBitmap(4, 4, kCurrent), &current))
      ->SetDisabledBitmap(disabled_image);
  // Deleting the button deletes the normal, pressed and current images exactly once each; the
  // disabled image stays with the caller.
  delete button;
  EXPECT_EQ(normal + pressed + current, 3);
  EXPECT_EQ(disabled, 0);
  delete disabled_image;
}

// A three-slice image: left cap, a centre piece of two halves so its repeats show,
// right cap.
struct Slices {
  wxColour left{10, 20, 30};
  wxColour centre_a{40, 50, 60};
  wxColour centre_b{70, 80, 90};
  wxColour right{100, 110, 120};
};

// Columns 0 to 9 form the left cap, 10 to 29 the centre in two 10-wide halves, and 30 to 59 the
// right cap; a valid tint replaces every slice colour, so a tinted face is one solid colour.
wxBitmap ThreeSliceImage(const Slices& s, const wxColour& tint = wxColour()) {
  wxImage image(60, 30);
  auto fill = [&](int x, int width, wxColour colour) {
    if (tint.IsOk()) colour = tint;
    image.SetRGB(wxRect(x, 0, width, 30), colour.Red(), colour.Green(), colour.Blue());
  };
  fill(0, 10, s.left);
  fill(10, 10, s.centre_a);
  fill(20, 10, s.centre_b);
  fill(30, 30, s.right);
  return wxBitmap(image, 24);
}

class WordButtonTest : public PushButtonTest {
 protected:
  // Id 42; optional images are passed as empty bitmaps when absent, and text at y 0 keeps the
  // bottom row free of ink for probing.
  PnWordButton* MakeButton(bool with_optional_images, const wxString& label = "Add File") {
    auto* button = new PnWordButton;
    EXPECT_TRUE(button->Create(frame_.get(), 42, wxPoint(20, 20)));
    wxBitmap normal = ThreeSliceImage(slices_);
    wxBitmap current = with_optional_images ? ThreeSliceImage(slices_, kCurrent) : wxBitmap();
    wxBitmap pressed = with_optional_images ? ThreeSliceImage(slices_, kPressed) : wxBitmap();
    button->SetBitmaps(normal, 10, 20, current, pressed);
    button->SetBackground(PositionBitmap(300, 200), BACKGROUND_CROP);
    button->SetForegroundColour(*wxBLACK);
    button->SetTextY(0);
    button->SetLabel(label, font_);
    return button;
  }

  static wxBitmap Shown(PnWordButton* button) {
    return PaintInto(button->GetSize(), *wxWHITE, [&](wxDC& dc) { button->Render(dc); });
  }

  Slices slices_;
  wxFont font_{wxFontInfo(9).Family(wxFONTFAMILY_SWISS)};
};

TEST_F(WordButtonTest, FaceIsComposedAroundTheLabel) {
  PnWordButton* button = MakeButton(false);
  // More than 20 columns of text means the strip repeats the centre piece at least once, so the
  // alternation check means something.
  const int text = button->GetTextExtent("Add File").x;
  ASSERT_GT(text, 20);
  // Width is the 10-column left cap, the label, and the 30-column right cap; height is the image's
  // 30 rows.
  EXPECT_EQ(button->GetSize(), wxSize(10 + text + 30, 30));
  EXPECT_EQ(button->GetBestSize(), button->GetSize());

  const wxBitmap shown = Shown(button);
  const int row = 29;  // under the label
  EXPECT_EQ(PixelAt(shown, 0, row), slices_.left);
  EXPECT_EQ(PixelAt(shown, 9, row), slices_.left);
  for (int k = 0; k < text; ++k) {
    // The centre piece tiles every 20 columns: k 0 to 9 is the first half, 10 to 19 the second,
    // and 20 starts over.
    const wxColour expected = (k % 20) < 10 ? slices_.centre_a : slices_.centre_b;
    ASSERT_EQ(PixelAt(shown, 10 + k, row), expected) << "strip column " << k;
  }
  EXPECT_EQ(PixelAt(shown, 10 + text, row), slices_.right);
  EXPECT_EQ(PixelAt(shown, 10 + text + 29, row), slices_.right);

  // The label starts where the strip starts.
  const wxImage image = shown.ConvertToImage();
  // Scans columns left to right, rows 0 to 19, for the first near-black pixel of the black label;
  // it must lie in columns 10 to 13.
  int first_ink = -1;
  for (int x = 0; x < shown.GetWidth() && first_ink < 0; ++x) {
    for (int y = 0; y < 20; ++y) {
      if (image.GetRed(x, y) < 5 && image.GetGreen(x, y) < 5 && image.GetBlue(x, y) < 5) {
        first_ink = x;
        break;
      }
    }
  }
  EXPECT_GE(first_ink, 10);
  EXPECT_LT(first_ink, 14);
}

TEST_F(WordButtonTest, LabelChangesResizeBothWays) {
  PnWordButton* button = MakeButton(false, "Stop");
  const int narrow = button->GetSize().x;
  // Setting a label with a font recomposes the face, and going back to "Stop" restores the exact
  // earlier width.
  button->SetLabel("Stop the conversion", font_);
  EXPECT_GT(button->GetSize().x, narrow);
  button->SetLabel("Stop", font_);
  EXPECT_EQ(button->GetSize().x, narrow);
  // The toolkit's SetLabel composes the same way.
  static_cast<wxControl*>(button)->SetLabel("Stop the conversion");
  EXPECT_GT(button->GetSize().x, narrow);
  EXPECT_EQ(button->GetLabel(), "Stop the conversion");
}

TEST_F(WordButtonTest, WordButtonStatesFacesAndClicks) {
  for (const StateCase& c : StateCases()) {
    SCOPED_TRACE(c.name);
    clicked_ids_.clear();
    PnWordButton* button = MakeButton(true);
    Replay(button, c.steps);
    // Pixel (5,29) is in the left cap, below the label.
    const wxColour seen = PixelAt(Shown(button), 5, 29);
    if (c.face == kDisabled) {
      // There is no disabled image, so the expected face is the left cap colour faded by
      // MakeDisabled(100).
      EXPECT_EQ(seen, wxColour(slices_.left).MakeDisabled(100)) << "faded normal face";
    } else {
      // The normal face is untinted, so its left cap colour shows; current and pressed faces are
      // solid tints.
      EXPECT_EQ(seen, c.face == kNormal ? slices_.left : c.face);
    }
    EXPECT_EQ(clicked_ids_, std::vector<int>(c.clicks, 42));
    button->Destroy();
  }
}

TEST_F(WordButtonTest, HoverWithoutCurrentImageShowsTheNormalFace) {
  PnWordButton* button = MakeButton(false);
  Replay(button, {Step::Enter});
  EXPECT_EQ(PixelAt(Shown(button), 5, 29), slices_.left);
}

TEST_F(WordButtonTest, LabelledBitmapLeavesTheButtonFacesBare) {
  PnWordButton* button = MakeButton(false);
  const wxBitmap before = Shown(button);
  const wxBitmap labelled = button->GetLabelledBitmap();
  EXPECT_EQ(labelled.GetSize(), button->GetSize());
  const wxBitmap after = Shown(button);
  // Rendering after GetLabelledBitmap still gives the same first byte, so the button's own faces
  // are left without the label.
  EXPECT_EQ(before.ConvertToImage().GetData()[0], after.ConvertToImage().GetData()[0]);
  // A second call draws on a fresh copy: the labels do not pile up.
  const wxImage once = labelled.ConvertToImage();
  const wxImage twice = button->GetLabelledBitmap().ConvertToImage();
  // All RGB bytes are compared, three per pixel.
  EXPECT_EQ(0, memcmp(once.GetData(), twice.GetData(), 3 * once.GetWidth() * once.GetHeight()));
}

TEST_F(WordButtonTest, MaskedCapsComeOutTransparentAndShowTheBackgroundPiece) {
  auto* button = new PnWordButton;
  ASSERT_TRUE(button->Create(frame_.get(), wxID_ANY, wxPoint(30, 40)));
  wxImage image = ThreeSliceImage(slices_).ConvertToImage();
  // The two leftmost columns get the mask colour.
  image.SetRGB(wxRect(0, 0, 2, 30), 255, 0, 255);  // the cap's rounded edge
  image.SetMaskColour(255, 0, 255);
  wxBitmap normal(image, 24);
  wxBitmap none;
  // SetBitmaps changes the caller's bitmap in place: afterwards it has alpha and no mask, as
  // checked below.
  button->SetBitmaps(normal, 10, 20, none, none);
  EXPECT_TRUE(normal.HasAlpha()) << "the caller's image gets the alpha channel";
  EXPECT_EQ(normal.GetMask(), nullptr);
  button->SetBackground(PositionBitmap(300, 200), BACKGROUND_CROP);
  button->SetLabel("Open", font_);

  wxBitmap shown = Shown(button);
  // With the button at (30,40), pixel (0,25) is expected to be (30,65), red and green equal to the
  // pixel's x and y in the frame.
  EXPECT_EQ(PixelAt(shown, 0, 25), wxColour(30, 65, 0)) << "masked: the background piece";
  EXPECT_EQ(PixelAt(shown, 5, 25), slices_.left) << "unmasked: opaque";

  button->Move(50, 20);  // moving cuts the piece again
  shown = Shown(button);
  // After the move to (50,20), the same pixel becomes (50,45).
  EXPECT_EQ(PixelAt(shown, 0, 25), wxColour(50, 45, 0));
  button->SetBackgroundColour(*wxCYAN);
  EXPECT_EQ(PixelAt(Shown(button), 0, 25), *wxCYAN);
}

TEST_F(WordButtonTest, BackgroundThatIsNotValidLeavesOnlyTheFace) {
  PnWordButton* button = MakeButton(false);
  // An invalid background in either mode still leaves the face drawn, even after a move that cuts
  // the piece again.
  button->SetBackground(wxBitmap(), BACKGROUND_CROP);
  button->Move(25, 20);  // a new rectangle: the piece is cut again
  EXPECT_EQ(PixelAt(Shown(button), 5, 29), slices_.left);
  button->SetBackground(wxBitmap(), BACKGROUND_TILE);
  EXPECT_EQ(PixelAt(Shown(button), 5, 29), slices_.left);
}

// Suites whose names end in DeathTest are run first by googletest.
class WordButtonDeathTest : public WordButtonTest {};

// What a failed assertion prints, as a pattern: the text exactly, in quotes, then the
// path of the source file and the line.
std::string Printed(const std::string& text, const std::string& source) {
  // Regex metacharacters are escaped so the text matches literally; for example "a.b" becomes a\.b
  // between escaped quotes, followed by a space, any non-space prefix, the source path, ".cpp:"
  // and digits.
  std::string pattern = "\"";
  for (const char c : text) {
    if (std::strchr("\\^$.|?*+()[]{}", c) != nullptr) pattern += '\\';
    pattern += c;
  }
  return pattern + "\" [^ ]*" + source + "\\.cpp:[0-9]+";
}

TEST_F(WordButtonDeathTest, BrokenPreconditionsEndTheProgram) {
  // The threadsafe style runs each death statement in a newly started child process instead of
  // forking the current one.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string source = "src/window/base/pn_word_button";
  wxBitmap none;
  // SetBitmaps with an invalid normal image must fail the normal.IsOk() assertion.
  EXPECT_DEATH(
      {
        auto* button = new PnWordButton;
        button->Create(frame_.get(), wxID_ANY);
        button->SetBitmaps(none, 10, 20, none, none);
      },
      Printed("normal.IsOk()", source));
  // Setting a label before any bitmaps must fail the assertion on the first normal bitmap.
  EXPECT_DEATH(
      {
        auto* button = new PnWordButton;
        button->Create(frame_.get(), wxID_ANY);
        button->SetLabel("Start", font_);
      },
      Printed("normal_bitmap_[0].IsOk()", source));
  // An empty label is expected to stop at the dest_center.IsOk() assertion.
  EXPECT_DEATH(MakeButton(false, ""), Printed("dest_center.IsOk()", source));
}

}  // namespace
