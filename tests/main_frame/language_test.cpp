// A language change reaching the built main window as the menu bar sends it (a queued
// EVT_LANGUAGE_CHANGED): the choice is saved and every panel is labelled again, and the
// converter's texts follow, so rows added later read in the new language.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <gtk/gtk.h>

#include <common/custom_event_types.h>
#include <common/product_info.h>
#include <domain/domain_convert.h>
#include <domain/language_setting.h>
#include <domain/language_util.h>
#include <window/base/pn_word_button.h>
#include <window/base/rk_menu_bar.h>
#include <window/base/rk_menu_button.h>
#include <window/menu_ids.h>
#include <window/output_window.h>
#include <window/select_window.h>
#include <window/text_language.h>
#include <window/tm_menu_bar.h>
#include <window/tm_tool_bar.h>

#include "control_test_support.h"
#include "main_frame_fixture.h"
#include "test_files_wx.h"

namespace {

class LanguageChangeTest : public MainFrameTest {
 protected:
  void TearDown() override {
    MainFrameTest::TearDown();
    LanguageUtil::SetLanguage(kLanguageEnglish, nullptr);
  }

  // Queues the change as the Language menu does and lets it run.
  void ChooseLanguage(int language) {
    auto* event = new wxCommandEvent(EVT_LANGUAGE_CHANGED, frame_->GetId());
    event->SetInt(language);
    frame_->GetEventHandler()->QueueEvent(event);
    Settle();
  }

  // What the panels show, in one record.
  struct Labels {
    wxString tool_button, menu_item, column, status_text, output_caption;
    int titles_width = 0;
    wxSize start_icon;
    wxImage guide;
  };
  Labels Shown() {
    Labels labels;
    labels.tool_button = static_cast<PnWordButton*>(Panel(2003)->FindWindow(1))->GetLabel();
    auto* menu_bar = static_cast<TmMenuBar*>(Panel(2002));
    labels.menu_item = menu_bar->GetFileMenu()->GetLabelText(ID_ADD_FILES);
    for (RkMenuButton* title : menu_bar->GetMenuControl()->GetTitles()) {
      labels.titles_width += title->GetSize().x;
    }
    auto* list = static_cast<SelectWindow*>(Panel(2006));
    labels.column = list->GetGrid()->GetColLabelValue(0);
    labels.status_text = list->GetConverter()->GetTexts()->not_converted;
    labels.output_caption = static_cast<OutputWindow*>(Panel(2007))->GetStartButton()->GetLabel();
    labels.start_icon = frame_->GetStartIcon().GetSize();
    labels.guide = PaintInto(Panel(2006)->GetSize(), *wxBLACK, [&](wxDC& dc) {
                     frame_->DrawGuide(dc);
                   }).ConvertToImage();
    return labels;
  }

