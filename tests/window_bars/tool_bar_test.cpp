/*
 * Tests a tool bar of word buttons built from a theme. It checks that the buttons stand in one
 * row, that each face is cut from its theme picture into caps around its label, that each click
 * sends its own code, and that the buttons are disabled between a begin code and an end code. The
 * fixture builds the bar on a root panel over the theme's tool bar strip and attaches a recorder
 * that collects the codes the bar sends. Made-theme tests fill the theme through FillTheme before
 * building the bar, and may change single layout entries in between.
 */
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <wx/settings.h>
#include <wx/uiaction.h>

#include <common/image_util.h>
#include <common/theme_names.h>
#include <domain/skin_layout.h>
#include <window/base/gvu_observer.h>
#include <window/base/pn_word_button.h>
#include <window/notify_code.h>
#include <window/tm_tool_bar.h>

#include "bars_fixture.h"
#include "test_catalogue.h"
#include "tool_bar_buttons.h"

using testing::HasSubstr;

namespace {

class ToolBarTest : public BarsTest {
 protected:
  // A tool bar built as the main frame builds it: id 2003 on the root panel, over the
  // strip (x, y, W - x, height) of "/face/toolbar".
  TmToolBar* MakeToolBar() {
    TmPieceWindow* root = MakeRoot();
    // The strip picture and the bar's position come from the same layout entry with the same flag,
    // so the bar's rectangle matches the picture it is given.
    wxBitmap* strip = CutStrip(root, ThemeLayout::kToolBar, false);
    auto* bar = new TmToolBar(strip, root, 2003, StripPosition(ThemeLayout::kToolBar, false),
                              strip->GetSize(), wxTAB_TRAVERSAL | wxBORDER_NONE);
    // The recorder observes the bar, so every code the bar sends to its observers lands in
    // recorder_.codes.
    bar->Attach(&recorder_);
    Settle();
    return bar;
  }

  // Tool button pictures 60 x 30: a 20-pixel left cap, a 4-pixel centre, a 36-pixel right
  // cap; the pictures named in `missing` left out.
  static void FillTheme(ThemeFixture* theme, const std::vector<wxString>& missing = {}) {
    theme->AddPicture(ThemePicture::kScreen, Picture(600, 400, wxColour(240, 240, 240)));
    for (const auto& button : kToolBarButtons) {
      for (const char* state :
           {ThemePicture::kNormal, ThemePicture::kCurrent, ThemePicture::kPressed}) {
        const wxString entry = ThemePicture::FaceOf(button.picture, state);
        // A state picture named in missing is never added, so the bar meets a theme without that
        // file.
        if (std::find(missing.begin(), missing.end(), entry) != missing.end()) continue;
        theme->AddPicture(entry, Picture(60, 30, wxColour(100, 120, 140)));
      }
      // The right cap is whatever the picture width leaves over: 60 - 20 - 4 = 36.
      SetLayout(button.slices, wxRect(20, 0, 4, 0));
      // The text colour entry carries red, green and blue in x, y and width, as the first test
      // reads them back.
      SetLayout(ThemeLayout::TextColourOf(button.slices), wxRect(10, 20, 30, 0));
    }
    SetLayout(ThemeLayout::kToolBar, wxRect(0, 40, 600, 32));
    SetLayout(ThemeLayout::kToolBarLayout, wxRect(10, 0, 5, 0));
    // In the font entry, x is the bold flag (0 here, so default weight) and height is the point
    // size (10).
    SetLayout(ThemeLayout::kToolBarFont, wxRect(0, 0, 0, 10));
  }

  // This returns null when no window has the id or that window is not a word button, which is how
  // a left-out button shows.
  static PnWordButton* Button(TmToolBar* bar, int id) {
    return dynamic_cast<PnWordButton*>(bar->FindWindow(id));
  }

  // Ids 1 to 4 are the buttons in row order, and absent ones are skipped, so the result keeps row
  // order.
  static std::vector<PnWordButton*> Present(TmToolBar* bar) {
    std::vector<PnWordButton*> buttons;
    for (int id = 1; id <= 4; ++id) {
      if (PnWordButton* button = Button(bar, id)) buttons.push_back(button);
    }
    return buttons;
  }

  // The buttons stand in one row at y 0 from the layout's x, with its width as the gap.
  static void ExpectRow(TmToolBar* bar) {
    const wxRect layout = LayoutRect(ThemeLayout::kToolBarLayout);
    int x = layout.x;
    for (PnWordButton* button : Present(bar)) {
      SCOPED_TRACE(button->GetLabel().ToStdString());
      EXPECT_EQ(button->GetPosition(), wxPoint(x, 0));
      // With the made theme's start of 10 and gap of 5, a first button 70 wide puts the second at
      // 10 + 70 + 5 = 85.
      x += button->GetSize().GetWidth() + layout.width;
    }
  }

