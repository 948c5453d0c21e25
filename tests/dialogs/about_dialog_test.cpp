// The About box under Xvfb: where its face puts the logo, the texts and the buttons, its
// rounded shape on the screen, closing, minimising, dragging, and what it does without
// a background or a product address.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/settings.h>
#include <wx/timer.h>

#include <common/app_util.h>
#include <common/image_util.h>
#include <common/product_info.h>
#include <domain/domain_option.h>
#include <domain/skin_layout_reader.h>
#include <window/about_dialog.h>
#include <window/base/pn_bitmap_button.h>
#include <window/base/pn_word_button.h>
#include <window/base/rk_hyperlink_ctrl.h>

#include "control_test_support.h"
#include "dialog_test_support.h"
#include "launcher_recorder.h"
#include "modal_dialog_recorder.h"
#include "test_catalogue.h"

namespace {

// The ids the tests use with FindWindow to find the box's close and minimise buttons; if they
// differ from the ids the dialog gives those children, FindWindow returns null and the assertions
// stop the test.
enum { ID_CLOSE = 2, ID_MINIMIZE = 3 };

// The colour MakeBox paints the whole background with. Every pixel check treats this exact colour
// as bare face and any other colour as something drawn on it, or on the screen as something other
// than the box.
const wxColour kFace(40, 140, 90);

// A frame that records being minimised: without a window manager X never iconizes.
class RecordingFrame : public wxFrame {
 public:
  // A parentless frame at (20, 20), 200 x 100; only its record of Iconize calls is ever checked.
  RecordingFrame() : wxFrame(nullptr, wxID_ANY, "main", wxPoint(20, 20), wxSize(200, 100)) {}
  // Records the argument instead of calling the base class, so the frame never really iconizes;
  // the minimise test compares the whole vector, so a second call or a false call would fail it.
  void Iconize(bool iconize) override { iconized.push_back(iconize); }
  std::vector<bool> iconized;
};

// First and last column of a horizontal band that differ from the face colour.
std::pair<int, int> InkColumns(const wxImage& image, int top, int bottom) {
  // first starts past the last column and last at -1, so a band with no ink returns first > last
  // (for example {401, -1} on the default box); callers assert first < second to catch that.
  int first = image.GetWidth(), last = -1;
  // Rows run from top up to but not including bottom, across the full width; the colour test is
  // exact, so a blended edge pixel of a glyph counts as ink.
  for (int y = top; y < bottom; ++y) {
    for (int x = 0; x < image.GetWidth(); ++x) {
      if (wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)) != kFace) {
        first = std::min(first, x);
        last = std::max(last, x);
      }
    }
  }
  return {first, last};
}

