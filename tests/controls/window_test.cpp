/*
 * Exercises the drag helpers for a captionless window, the dotted outline drawing and the
 * hyperlink control, using synthetic mouse events and painted bitmaps. DragTest binds a grip's
 * press, motion and release to BeginDrag, Drag and EndDrag, which share the fixture's offset_ from
 * one call to the next. It then replays pointer positions given in screen coordinates through At.
 * HyperlinkTest creates an RkHyperlinkCtrl on a fresh frame for each test and checks, through
 * launcher_, which addresses reach the launcher.
 */
#include <vector>

#include <gtest/gtest.h>
#include <wx/panel.h>

#include <window/base/pn_window_move.h>
#include <window/base/rk_hyperlink_ctrl.h>

#include "control_test_support.h"
#include "launcher_recorder.h"

namespace {

// A captionless window moved by a grip, wired as the title bar and the About box do.
class DragTest : public testing::Test {
 protected:
  // grip_ must be set before any event arrives, because the handlers and At both read it. offset_
  // is written by the press handler and read by the motion handler, so the lambdas capture this
  // and not a copy of the point.
  void Wire(wxWindow* grip) {
    grip_ = grip;
    grip->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
      PnWindowMove::BeginDrag(frame_.get(), grip_, e, &offset_);
    });
    grip->Bind(wxEVT_MOTION,
               [this](wxMouseEvent& e) { PnWindowMove::Drag(frame_.get(), grip_, e, offset_); });
    grip->Bind(wxEVT_LEFT_UP,
               [this](wxMouseEvent&) { PnWindowMove::EndDrag(frame_.get(), grip_); });
  }

  // Sends an event with the pointer at a screen point, in the grip's coordinates as the
  // toolkit would give them at that moment.
  void At(wxEventType type, const wxPoint& screen, bool left_down) {
    // The conversion is done at send time on purpose. After each motion the frame, and the grip
    // with it, has moved, so the same screen point maps to a different client point than it did
    // one event earlier.
    const wxPoint client = grip_->ScreenToClient(screen);
    SendMouse(grip_, type, client.x, client.y, false, left_down);
  }

  // A failed expectation can leave the grip holding the mouse capture. Releasing it here keeps the
  // capture from outliving the test and its frame.
  void TearDown() override {
    if (grip_ && grip_->HasCapture()) grip_->ReleaseMouse();
  }

  // Built per fixture instance, so each test starts from an unmoved, shaped, borderless frame.
  FramePtr frame_ = MakeFrame(wxPoint(200, 150), wxSize(300, 200), wxFRAME_SHAPED | wxBORDER_NONE);
  wxWindow* grip_ = nullptr;
  // Shared drag state. BeginDrag and BeginOutlineDrag write it through a pointer; Drag,
  // DragOutline and EndOutlineDrag take it by value.
  wxPoint offset_;
};

TEST_F(DragTest, WindowFollowsThePointersTravel) {
  Wire(new wxPanel(frame_.get(), wxID_ANY, wxPoint(0, 0), wxSize(300, 30)));
  struct Case {
    const char* name;
    std::vector<wxPoint> travel;  // pointer positions relative to the press, in order
  };
  // Each travel is added to the one press point, not to the previous step. So {5,0}, {40,25},
  // {-20,60} expects the window at start+(5,0), then start+(40,25), then start+(-20,60), which
  // includes moving back past the start.
  const std::vector<Case> cases = {
      {"30 right, 10 down", {{30, 10}}},
      {"in steps, back and forth", {{5, 0}, {40, 25}, {-20, 60}}},
      {"far outside the grip", {{-150, 300}}},
  };
  // The cases run one after another on the same frame, so start is read again for each case. The
  // second case begins where the first left the window, (30,10) away.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const wxPoint start = frame_->GetPosition();
    // The press point is recomputed per case because the grip moved with the frame. Point (12, 8)
    // of the grip stays the point that is grabbed.
    const wxPoint press = grip_->ClientToScreen(wxPoint(12, 8));
    At(wxEVT_LEFT_DOWN, press, true);
    // The press must take the mouse capture, and the release at the end of the case must give it
    // back.
    EXPECT_TRUE(grip_->HasCapture());
    for (const wxPoint& travel : c.travel) {
      At(wxEVT_MOTION, press + travel, true);
      // The frame moves by exactly the pointer's travel. The offset taken at the press therefore
      // stays fixed: with the start at (200,150) and a travel of (30,10), the frame must be at
      // (230,160).
      EXPECT_EQ(frame_->GetPosition(), start + travel);
      // The pressed point stays under the pointer.
      EXPECT_EQ(grip_->ClientToScreen(wxPoint(12, 8)), press + travel);
    }
    // The release uses the last motion's point, so it comes after every step of the case.
    At(wxEVT_LEFT_UP, press + c.travel.back(), false);
    EXPECT_FALSE(grip_->HasCapture());
  }
}

