// The file list's tasks: the book dialogs, the add tasks and their rows, the batch a
// conversion is handed, the end of a conversion and opening a row's source folder.
#include <gtest/gtest.h>

#include <functional>

#include <gtk/gtk.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>
#include <wx/utils.h>

#include <common/custom_event_types.h>
#include <domain/convert_state.h>
#include <domain/domain_config.h>
#include <domain/value_table.h>
#include <window/menu_ids.h>
#include <window/notify_code.h>

#include "list_test_support.h"
#include "test_catalogue.h"

namespace {

using Codes = std::vector<int>;
using Names = std::vector<std::string>;

class FileTasksTest : public ListFixture {
 protected:
  void Send(int code) {
    GvuSubject sender;
    sender.Attach(list_);
    sender.SetCode(code);
    sender.Notify(nullptr);
  }

  // Opens the row's Output Name editor and types into it, leaving it open.
  void TypeOutputName(int row, const wxString& text) {
    WbGrid* grid = list_->GetGrid();
    grid->SetGridCursor(row, 3);
    grid->EnableCellEditControl();
    ASSERT_TRUE(grid->IsCellEditControlShown());
    auto* control = dynamic_cast<wxTextCtrl*>(grid->GetCellEditorNoRef(row, 3)->GetControl());
    ASSERT_NE(control, nullptr);
    control->SetValue(text);
  }

  // Waits for the batch the list started and for its end event.
  std::map<int, std::vector<std::string>> FinishedBatch() {
    EXPECT_TRUE(WaitIdle());
    return converter_.LastBatch();
  }
};

TEST_F(FileTasksTest, TheFileDialogShowsBooksWhateverTheCaseOfTheirExtension) {
  TheDomainConfig->SetLastConvertDir(Temp("books"));
  Book("books/B.EPUB");
  bool b_shows = false, txt_shows = true;
  dialogs_.QueueResponder([&](wxDialog* dialog) {
    auto* files = dynamic_cast<wxFileDialog*>(dialog);
    EXPECT_NE(files, nullptr);
    if (files == nullptr) return int(wxID_CANCEL);
    EXPECT_EQ(files->GetMessage(), "Select One or More Files");
    EXPECT_EQ(files->GetDirectory(), Temp("books"));
    EXPECT_EQ(files->GetWildcard(), "EPUB files(*.epub)|*.[eE][pP][uU][bB]");
    EXPECT_TRUE(files->HasFlag(wxFD_MULTIPLE));
    // GTK's own filter, as the dialog would apply it.
    GtkFileFilter* filter = gtk_file_chooser_get_filter(GTK_FILE_CHOOSER(files->GetHandle()));
    EXPECT_NE(filter, nullptr);
    if (filter != nullptr) {
      GtkFileFilterInfo info = {};
      info.contains = GTK_FILE_FILTER_DISPLAY_NAME;
      info.display_name = "B.EPUB";
      b_shows = gtk_file_filter_filter(filter, &info);
      info.display_name = "notes.txt";
      txt_shows = gtk_file_filter_filter(filter, &info);
    }
    return int(wxID_CANCEL);
  });
  list_->AddFiles();
  EXPECT_EQ(dialogs_.count(), 1);
  EXPECT_TRUE(b_shows);
  EXPECT_FALSE(txt_shows);
  // Cancelled: nothing starts.
  EXPECT_TRUE(codes_.codes.empty());
  EXPECT_FALSE(list_->IsTaskRunning());
}

TEST_F(FileTasksTest, ChosenFilesAreSortedOutByExtension) {
  const wxString chosen[] = {Temp("a.epub"), Temp("b.EPUB"), Temp("notes.txt"), Temp("x|y.epub"),
                             Temp("README")};
  const wxString accepted = list_->TakeChosenFiles(wxArrayString(5, chosen));
  EXPECT_EQ(accepted, Temp("a.epub") + "|" + Temp("b.EPUB") + "|");
  EXPECT_EQ(Messages(), Names{"Fail to open file\nnotes.txt\nx|y.epub\nREADME\n"});
  EXPECT_EQ(dialogs_.dialogs()[0].title, "Kestrova Quillbox");

  dialogs_.Clear();
  EXPECT_EQ(list_->TakeChosenFiles(wxArrayString(1, chosen)), Temp("a.epub") + "|");
  EXPECT_EQ(dialogs_.count(), 0);
}

TEST_F(FileTasksTest, AnAddTaskDisablesTheOthersAndAppendsItsRows) {
  const wxString a = Book("books/a.epub"), b = Book("books/b.epub");
  list_->StartAddTask(a + "|" + b + "|");
  EXPECT_TRUE(list_->IsTaskRunning());
  EXPECT_EQ(codes_.codes, Codes{NOTIFY_ADD_BEGIN});
  // Nothing else starts meanwhile.
  list_->StartAddTask(a + "|");
  list_->ConvertAll();
  EXPECT_EQ(codes_.codes, Codes{NOTIFY_ADD_BEGIN});
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(codes_.codes, (Codes{NOTIFY_ADD_BEGIN, NOTIFY_ADD_END}));
  EXPECT_EQ(FileNames(), (Names{"a.epub", "b.epub"}));
  EXPECT_EQ(TheDomainConfig->GetLastConvertDir(), Temp("books"));
  EXPECT_EQ(TheValueTable[VALUE_LAST_CONVERT_DIR], Temp("books"));
  // The list's keys work again.
  SelectRows({0});
  PressKey(WXK_DELETE);
  EXPECT_EQ(Rows(), 1);

  // An empty list starts nothing and records no folder.
  codes_.codes.clear();
  list_->StartAddTask("");
  EXPECT_FALSE(list_->IsTaskRunning());
  EXPECT_TRUE(codes_.codes.empty());
  EXPECT_EQ(TheDomainConfig->GetLastConvertDir(), Temp("books"));
}

TEST_F(FileTasksTest, AFolderAddsTheBooksDirectlyInIt) {
  Book("shelf/a.epub");
  Book("shelf/B.EPUB");
  Book("shelf/notes.txt");
  Book("shelf/inner/c.epub");
  Book("shelf/bar|red.epub");
  list_->AddChosenFolder(Temp("shelf"));
  ASSERT_TRUE(WaitIdle());
  // A folder is listed in no particular order.
  Names names = FileNames();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (Names{"B.EPUB", "a.epub"}));
  EXPECT_EQ(TheDomainConfig->GetLastConvertDir(), Temp("shelf"));
  EXPECT_EQ(codes_.codes, (Codes{NOTIFY_ADD_BEGIN, NOTIFY_ADD_END}));