// Reads one pixel as a wxColour so it can be compared with kFace directly.
wxColour At(const wxImage& image, int x, int y) {
  return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

class AboutTest : public testing::Test {
 protected:
  // Runs once for the suite: the theme handlers, the staged installation and the face.xml layout,
  // which the reader is expected to load with result 0.
  static void SetUpTestSuite() {
    InstallThemeHandlers();
    UseStagedInstallation();
    ASSERT_EQ(SkinLayoutReader::Load(wxString(QBX_STAGE_DIR) + "/Themes/face.xml"), 0);
  }
  void SetUp() override {
    // Called again for each test because TearDown clears the executable path that it sets.
    UseStagedInstallation();
    // Each test gets a fresh global option object read from the product option file; the product
    // address must not be empty, because the layout and link tests expect the link to exist.
    TheDomainOption = new DomainOption(GetProductOptionPath());
    TheDomainOption->Load();
    ASSERT_FALSE(TheDomainOption->GetProductUrl().empty());
  }
  void TearDown() override {
    delete TheDomainOption;
    // Nulling the global after delete keeps later code from reaching a freed object; a test that
    // already left it null costs nothing, since deleting null does nothing.
    TheDomainOption = nullptr;
    AppUtil::SetExePathForTesting(wxString());
  }

  // A box on a plain background of the given size.
  static std::unique_ptr<AboutDialog> MakeBox(const wxSize& size = wxSize(401, 300)) {
    // The default 401 x 300 is odd in width, so centred positions use integer halves: the 80-pixel
    // logo goes to (401 - 80) / 2 = 160. EXPECT_TRUE is used because ASSERT cannot appear in a
    // function that returns a value.
    auto dialog = std::make_unique<AboutDialog>();
    EXPECT_TRUE(dialog->Create(new wxBitmap(SolidBitmap(size.x, size.y, kFace)), nullptr, wxID_ANY,
                               "About"));
    return dialog;
  }

  // The dialog's own Render draws into the DC that PaintInto supplies, so its face is checked as a
  // bitmap without showing the window.
  static wxImage Face(AboutDialog& dialog) {
    return PaintInto(dialog.GetSize(), *wxBLACK, [&](wxDC& dc) { dialog.Render(dc); })
        .ConvertToImage();
  }

  // Button sizes come from the theme's images, so the expected rectangles follow whatever images
  // are installed.
  static wxSize ImageSize(const wxString& entry) {
    return ImageUtil::GetThemeBitmap(entry, wxBITMAP_TYPE_PNG).GetSize();
  }

  // A press then a release at (3, 3), a point inside any button at least 4 pixels on each side.
  static void Click(wxWindow* button) {
    SendMouse(button, wxEVT_LEFT_DOWN, 3, 3);
    SendMouse(button, wxEVT_LEFT_UP, 3, 3);
  }

  // Records the addresses the dialog asks to open, so the link test can check them without
  // anything launching.
  LauncherRecorder launcher_;
};

TEST_F(AboutTest, FacePlacesLogoTextsAndButtons) {
  auto dialog = MakeBox(wxSize(401, 300));
  EXPECT_EQ(dialog->GetSize(), wxSize(401, 300));
  const wxImage face = Face(*dialog);

  // The 80 x 80 logo at x = (401 - 80) / 2 = 160, y = 36.
  EXPECT_NE(At(face, 200, 36), kFace);
  // Row 76 crosses the logo: columns 160 and 239 = 160 + 80 - 1 are its edges and 159 and 240 are
  // face; row 35 lies just above it and row 116 = 36 + 80 just below.
  EXPECT_NE(At(face, 160, 76), kFace);
  EXPECT_NE(At(face, 239, 76), kFace);
  EXPECT_EQ(At(face, 159, 76), kFace);
  EXPECT_EQ(At(face, 240, 76), kFace);
  EXPECT_EQ(At(face, 200, 35), kFace);
  EXPECT_EQ(At(face, 200, 116), kFace);

  // The version and notice lines are centred (equal margins, give or take the glyphs'
  // side bearings) below the logo; the white title starts at x = 20.
  for (int top : {120, 150}) {
    SCOPED_TRACE(top);
    // Bands of rows 120 to 135 and 150 to 165, one per text line.
    const auto ink = InkColumns(face, top, top + 16);
    ASSERT_LT(ink.first, ink.second);
    // The left margin is first and the right margin is 401 - 1 - last; for ink from column 100 to
    // 299 they are 100 and 101, within the allowed 3.
    EXPECT_NEAR(ink.first, 401 - 1 - ink.second, 3);
  }
  // The title band spans rows 6 to 21; its first ink must fall between columns 20 and 23, which
  // leaves room for a glyph's side bearing.
  const auto title = InkColumns(face, 6, 22);
  EXPECT_GE(title.first, 20);
  EXPECT_LE(title.first, 23);
  EXPECT_EQ(At(face, title.first, 6), kFace) << "nothing drawn above the title";

  // Window buttons in the top right corner, the link centred at y = 190, OK in the
  // bottom right corner.
  wxWindow* close = dialog->FindWindow(ID_CLOSE);
  wxWindow* minimize = dialog->FindWindow(ID_MINIMIZE);
  ASSERT_TRUE(close && minimize);
  const wxSize close_size = ImageSize("image/base/close-normal.png");
  const wxSize minimize_size = ImageSize("image/titlebar/minimize-normal.png");
  // The close button sits 4 pixels in from the right edge and 2 from the top; with a 16-pixel-wide
  // image its x is 401 - 16 - 4 = 381.
  EXPECT_EQ(close->GetRect(), wxRect(wxPoint(401 - close_size.x - 4, 2), close_size));
  EXPECT_EQ(minimize->GetRect(),
            wxRect(wxPoint(close->GetPosition().x - minimize_size.x - 1, 2), minimize_size));

  // ChildrenOf looks only at direct children, so exactly one link must be a direct child of the
  // box.
  const auto links = ChildrenOf<RkHyperlinkCtrl>(dialog.get());
  ASSERT_EQ(links.size(), 1u);
  const wxRect link = links[0]->GetRect();
  EXPECT_EQ(link.y, 190);
  // The link is centred as if it were 8 pixels wider, with integer division; a 100-pixel link
  // gives (401 - 108) / 2 = 146.
  EXPECT_EQ(link.x, (401 - (link.width + 8)) / 2);

  wxWindow* ok = dialog->FindWindow(wxID_OK);
  ASSERT_NE(dynamic_cast<PnWordButton*>(ok), nullptr);
  // The label carries two spaces on each side; the label test translates this exact string, spaces
  // included.
  EXPECT_EQ(ok->GetLabel(), "  Ok  ");
  // GetRight and GetBottom are the last pixel inside, so 380 and 279 leave exactly 20 pixels free
  // to the right and below.
  EXPECT_EQ(ok->GetRect().GetRight(), 401 - 20 - 1);
  EXPECT_EQ(ok->GetRect().GetBottom(), 300 - 20 - 1);
  EXPECT_GT(ok->GetPosition().y, link.GetBottom());
}

TEST_F(AboutTest, OkKeepsTwentyPixelsFromTheEdgesWhateverTheLabel) {
  // Measured on a temporary box that is destroyed at the end of the statement, before the
  // catalogue below is active.
  const int english = MakeBox()->FindWindow(wxID_OK)->GetSize().x;
  {
    // The catalogue is active only inside this block and maps the OK label to a far longer one.
    TestCatalogue german(wxGetHomeDir() + "/catalogue",
                         {{"  Ok  ", "  Einverstanden und schließen  "}});
    ASSERT_TRUE(german.IsActive());
    // A different box size shows that the position is worked out from the box's size and not from
    // 401 x 300.
    auto dialog = MakeBox(wxSize(420, 260));
    wxWindow* ok = dialog->FindWindow(wxID_OK);
    EXPECT_GT(ok->GetSize().x, english + 100);
    // x = 420 - width - 20 and y = 260 - height - 20, from the button's actual size.
    EXPECT_EQ(ok->GetPosition(), wxPoint(420 - ok->GetSize().x - 20, 260 - ok->GetSize().y - 20));
  }
  // Relabelled later, the button moves with its new size.
  auto dialog = MakeBox();
  auto* ok = dynamic_cast<PnWordButton*>(dialog->FindWindow(wxID_OK));
  // Changing the label after creation must resize the button and move it again to keep the
  // 20-pixel margins.
  ok->SetLabel("  A label much longer than before  ", ok->GetFont());
  EXPECT_GT(ok->GetSize().x, english);
  EXPECT_EQ(ok->GetPosition(), wxPoint(401 - ok->GetSize().x - 20, 300 - ok->GetSize().y - 20));
}

// On the screen the corners are cut with radius 8: what shows there is not the box.
TEST_F(AboutTest, ShapeCutsTheCorners) {
  auto dialog = MakeBox(wxSize(401, 300));
  // Shown for real on the display, so the shape the window has on the screen can be read back.
  dialog->Show();
  const wxRect rect = dialog->GetScreenRect();
  // Polls one pixel at the top middle until the face colour appears there, for up to the default
  // 3000 ms.
  ASSERT_TRUE(WaitUntil([&] {
    return At(GrabScreen(wxRect(rect.x + 200, rect.y, 1, 1)), 0, 0) == kFace;
  })) << "the box never showed";
  const wxImage screen = GrabScreen(rect);
  // Saved in the working directory so the shape can be looked at after a run.
  screen.SaveFile("about-shape.png", wxBITMAP_TYPE_PNG);
  EXPECT_EQ(At(screen, 200, 0), kFace) << "top middle";
  EXPECT_EQ(At(screen, 0, 150), kFace) << "left middle";
  EXPECT_EQ(At(screen, 10, 10), kFace);
  // With a radius of 8, the four outermost corner pixels and (1, 1) lie outside the rounded shape,
  // while (10, 10) lies inside it.
  for (const wxPoint& corner :
       {wxPoint(0, 0), wxPoint(400, 0), wxPoint(0, 299), wxPoint(400, 299), wxPoint(1, 1)}) {
    EXPECT_NE(At(screen, corner.x, corner.y), kFace) << corner.x << "," << corner.y;
  }
}

// The shipped theme's box, shown as a user sees it; the screenshot stays beside the test.
TEST_F(AboutTest, ShippedBoxShowsEverythingInsideItsFace) {
  AboutDialog dialog;
  ASSERT_TRUE(
      dialog.Create(ImageUtil::LoadThemeBitmap("image/base/background.png", wxBITMAP_TYPE_PNG),
                    nullptr, wxID_ANY, wxGetTranslation("About")));
  // A rectangle at the origin with the dialog's size; each child's rectangle is checked against it
  // in the dialog's own coordinates.
  const wxRect face(dialog.GetSize());
  for (wxWindow* child : dialog.GetChildren()) {
    EXPECT_TRUE(face.Contains(child->GetRect())) << child->GetClassInfo()->GetClassName();
  }
  dialog.Show();
  const wxRect rect = dialog.GetScreenRect();
  // The condition never holds, so this only pumps events for 500 ms to let the box paint before
  // the screen is grabbed.
  WaitUntil([] { return false; }, 500);
  GrabScreen(rect).SaveFile("about-box.png", wxBITMAP_TYPE_PNG);
}

TEST_F(AboutTest, CloseAndOkEndTheBoxWithZero) {
  // Both ids are cast to int so they can share one initializer list.
  for (wxWindowID id : {int(ID_CLOSE), int(wxID_OK)}) {
    SCOPED_TRACE(id);
    auto dialog = MakeBox();
    // If a click does nothing, the safety timer ends the box with 99 after 5 s, which fails the
    // check below instead of hanging the run.
    wxTimer safety;
    safety.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { dialog->EndModal(99); });
    safety.StartOnce(5000);
    // The click is queued to run once ShowModal's loop is dispatching events.
    dialog->CallAfter([&] { Click(dialog->FindWindow(id)); });
    EXPECT_EQ(dialog->ShowModal(), 0);
    EXPECT_FALSE(dialog->IsShown());
  }
}