TEST_F(DragTest, WithoutButtonOrCaptureTheWindowStays) {
  Wire(new wxPanel(frame_.get(), wxID_ANY, wxPoint(0, 0), wxSize(300, 30)));
  const wxPoint start = frame_->GetPosition();
  const wxPoint press = grip_->ClientToScreen(wxPoint(12, 8));

  // The button flag is set, but there was no preceding press on the grip, and the window must not
  // move.
  At(wxEVT_MOTION, press + wxPoint(30, 10), true);  // no press on the grip
  EXPECT_EQ(frame_->GetPosition(), start);

  At(wxEVT_LEFT_DOWN, press, true);
  // After a real press, a motion with the button flag cleared is ignored, even while the grip
  // holds the capture.
  At(wxEVT_MOTION, press + wxPoint(30, 10), false);  // button up
  EXPECT_EQ(frame_->GetPosition(), start);

  // The system breaks the grab (another application took the pointer): the toolkit's own
  // path, which asserts unless the grip answers the loss.
  grip_->GTKReleaseMouseAndNotify();
  // Once the capture is lost, a motion with the button flag set still leaves the window in place.
  EXPECT_FALSE(grip_->HasCapture());
  At(wxEVT_MOTION, press + wxPoint(30, 10), true);
  EXPECT_EQ(frame_->GetPosition(), start);
  At(wxEVT_LEFT_UP, press, false);  // nothing to release
}

TEST_F(DragTest, ReleaseWithoutPressAndRepeatedPressesAreHarmless) {
  Wire(new wxPanel(frame_.get(), wxID_ANY, wxPoint(0, 0), wxSize(300, 30)));
  const wxPoint press = grip_->ClientToScreen(wxPoint(12, 8));
  // A release before any press must leave no capture behind.
  At(wxEVT_LEFT_UP, press, false);
  EXPECT_FALSE(grip_->HasCapture());
  At(wxEVT_LEFT_DOWN, press, true);
  At(wxEVT_LEFT_DOWN, press, true);  // captured already: not captured again
  EXPECT_TRUE(grip_->HasCapture());
  // One release ends the capture even after two presses, so presses are not counted.
  At(wxEVT_LEFT_UP, press, false);
  EXPECT_FALSE(grip_->HasCapture());
}

// With the frame as its own grip, its client coordinates move with the window. offset_ must equal
// press minus start: if the client origin lies at the frame's position (200,150), a press at
// client (15,12) is at (215,162) and the offset is (15,12).
TEST_F(DragTest, WindowThatIsItsOwnGripDoesNotJump) {
  Wire(frame_.get());
  const wxPoint start = frame_->GetPosition();
  const wxPoint press = frame_->ClientToScreen(wxPoint(15, 12));
  At(wxEVT_LEFT_DOWN, press, true);
  EXPECT_EQ(offset_, press - start);
  // A motion with no travel must leave the frame where it is.
  At(wxEVT_MOTION, press, true);
  EXPECT_EQ(frame_->GetPosition(), start);
  At(wxEVT_MOTION, press + wxPoint(20, 5), true);
  EXPECT_EQ(frame_->GetPosition(), start + wxPoint(20, 5));
  At(wxEVT_LEFT_UP, press + wxPoint(20, 5), false);
}