  // The folder dialog: its title and start, and Cancel changes nothing.
  dialogs_.QueueResponder([&](wxDialog* dialog) {
    auto* folders = dynamic_cast<wxDirDialog*>(dialog);
    EXPECT_NE(folders, nullptr);
    if (folders != nullptr) {
      EXPECT_EQ(folders->GetMessage(), "Select a folder");
    }
    return int(wxID_CANCEL);
  });
  codes_.codes.clear();
  list_->AddFolder();
  EXPECT_EQ(dialogs_.count(), 1);
  EXPECT_TRUE(codes_.codes.empty());
}

// GTK's chooser without a start folder opens its Recent view, where no folder can be
// chosen: it starts in the remembered folder, else in the home folder.
TEST_F(FileTasksTest, TheFolderDialogStartsInTheRememberedFolderOrAtHome) {
  wxFileName::Mkdir(Temp("shelf"), 0777, wxPATH_MKDIR_FULL);
  const struct {
    wxString remembered;
    wxString start;
  } cases[] = {
      {Temp("shelf"), Temp("shelf")}, {"", wxGetHomeDir()}, {Temp("gone"), wxGetHomeDir()}};
  for (const auto& c : cases) {
    TheDomainConfig->SetLastConvertDir(c.remembered);
    wxString start;
    dialogs_.QueueResponder([&](wxDialog* dialog) {
      // GTK takes the start folder in once it has read it, from its main loop.
      auto* chooser = GTK_FILE_CHOOSER(dialog->GetHandle());
      for (int tries = 0; tries < 400 && start.empty(); ++tries) {
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        if (gchar* folder = gtk_file_chooser_get_current_folder(chooser)) {
          start = wxString::FromUTF8(folder);
          g_free(folder);
        } else {
          wxMilliSleep(5);
        }
      }
      return int(wxID_CANCEL);
    });
    list_->AddFolder();
    EXPECT_EQ(Utf8(start), Utf8(c.start)) << Utf8(c.remembered);
  }
  EXPECT_EQ(dialogs_.count(), 3);
  EXPECT_FALSE(list_->IsTaskRunning());
}

TEST_F(FileTasksTest, AFolderWithoutBooksSaysSo) {
  wxFileName::Mkdir(Temp("empty"), 0777, wxPATH_MKDIR_FULL);
  list_->AddChosenFolder(Temp("empty"));
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(Messages(), Names{"No EPUB files(*.epub) Added !"});
  EXPECT_EQ(Rows(), 0);
  EXPECT_FALSE(list_->GetGrid()->IsShown());
}