// Escape closes the box as its close button does.
TEST_F(AboutTest, EscapeClosesTheBoxAsItsCloseButtonDoes) {
  auto dialog = MakeBox();
  // 0 is what the close button returns; kStillOpen would mean Escape was ignored.
  EXPECT_EQ(ShowAndPressEscape([&] { return dialog->ShowModal(); }), 0);
  EXPECT_FALSE(dialog->IsShown());
}

TEST_F(AboutTest, MinimiseIconizesTheTopWindowNotTheBox) {
  // A raw new: the frame is later freed through Destroy.
  auto* frame = new RecordingFrame;
  frame->Show();
  wxTheApp->SetTopWindow(frame);
  auto dialog = MakeBox();
  dialog->Show();
  Settle();
  Click(dialog->FindWindow(ID_MINIMIZE));
  // Exactly one Iconize(true), and it reaches the main frame rather than the box.
  EXPECT_EQ(frame->iconized, std::vector<bool>{true});
  EXPECT_TRUE(dialog->IsShown());
  EXPECT_FALSE(dialog->IsIconized());

  // With no main window the box would be its own top window: nothing happens.
  frame->Destroy();
  Settle();
  wxTheApp->SetTopWindow(nullptr);
  Click(dialog->FindWindow(ID_MINIMIZE));
  EXPECT_TRUE(dialog->IsShown());
  EXPECT_FALSE(dialog->IsIconized());
}