  static std::string LanguageFile() { return ReadFile(GetLanguageFilePath()); }
};

TEST_F(LanguageChangeTest, ChoosingGermanSavesItAndRelabelsEveryPanel) {
  ASSERT_TRUE(BuildFrame());
  const Labels english = Shown();
  EXPECT_EQ(english.tool_button, "Add File");
  EXPECT_EQ(english.column, "File Name");
  EXPECT_EQ(english.status_text, "Not Converted");

  ChooseLanguage(kLanguageGerman);
  EXPECT_EQ(LanguageFile(), "89");
  const Labels german = Shown();
  EXPECT_EQ(german.tool_button, wxString::FromUTF8("Datei hinzufügen"));
  EXPECT_EQ(german.menu_item, wxGetTranslation("Add File(s)..."));
  EXPECT_NE(german.menu_item, english.menu_item);
  EXPECT_NE(german.titles_width, english.titles_width) << "menu titles not measured again";
  EXPECT_EQ(german.column, "Dateiname");
  EXPECT_EQ(german.output_caption, wxGetTranslation("Start "));
  EXPECT_NE(german.output_caption, english.output_caption);
  // Rows added from now on read "Not Converted" in German.
  EXPECT_EQ(german.status_text, "Nicht konvertiert");
  // The guide: its Start icon carries the new label, and its texts changed.
  EXPECT_NE(german.start_icon, english.start_icon);
  EXPECT_EQ(german.start_icon.y, 24);
  EXPECT_NE(memcmp(german.guide.GetData(), english.guide.GetData(),
                   3 * german.guide.GetWidth() * german.guide.GetHeight()),
            0);
  // The tool bar's row still fits the window.
  wxWindow* clear_all = Panel(2003)->FindWindow(4);
  EXPECT_LE(clear_all->GetRect().GetRight(), Panel(2003)->GetSize().x);

  ChooseLanguage(kLanguageEnglish);
  EXPECT_EQ(LanguageFile(), "58");
  const Labels back = Shown();
  EXPECT_EQ(back.tool_button, english.tool_button);
  EXPECT_EQ(back.menu_item, english.menu_item);
  EXPECT_EQ(back.titles_width, english.titles_width);
  EXPECT_EQ(back.column, english.column);
  EXPECT_EQ(back.status_text, english.status_text);
  EXPECT_EQ(back.start_icon, english.start_icon);
}

TEST_F(LanguageChangeTest, TheLanguageInUseChosenAgainIsSavedAndRelabelledAgain) {
  ASSERT_TRUE(BuildFrame());
  wxRemoveFile(GetLanguageFilePath());
  ChooseLanguage(kLanguageEnglish);
  EXPECT_EQ(LanguageFile(), "58");
  EXPECT_EQ(Shown().tool_button, "Add File");
}

TEST_F(LanguageChangeTest, TheFrameStartsInTheSavedLanguage) {
  WriteLanguageSetting(kLanguageGerman);
  ASSERT_TRUE(BuildFrame());
  const Labels german = Shown();
  EXPECT_EQ(german.tool_button, wxString::FromUTF8("Datei hinzufügen"));
  EXPECT_EQ(german.column, "Dateiname");
  EXPECT_EQ(german.status_text, "Nicht konvertiert");
  auto* menu_bar = static_cast<TmMenuBar*>(Panel(2002));
  EXPECT_TRUE(menu_bar->GetHelpMenu()->IsChecked(kLanguageGerman));
}

// A language switch reads the rows anew (the converter's texts, the labels): an Output
// Name still being edited is committed first, as every command that reads rows does.
TEST_F(LanguageChangeTest, AnOpenOutputNameEditIsCommittedBeforeTheSwitch) {
  ASSERT_TRUE(BuildFrame());
  auto* list = static_cast<SelectWindow*>(Panel(2006));
  wxArrayString cells;
  for (const char* text : {"eng.epub", "1KB", "0", "eng", "Not Converted", "/b/eng.epub", "/b"})
    cells.Add(text);
  list->AppendRow(cells);
  WbGrid* grid = list->GetGrid();
  grid->Show();
  grid->SetGridCursor(0, 3);
  grid->EnableCellEditControl();
  ASSERT_TRUE(grid->IsCellEditControlShown());
  dynamic_cast<wxTextCtrl*>(grid->GetCellEditorNoRef(0, 3)->GetControl())->SetValue("eng-v2");
  ChooseLanguage(kLanguageGerman);
  EXPECT_FALSE(grid->IsCellEditControlEnabled());
  EXPECT_EQ(grid->GetCellValue(0, 3), "eng-v2");
}

// Han characters are drawn in the letterforms of the language the windows show, through
// the windows' own drawing and in GTK's widgets alike, and follow a switch. The program
// keeps the C locale, so without this fontconfig picks the Japanese face for all of them.
TEST_F(LanguageChangeTest, HanCharactersTakeTheLetterformsOfTheLanguageShown) {
  ASSERT_TRUE(BuildFrame());
  // 直 differs between the Chinese and the Japanese faces.
  const wxString han = wxString::FromUTF8("\xE7\x9B\xB4");
  const auto drawn = [&](const wxString& face) {
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.SetPointSize(36);
    if (!face.empty()) font.SetFaceName(face);
    return PaintInto(wxSize(64, 64), *wxWHITE,
                     [&](wxDC& dc) {
                       dc.SetFont(font);
                       dc.SetTextForeground(*wxBLACK);
                       dc.DrawText(han, 4, 4);
                     })
        .ConvertToImage();
  };
  const auto same = [](const wxImage& a, const wxImage& b) {
    return a.GetSize() == b.GetSize() &&
           memcmp(a.GetData(), b.GetData(), 3 * a.GetWidth() * a.GetHeight()) == 0;
  };
  // The face a GTK label lays the character out in.
  auto* label = new wxStaticText(frame_, wxID_ANY, han);
  const auto label_face = [&]() -> std::string {
    PangoLayout* layout = gtk_label_get_layout(GTK_LABEL(label->GetHandle()));
    PangoLayoutIter* runs = pango_layout_get_iter(layout);
    std::string family;
    if (PangoLayoutRun* run = pango_layout_iter_get_run(runs)) {
      PangoFontDescription* face = pango_font_describe(run->item->analysis.font);
      family = pango_font_description_get_family(face);
      pango_font_description_free(face);
    }
    pango_layout_iter_free(runs);
    return family;
  };
  const wxImage english = drawn("");
  const struct {
    int language;
    const char* family;
  } cases[] = {{kLanguageChineseSimplified, "Noto Sans CJK SC"},
               {kLanguageChineseTraditional, "Noto Sans CJK TC"},
               {kLanguageJapanese, "Noto Sans CJK JP"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.family);
    EXPECT_EQ(TextLanguage::PreferredFamily(TextLanguage::FontLanguage(c.language)), c.family)
        << "fonts-noto-cjk is not installed";
    ChooseLanguage(c.language);
    EXPECT_TRUE(same(drawn(""), drawn(c.family)));
    if (c.language != kLanguageJapanese) {
      EXPECT_FALSE(same(drawn(""), drawn("Noto Sans CJK JP")));
    }
    EXPECT_EQ(label_face(), c.family);
  }
  // Back to a language without Han characters: the system's choice again.
  ChooseLanguage(kLanguageEnglish);
  EXPECT_TRUE(same(drawn(""), english));
}

}  // namespace