TEST_F(DragTest, OutlineDragMovesTheWindowOnlyAtTheEnd) {
  // The outline helpers are called directly with built events and no handlers are wired. grip_ is
  // still set so that TearDown can release a capture left behind.
  grip_ = new wxPanel(frame_.get(), wxID_ANY, wxPoint(0, 0), wxSize(300, 30));
  const wxPoint start = frame_->GetPosition();
  const wxPoint press = grip_->ClientToScreen(wxPoint(12, 8));
  // Events are built in grip coordinates at call time. The frame stays put until EndOutlineDrag,
  // so these conversions all refer to the same grip position.
  auto event_at = [&](wxEventType type, const wxPoint& screen, bool left_down) {
    wxMouseEvent event(type);
    event.SetPosition(grip_->ScreenToClient(screen));
    event.SetLeftDown(left_down);
    return event;
  };
  wxRect outline;
  PnWindowMove::BeginOutlineDrag(frame_.get(), grip_, event_at(wxEVT_LEFT_DOWN, press, true),
                                 &offset_, &outline);
  // The outline starts at the frame's current position.
  EXPECT_EQ(outline.GetPosition(), start);
  PnWindowMove::DragOutline(frame_.get(), grip_,
                            event_at(wxEVT_MOTION, press + wxPoint(30, 10), true), offset_,
                            &outline);
  EXPECT_EQ(outline.GetPosition(), start + wxPoint(30, 10));
  // Only the outline follows the pointer; the frame itself stays at start until the drag ends.
  EXPECT_EQ(frame_->GetPosition(), start);
  PnWindowMove::EndOutlineDrag(frame_.get(), grip_,
                               event_at(wxEVT_LEFT_UP, press + wxPoint(30, 10), false), offset_,
                               outline);
  // Ending the outline drag moves the frame to where the outline ended and gives back the capture.
  EXPECT_EQ(frame_->GetPosition(), start + wxPoint(30, 10));
  EXPECT_FALSE(grip_->HasCapture());
}

// A 4x2 rectangle at (0,0) is drawn as dots on every second pixel, and its far edges at x=4 and
// y=2 are drawn as well. The dots fall at x in {0,2,4} and y in {0,2}, six black pixels in all,
// and every other pixel stays white.
TEST(DottedRectTest, PointsEverySecondPixelWithTheFarEdgesIncluded) {
  const wxBitmap shown = PaintInto(wxSize(8, 6), *wxWHITE, [](wxDC& dc) {
    dc.SetPen(*wxBLACK_PEN);
    PnWindowMove::DrawDottedRect(dc, wxRect(0, 0, 4, 2));
  });
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool dot = (y == 0 || y == 2) && (x == 0 || x == 2 || x == 4);
      EXPECT_EQ(PixelAt(shown, x, y), dot ? *wxBLACK : *wxWHITE) << x << "," << y;
    }
  }
}

class HyperlinkTest : public testing::Test {
 protected:
  void SetUp() override {
    link_ = new RkHyperlinkCtrl;
    // ASSERT inside SetUp ends the test if Create fails, so no test body touches a control that
    // was never created.
    ASSERT_TRUE(link_->Create(frame_.get(), wxID_ANY, "www.example.org/quillbox",
                              "http://www.example.org/quillbox", wxPoint(20, 30)));
  }
  // Measures the label with the control's current font, so the result follows a font change. The
  // control's size is expected to equal this extent exactly.
  wxSize LabelExtent() const {
    const wxFont font = link_->GetFont();
    int w = 0, h = 0;
    link_->GetTextExtent("www.example.org/quillbox", &w, &h, nullptr, nullptr, &font);
    return wxSize(w, h);
  }

  FramePtr frame_ = MakeFrame();
  RkHyperlinkCtrl* link_ = nullptr;
  LauncherRecorder launcher_;
};