  // Tests clear it before a step so that they read only that step's codes.
  Recorder recorder_;
};

TEST_F(ToolBarTest, FourButtonsInARowFromTheBuiltTheme) {
  UseStageTheme();
  TmToolBar* bar = MakeToolBar();
  const wxRect strip = LayoutRect(ThemeLayout::kToolBar);
  EXPECT_EQ(bar->GetRect(),
            wxRect(strip.x, strip.y, frame_->GetClientSize().GetWidth() - strip.x, strip.height));
  ASSERT_EQ(Present(bar).size(), 4u);
  ExpectRow(bar);
  const wxRect font = LayoutRect(ThemeLayout::kToolBarFont);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(kToolBarButtons[i].label);
    PnWordButton* button = Button(bar, i + 1);
    const wxBitmap normal = ImageUtil::GetThemeBitmap(
        ThemePicture::FaceOf(kToolBarButtons[i].picture, ThemePicture::kNormal), wxBITMAP_TYPE_PNG);
    EXPECT_EQ(button->GetLabel(), kToolBarButtons[i].label);
    EXPECT_EQ(button->GetSize().GetHeight(), normal.GetHeight());
    EXPECT_EQ(button->GetFont().GetPointSize(), font.height);
    EXPECT_EQ(
        button->GetFont().GetWeight(),
        font.x ? wxFONTWEIGHT_BOLD : wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetWeight());
    const wxRect colour = LayoutRect(ThemeLayout::TextColourOf(kToolBarButtons[i].slices));
    EXPECT_EQ(button->GetForegroundColour(), wxColour(colour.x, colour.y, colour.width));
    // The whole row lies on the bar.
    EXPECT_LE(button->GetRect().GetRight(), bar->GetSize().GetWidth() - 1);
  }
}

TEST_F(ToolBarTest, GapsAndStartFollowTheLayout) {
  FillTheme(&theme_);
  UseMadeTheme();
  TmToolBar* bar = MakeToolBar();
  ASSERT_EQ(Present(bar).size(), 4u);
  EXPECT_EQ(Button(bar, 1)->GetPosition(), wxPoint(10, 0));
  ExpectRow(bar);
  // Each face is its caps plus the label.
  PnWordButton* add = Button(bar, 1);
  // The width is left cap plus label width plus right cap, and the height is the picture's 30
  // pixels.
  EXPECT_EQ(add->GetSize(), wxSize(20 + add->GetTextExtent("Add File").x + 36, 30));
}

TEST_F(ToolBarTest, EachClickNotifiesItsCode) {
  UseStageTheme();
  TmToolBar* bar = MakeToolBar();
  const std::vector<std::pair<int, int>> clicks = {{1, NOTIFY_ADD_FILES},
                                                   {2, NOTIFY_ADD_FOLDER},
                                                   {3, NOTIFY_DELETE_SELECTED},
                                                   {4, NOTIFY_CLEAR_ALL}};
  for (const auto& [id, code] : clicks) {
    SCOPED_TRACE(id);
    recorder_.codes.clear();
    recorder_.arguments.clear();
    Click(Button(bar, id));
    EXPECT_EQ(recorder_.codes, std::vector<int>{code});
    EXPECT_EQ(recorder_.arguments, std::vector<void*>{nullptr});
    // The bar keeps the last code it sent, which can be read through GetCode.
    EXPECT_EQ(bar->GetCode(), code);
  }
}

TEST_F(ToolBarTest, AddingAndConvertingDisableTheButtons) {
  UseStageTheme();
  TmToolBar* bar = MakeToolBar();
  GvuSubject list;  // the file list, as the main frame wires it
  list.Attach(bar);
  const std::vector<std::pair<int, bool>> steps = {
      // code sent, buttons enabled afterwards
      {NOTIFY_CONVERT_BEGIN, false},
      {NOTIFY_OPEN_SOURCE_FOLDER, false},
      {NOTIFY_SHOW_START_BUTTON, false},
      {NOTIFY_SHOW_STOP_BUTTON, false},
      {NOTIFY_CONVERT_ALL, false},
      {NOTIFY_ADD_FILES, false},
      {NOTIFY_ROW_ADDING, false},
      {NOTIFY_CONVERT_END, true},
      {NOTIFY_ADD_BEGIN, false},
      {NOTIFY_ADD_FOLDER, false},
      {NOTIFY_DELETE_SELECTED, false},
      {NOTIFY_CLEAR_ALL, false},
      {NOTIFY_SELECT_ALL, false},
      {NOTIFY_SELECT_INVERT, false},
      {NOTIFY_CELL_CHANGING, false},
      {NOTIFY_USE_CUSTOM_FOLDER, false},
      {NOTIFY_PREFERENCE, false},
      {NOTIFY_ADD_END, true},
      {NOTIFY_ADD_END, true},
      {NOTIFY_CONVERT_BEGIN, false},
      {NOTIFY_CONVERT_BEGIN, false},
      {NOTIFY_ADD_END, true},
  };
  // By this table, codes other than the begin and end ones leave the state alone, and a repeated
  // ADD_END keeps the buttons enabled. One ADD_END after two CONVERT_BEGINs enables them again, so
  // begins are not counted.
  for (const auto& [code, enabled] : steps) {
    list.SetCode(code);
    list.Notify(nullptr);
    for (PnWordButton* button : Present(bar)) {
      EXPECT_EQ(button->IsEnabled(), enabled)
          << "after code " << code << ", " << button->GetLabel().ToStdString();
    }
  }
  EXPECT_TRUE(recorder_.codes.empty());  // the tool bar sends nothing of its own
}