TEST_F(AboutTest, DraggingTheSurfaceMovesTheBoxAndTheLinkOpensThePage) {
  auto dialog = MakeBox();
  dialog->Show();
  Settle();
  const wxPoint start = dialog->GetPosition();
  // Pressed on bare surface, left of OK and below the link, so no child takes the press.
  const wxPoint press = dialog->ClientToScreen(wxPoint(60, 250));
  auto send = [&](wxEventType type, const wxPoint& screen, bool left_down) {
    // The client point is recomputed on each call because the box moves during the drag, which
    // shifts the client position of the same screen point.
    const wxPoint client = dialog->ScreenToClient(screen);
    SendMouse(dialog.get(), type, client.x, client.y, false, left_down);
  };
  send(wxEVT_LEFT_DOWN, press, true);
  send(wxEVT_MOTION, press + wxPoint(30, 10), true);
  // The box moves by the pointer's offset from the press point: (30, 10).
  EXPECT_EQ(dialog->GetPosition(), start + wxPoint(30, 10));
  send(wxEVT_MOTION, press + wxPoint(-50, 40), true);
  // The offset is still measured from the first press and not from the last position: (-50, 40),
  // not (-20, 50).
  EXPECT_EQ(dialog->GetPosition(), start + wxPoint(-50, 40));
  send(wxEVT_LEFT_UP, press + wxPoint(-50, 40), false);
  EXPECT_FALSE(dialog->HasCapture());

  RkHyperlinkCtrl* link = ChildrenOf<RkHyperlinkCtrl>(dialog.get()).at(0);
  const wxPoint before = dialog->GetPosition();
  // A press on the link must open the product address exactly once and neither capture the mouse
  // nor start a drag.
  SendMouse(link, wxEVT_LEFT_DOWN, 2, 2);
  EXPECT_EQ(launcher_.opened, std::vector<wxString>{TheDomainOption->GetProductUrl()});
  EXPECT_FALSE(dialog->HasCapture());
  EXPECT_EQ(dialog->GetPosition(), before);
}