// The translated message keeps its one "%s"; a translation that lost it falls back to
// the English text rather than print garbage or crash.
TEST_F(FileTasksTest, NoneAddedUnderATranslation) {
  wxFileName::Mkdir(Temp("empty"), 0777, wxPATH_MKDIR_FULL);
  for (const auto& entry : std::vector<std::pair<std::string, std::string>>{
           {"Keine %s hinzugef\xC3\xBCgt !", "Keine EPUB files(*.epub) hinzugef\xC3\xBCgt !"},
           {"Nichts hinzugef\xC3\xBCgt", "No EPUB files(*.epub) Added !"},
           {"%d %s %s", "No EPUB files(*.epub) Added !"}}) {
    SCOPED_TRACE(entry.first);
    // One folder for all: the toolkit keeps every catalogue folder it was shown.
    TestCatalogue german(Temp("lang"), {{"No %s Added !", entry.first}});
    ASSERT_TRUE(german.IsActive());
    dialogs_.Clear();
    list_->AddChosenFolder(Temp("empty"));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Messages(), Names{entry.second});
  }
}

TEST_F(FileTasksTest, ConvertingHandsOverTheRowsAndRestoresTheList) {
  AddRowsOf({Book("b0.epub"), Book("b1.epub"), Book("b2.epub"), Book("b3.epub"), Book("b4.epub")});
  TheConvertState = CONVERT_IDLE;
  SelectRows({4, 1});
  wxCommandEvent chosen(wxEVT_MENU, MENU_CONVERT_SELECTED);
  list_->GetEventHandler()->ProcessEvent(chosen);
  EXPECT_TRUE(list_->IsConverting());
  EXPECT_EQ(TheConvertState.load(), CONVERT_RUNNING);
  EXPECT_EQ(codes_.codes, (Codes{NOTIFY_SHOW_STOP_BUTTON, NOTIFY_CONVERT_BEGIN}));
  const auto batch = FinishedBatch();
  ASSERT_EQ(batch.size(), 2u);
  ASSERT_EQ(batch.count(1), 1u);
  ASSERT_EQ(batch.count(4), 1u);
  EXPECT_EQ(batch.at(1), (std::vector<std::string>{"b1.epub", "4.0B", "0", "b1", " ",
                                                   Utf8(Temp("b1.epub")), Utf8(base_)}));
  EXPECT_EQ(codes_.codes, (Codes{NOTIFY_SHOW_STOP_BUTTON, NOTIFY_CONVERT_BEGIN,
                                 NOTIFY_SHOW_START_BUTTON, NOTIFY_CONVERT_END}));
  // The stop request keeps its value until the next start.
  TheConvertState = CONVERT_STOP_REQUESTED;
  codes_.codes.clear();
  Send(NOTIFY_CONVERT_ALL);
  EXPECT_EQ(TheConvertState.load(), CONVERT_RUNNING);
  EXPECT_EQ(FinishedBatch().size(), 5u);
  EXPECT_EQ(TheConvertState.load(), CONVERT_RUNNING);

  // A finish event nobody started is ignored.
  codes_.codes.clear();
  wxCommandEvent stray(EVT_CONVERT_FINISHED, list_->GetId());
  list_->GetEventHandler()->ProcessEvent(stray);
  EXPECT_TRUE(codes_.codes.empty());
}

// The skinned buttons take no focus, so an Output Name still being edited stays open when
// Start is pressed: the batch takes what the row shows, never the text from before.
TEST_F(FileTasksTest, StartTakesTheOutputNameStillBeingEdited) {
  AddRowsOf({Book("eng.epub"), Book("fra.epub")});
  TypeOutputName(0, "eng-v2");
  Send(NOTIFY_CONVERT_ALL);  // as the output panel's Start sends it
  EXPECT_FALSE(list_->GetGrid()->IsCellEditControlEnabled());
  EXPECT_EQ(Cell(0, 3), "eng-v2");
  const auto batch = FinishedBatch();
  ASSERT_EQ(batch.size(), 2u);
  EXPECT_EQ(batch.at(0)[3], "eng-v2");
  EXPECT_EQ(batch.at(1)[3], "fra");

  // A name the edit's own check refuses starts nothing: the row keeps its name and the
  // message says why.
  codes_.codes.clear();
  dialogs_.Clear();
  TypeOutputName(1, "a/b");
  Send(NOTIFY_CONVERT_ALL);
  Pump();
  EXPECT_FALSE(list_->IsTaskRunning());
  EXPECT_EQ(codes_.codes, Codes{NOTIFY_CELL_CHANGING});  // the edit, and no start
  EXPECT_EQ(Cell(1, 3), "fra");
  EXPECT_EQ(Messages(), Names{"Invalid file name!"});
  // The same through the context menu's "Convert Selected".
  dialogs_.Clear();
  SelectRows({1});
  TypeOutputName(1, "fra-v2");
  wxCommandEvent chosen(wxEVT_MENU, MENU_CONVERT_SELECTED);
  list_->GetEventHandler()->ProcessEvent(chosen);
  EXPECT_EQ(FinishedBatch().at(1)[3], "fra-v2");
}