TEST_F(HyperlinkTest, SizeFollowsTheUnderlinedLabel) {
  EXPECT_TRUE(link_->GetFont().GetUnderlined());
  EXPECT_EQ(link_->GetForegroundColour(), wxColour(0, 0, 255));
  EXPECT_EQ(link_->GetSize(), LabelExtent());
  const wxSize small = link_->GetSize();
  // An explicit larger size is set first. The font change must then replace that size with the
  // label's extent rather than keep it.
  link_->SetSize(300, 80);
  wxFont larger = link_->GetFont();
  larger.SetPointSize(larger.GetPointSize() * 2);
  link_->SetFont(larger);
  EXPECT_EQ(link_->GetSize(), LabelExtent());
  EXPECT_GT(link_->GetSize().x, small.x);
  // Neither the resize nor the font change moves the control from where it was created.
  EXPECT_EQ(link_->GetPosition(), wxPoint(20, 30));
}

TEST_F(HyperlinkTest, PressHandsTheAddressToTheLauncherAtOnce) {
  bool passed_on = false;
  // A handler on the parent frame shows whether the press travels on. The link must consume it.
  frame_->Bind(wxEVT_LEFT_DOWN, [&](wxMouseEvent&) { passed_on = true; });
  EXPECT_TRUE(SendMouse(link_, wxEVT_LEFT_DOWN, 3, 3));
  EXPECT_EQ(launcher_.opened, std::vector<wxString>{"http://www.example.org/quillbox"});
  EXPECT_FALSE(passed_on);
  // The release must not open the address a second time; the address goes out on the press alone.
  SendMouse(link_, wxEVT_LEFT_UP, 3, 3);
  EXPECT_EQ(launcher_.opened.size(), 1u);
}

TEST_F(HyperlinkTest, PointerTurnsIntoAHandOverTheLink) {
  // The control has no cursor of its own until the pointer enters, and it is unset again once the
  // pointer leaves.
  EXPECT_FALSE(link_->GetCursor().IsOk());
  SendMouse(link_, wxEVT_ENTER_WINDOW, 3, 3);
  EXPECT_TRUE(link_->GetCursor().IsOk());
  SendMouse(link_, wxEVT_LEAVE_WINDOW, -3, -3);
  EXPECT_FALSE(link_->GetCursor().IsOk());
}

TEST_F(HyperlinkTest, BlueTextOverTheOwnersBitmap) {
  const wxColour paper(250, 240, 200);
  int deleted = 0;
  // deleted is expected to reach 1 after the control is destroyed, so handing the bitmap over
  // passes its ownership to the control.
  link_->SetBitmap(
      new CountedBitmap(SolidBitmap(link_->GetSize().x, link_->GetSize().y, paper), &deleted));
  // The control is painted over white, so any pixel the bitmap fails to cover shows up as white.
  const wxBitmap shown =
      PaintInto(link_->GetSize(), *wxWHITE, [&](wxDC& dc) { link_->Render(dc); });
  const wxImage image = shown.ConvertToImage();
  int blue = 0, unpainted = 0;
  wxPoint first_ink(image.GetWidth(), image.GetHeight());
  for (int y = 0; y < image.GetHeight(); ++y) {
    for (int x = 0; x < image.GetWidth(); ++x) {
      const wxColour c(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
      if (c == *wxWHITE) ++unpainted;
      // Paper pixels are skipped. Every other pixel counts toward the first ink position, and only
      // pure blue adds to blue.
      if (c == paper) continue;
      if (c == wxColour(0, 0, 255)) ++blue;
      first_ink.x = std::min(first_ink.x, x);
      first_ink.y = std::min(first_ink.y, y);
    }
  }
  EXPECT_GT(blue, 10);
  EXPECT_EQ(unpainted, 0) << "the bitmap lies under all of it";
  // The text starts within two pixels of the control's left edge.
  EXPECT_LE(first_ink.x, 2);
  EXPECT_EQ(PixelAt(shown, image.GetWidth() - 1, 0), paper) << "no opaque text background";
  link_->Destroy();
  Settle();
  EXPECT_EQ(deleted, 1);
}

}  // namespace