TEST_F(AboutTest, NoProductAddressMeansNoLink) {
  delete TheDomainOption;
  // A file name that nothing creates, so the loaded options have no product address.
  TheDomainOption = new DomainOption(wxGetHomeDir() + "/no-option.cfg");
  TheDomainOption->Load();
  EXPECT_TRUE(ChildrenOf<RkHyperlinkCtrl>(MakeBox().get()).empty());
  delete TheDomainOption;
  TheDomainOption = nullptr;
  // Then with no option object at all: the box must still be made, without a link but with OK.
  auto dialog = MakeBox();
  EXPECT_TRUE(ChildrenOf<RkHyperlinkCtrl>(dialog.get()).empty());
  EXPECT_NE(dialog->FindWindow(wxID_OK), nullptr);
}

// Without a background there is no box at all, never a shaped window of no size.
TEST_F(AboutTest, BackgroundThatCannotBeLoadedMeansNoBox) {
  ModalDialogRecorder recorder;
  // A failed Create must leave the number of top-level windows unchanged.
  const size_t windows = wxTopLevelWindows.GetCount();
  // Three failing backgrounds: null, an empty bitmap, and the result of loading a file that does
  // not exist.
  for (wxBitmap* background :
       {static_cast<wxBitmap*>(nullptr), new wxBitmap(),
        ImageUtil::LoadThemeBitmap("image/base/no-such-picture.png", wxBITMAP_TYPE_PNG)}) {
    AboutDialog dialog;
    EXPECT_FALSE(dialog.Create(background, nullptr, wxID_ANY, "About"));
    EXPECT_EQ(wxTopLevelWindows.GetCount(), windows);
    // An uncreated dialog returns wxID_CANCEL from ShowModal, and the recorder must see no dialog
    // shown.
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
  }
  EXPECT_EQ(recorder.count(), 0) << "no box was shown";
}

TEST_F(AboutTest, NoticeCarriesTheBuildYear) {
  const std::string build_date = __DATE__;
  // __DATE__ pads a one-digit day with a space, so the year is taken after the last space and
  // never after the first.
  const wxString year = build_date.substr(build_date.rfind(' ') + 1);
  const wxString notice = AboutDialog::GetNoticeText();
  EXPECT_EQ(notice, wxString::FromUTF8("Copyright © ") + year + " Kestrova. All rights reserved.");
  // Only the template is translated; the sign, the year and the name are inserted unchanged.
  TestCatalogue german(wxGetHomeDir() + "/catalogue", {{"Copyright %s. All rights reserved.",
                                                        "Copyright %s. Alle Rechte vorbehalten."}});
  ASSERT_TRUE(german.IsActive());
  EXPECT_EQ(AboutDialog::GetNoticeText(),
            wxString::FromUTF8("Copyright © ") + year + " Kestrova. Alle Rechte vorbehalten.");
}

}  // namespace