// Every other command that reads or changes the rows commits an open edit first.
TEST_F(FileTasksTest, EachListCommandCommitsTheOpenEdit) {
  AddRowsOf({Book("a.epub"), Book("b.epub"), Book("c.epub")});
  const struct {
    const char* name;
    std::function<void()> run;
  } commands[] = {
      {"Select All", [&] { Send(NOTIFY_SELECT_ALL); }},
      {"Select Invert", [&] { Send(NOTIFY_SELECT_INVERT); }},
      {"Add Files (cancelled)", [&] { Send(NOTIFY_ADD_FILES); }},
      {"Add Folder (cancelled)", [&] { Send(NOTIFY_ADD_FOLDER); }},
      {"context menu Add File (cancelled)",
       [&] {
         wxCommandEvent chosen(wxEVT_MENU, MENU_ADD_FILE);
         list_->GetEventHandler()->ProcessEvent(chosen);
       }},
      {"a drop", [&] { list_->StartAddTask(Book("d.epub") + "|"); }},
      {"Open (source folder)", [&] { Send(NOTIFY_OPEN_SOURCE_FOLDER); }},
      {"Clear All (cancelled)", [&] { Send(NOTIFY_CLEAR_ALL); }},
      {"Delete",
       [&] {
         SelectRows({2});
         Send(NOTIFY_DELETE_SELECTED);
       }},
  };
  dialogs_.SetDefaultResponder([](wxDialog*) { return int(wxID_CANCEL); });
  int typed = 0;
  for (const auto& command : commands) {
    SCOPED_TRACE(command.name);
    const wxString name = wxString::Format("name-%d", ++typed);
    TypeOutputName(0, name);
    command.run();
    ASSERT_TRUE(WaitIdle());
    EXPECT_FALSE(list_->GetGrid()->IsCellEditControlEnabled());
    EXPECT_EQ(Cell(0, 3), name);
  }
  // Delete asked (and was cancelled); the drop added its book.
  EXPECT_EQ(FileNames(), (Names{"a.epub", "b.epub", "c.epub", "d.epub"}));
}

TEST_F(FileTasksTest, NothingToConvertStartsNothing) {
  TheConvertState = CONVERT_IDLE;
  list_->ConvertAll();
  AddRowsOf({Book("a.epub")});
  list_->GetGrid()->ClearSelection();
  list_->ConvertSelected();
  EXPECT_TRUE(codes_.codes.empty());
  EXPECT_EQ(TheConvertState.load(), CONVERT_IDLE);
  EXPECT_FALSE(list_->IsTaskRunning());
}

TEST_F(FileTasksTest, MergingAsksForTheMergedName) {
  AddRowsOf({Book("a.epub"), Book("book.two.epub")});
  TheValueTable[VALUE_MERGE_AVAILABLE] = "1";
  TheValueTable[VALUE_MERGE] = "1";
  SelectRows({1});
  dialogs_.QueueAnswer(wxID_CANCEL);
  list_->ConvertAll();
  EXPECT_EQ(codes_.codes, Codes{NOTIFY_USE_CUSTOM_FOLDER});
  EXPECT_FALSE(list_->IsTaskRunning());
  ASSERT_EQ(dialogs_.count(), 1);
  EXPECT_EQ(dialogs_.dialogs()[0].class_name, "wxTextEntryDialog");

  codes_.codes.clear();
  dialogs_.QueueResponder([](wxDialog* dialog) {
    auto* entry = dynamic_cast<wxTextEntryDialog*>(dialog);
    EXPECT_NE(entry, nullptr);
    if (entry == nullptr) return int(wxID_CANCEL);
    EXPECT_EQ(entry->GetValue(), "book.two");
    entry->SetValue("  merged");
    return int(wxID_OK);
  });
  list_->ConvertAll();
  EXPECT_EQ(TheValueTable[VALUE_MERGE_NAME], "merged");
  EXPECT_EQ(codes_.codes,
            (Codes{NOTIFY_USE_CUSTOM_FOLDER, NOTIFY_SHOW_STOP_BUTTON, NOTIFY_CONVERT_BEGIN}));
  WaitIdle();
}

TEST_F(FileTasksTest, OpenTheSourceFolderOfTheLowestSelectedRow) {
  AddRowsOf({Book("one/a.epub"), Book("two/b.epub"), Book("three/c.epub"), Book("four/d.epub"),
             Book("five/e.epub"), Book("six/f.epub")});
  Send(NOTIFY_OPEN_SOURCE_FOLDER);
  EXPECT_EQ(Messages(), Names{"No item selected!"});
  EXPECT_TRUE(launcher_.opened.empty());
  SelectRows({5, 2});
  Send(NOTIFY_OPEN_SOURCE_FOLDER);
  EXPECT_EQ(launcher_.opened, std::vector<wxString>{Temp("three")});
}

}  // namespace