// Through the X server's own pointer: a disabled button takes no click.
TEST_F(ToolBarTest, RealClicksReachOnlyEnabledButtons) {
  UseStageTheme();
  TmToolBar* bar = MakeToolBar();
  // Raising the frame keeps the simulated pointer from landing on some other window.
  frame_->Raise();
  Settle();
  wxUIActionSimulator sim;
  auto click = [&](int id) {
    // The offset of 8, 8 from the top-left corner puts the pointer on the button itself.
    sim.MouseMove(Button(bar, id)->GetScreenRect().GetPosition() + wxPoint(8, 8));
    Settle();
    sim.MouseClick();
    Settle();
  };
  GvuSubject list;
  list.Attach(bar);
  click(3);
  EXPECT_EQ(recorder_.codes, std::vector<int>{NOTIFY_DELETE_SELECTED});
  list.SetCode(NOTIFY_CONVERT_BEGIN);
  list.Notify(nullptr);
  // Both clicks come while conversion has disabled the buttons, so the recorded codes must not
  // change.
  click(1);
  click(4);
  EXPECT_EQ(recorder_.codes, std::vector<int>{NOTIFY_DELETE_SELECTED});
  list.SetCode(NOTIFY_CONVERT_END);
  list.Notify(nullptr);
  click(4);
  EXPECT_EQ(recorder_.codes, (std::vector<int>{NOTIFY_DELETE_SELECTED, NOTIFY_CLEAR_ALL}));
}

TEST_F(ToolBarTest, RelabelFollowsTheLanguageAndKeepsTheState) {
  UseStageTheme();
  TmToolBar* bar = MakeToolBar();
  std::vector<int> english;
  for (PnWordButton* button : Present(bar)) english.push_back(button->GetSize().GetWidth());

  GvuSubject list;
  list.Attach(bar);
  // Adding has begun, so every button is disabled, and Relabel must keep that state.
  list.SetCode(NOTIFY_ADD_BEGIN);
  list.Notify(nullptr);

  TestCatalogue german(theme_.folder() + "/catalogue", {{"Add File", "Datei hinzufügen"},
                                                        {"Add Folder", "Ordner hinzufügen"},
                                                        {"Delete", "Löschen"},
                                                        {"Clear All", "Alle entfernen"}});
  ASSERT_TRUE(german.IsActive());
  bar->Relabel();
  EXPECT_EQ(Button(bar, 1)->GetLabel(), wxString::FromUTF8("Datei hinzufügen"));
  EXPECT_EQ(Button(bar, 4)->GetLabel(), "Alle entfernen");
  // The longer label widens its button and pushes the others along.
  EXPECT_GT(Button(bar, 1)->GetSize().GetWidth(), english[0]);
  const wxRect row = LayoutRect(ThemeLayout::kToolBarLayout);
  // Button 2 now starts past where it stood in English, that is, past start + first English width
  // + gap.
  EXPECT_GT(Button(bar, 2)->GetPosition().x, row.x + english[0] + row.width);
  ExpectRow(bar);
  for (PnWordButton* button : Present(bar)) EXPECT_FALSE(button->IsEnabled());

  german.Deactivate();
  bar->Relabel();
  EXPECT_EQ(Button(bar, 1)->GetLabel(), "Add File");
  std::vector<int> again;
  for (PnWordButton* button : Present(bar)) again.push_back(button->GetSize().GetWidth());
  // Switching back restores every width exactly, so relabelling shrinks buttons as well as
  // widening them.
  EXPECT_EQ(again, english);
  ExpectRow(bar);
}

TEST_F(ToolBarTest, FontEntryGivesWeightAndUsableSizesOnly) {
  const int default_size = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetPointSize();
  struct Case {
    const char* name;
    bool present;
    wxRect font;
    int size;
    bool bold;
  };
  // A zero or negative height falls back to the default size, while any nonzero x, even -1, gives
  // bold.
  const std::vector<Case> cases = {
      {"13 point bold", true, {1, 0, 0, 13}, 13, true},
      {"size 0", true, {0, 0, 0, 0}, default_size, false},
      {"negative size, bold", true, {-1, 0, 0, -4}, default_size, true},
      {"no entry", false, {}, default_size, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh theme, so an entry changed by one case cannot reach the next.
    ThemeFixture theme;
    FillTheme(&theme);
    if (c.present) {
      SetLayout(ThemeLayout::kToolBarFont, c.font);
    } else {
      RemoveLayout(ThemeLayout::kToolBarFont);
    }
    UseMadeTheme(&theme);
    TmToolBar* bar = MakeToolBar();
    for (PnWordButton* button : Present(bar)) {
      EXPECT_EQ(button->GetFont().GetPointSize(), c.size);
      EXPECT_EQ(button->GetFont().GetWeight() == wxFONTWEIGHT_BOLD, c.bold);
    }
    ExpectRow(bar);
    CloseFrame();
  }
}

TEST_F(ToolBarTest, ButtonsThatCannotBeDrawnAreLeftOut) {
  struct Case {
    const char* name;
    std::vector<wxString> missing;
    std::function<void()> damage_layout;
    std::vector<int> present;
    const char* logged;
  };
  // In "slices wider than the image", the left cap of 50 plus the centre of 10 takes all 60 pixels
  // and leaves no right cap. A missing pointer-over or pressed picture is only logged, and the
  // button stays.
  const std::vector<Case> cases = {
      {"normal image missing",
       {ThemePicture::FaceOf(ThemePicture::kDeleteButton, ThemePicture::kNormal)},
       [] {},
       {1, 2, 4},
       "image/toolbar/delete-normal.png is missing"},
      {"slice entry missing",
       {},
       [] { RemoveLayout(ThemeLayout::kAddFolderSlices); },
       {1, 3, 4},
       "the Add Folder button is left out"},
      {"slices wider than the image",
       {},
       [] { SetLayout(ThemeLayout::kAddFileSlices, wxRect(50, 0, 10, 0)); },
       {2, 3, 4},
       "the Add File button is left out"},
      {"no left cap",
       {},
       [] { SetLayout(ThemeLayout::kClearAllSlices, wxRect(0, 0, 4, 0)); },
       {1, 2, 3},
       "the Clear All button is left out"},
      {"pointer-over and pressed images missing",
       {ThemePicture::FaceOf(ThemePicture::kAddFileButton, ThemePicture::kCurrent),
        ThemePicture::FaceOf(ThemePicture::kAddFileButton, ThemePicture::kPressed)},
       [] {},
       {1, 2, 3, 4},
       "image/toolbar/add-file-current.png is missing"},
      {"every layout entry missing", {}, [] { TheSkinLayout->clear(); }, {}, "left out"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ThemeFixture theme;
    FillTheme(&theme, c.missing);
    c.damage_layout();
    UseMadeTheme(&theme);
    // Clearing every entry also removes the strip that MakeToolBar cuts the bar's picture from, so
    // the strip is put back.
    if (!TheSkinLayout->count(ThemeLayout::kToolBar)) {
      SetLayout(ThemeLayout::kToolBar, wxRect(0, 40, 600, 32));
    }
    TmToolBar* bar = MakeToolBar();
    std::vector<int> present;
    for (PnWordButton* button : Present(bar)) present.push_back(button->GetId());
    EXPECT_EQ(present, c.present);
    EXPECT_THAT(ReadLog(), HasSubstr(c.logged));
    ExpectRow(bar);
    // What is there keeps working: notifications, relabelling, clicks.
    GvuSubject list;
    list.Attach(bar);
    // Begin followed by end must leave every remaining button enabled, as the loop below checks.
    list.SetCode(NOTIFY_CONVERT_BEGIN);
    list.Notify(nullptr);
    list.SetCode(NOTIFY_CONVERT_END);
    list.Notify(nullptr);
    bar->Relabel();
    for (PnWordButton* button : Present(bar)) {
      EXPECT_TRUE(button->IsEnabled());
      // The pointer-over face stands in by the normal one when missing.
      SendMouse(button, wxEVT_ENTER_WINDOW, 2, 2);
      PaintInto(button->GetSize(), *wxBLACK, [&](wxDC& dc) { button->Render(dc); });
      SendMouse(button, wxEVT_LEAVE_WINDOW, -5, 2);
    }
    // When every button is left out, there is nothing to click.
    if (!c.present.empty()) {
      recorder_.codes.clear();
      Click(Button(bar, c.present.back()));
      EXPECT_EQ(recorder_.codes.size(), 1u);
    }
    CloseFrame();
  }
}

}  // namespace
