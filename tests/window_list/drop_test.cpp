// Dropping books and folders on the file list: what is taken, what is refused and said,
// what reaches the add task, and a drop refused while a task runs.
#include <gtest/gtest.h>

#include <wx/dataobj.h>
#include <wx/filename.h>

#include <domain/domain_config.h>
#include <window/dnd_file.h>
#include <window/dnd_file_data.h>

#include "list_test_support.h"

namespace {

using Names = std::vector<std::string>;

class DropTest : public ListFixture {
 protected:
  void SetUp() override {
    ListFixture::SetUp();
    Book("a.epub");
    Book("A.EPUB");
    Book("notes.txt", "notes");
    Book("paper.pdf", "pdf");
    Book("bar|red.epub");
    Book("shelf/b.epub");
    Book("shelf/inner/c.epub");
    wxFileName::Mkdir(Temp("empty"), 0777, wxPATH_MKDIR_FULL);
  }

  // The grid keeps its drop target on its cell window.
  DnDFile* Target(bool grid) const {
    wxWindow* window = grid ? list_->GetGrid()->GetGridWindow() : static_cast<wxWindow*>(list_);
    return dynamic_cast<DnDFile*>(window->GetDropTarget());
  }

  // Drops the names on the list (or its grid), lets the drop's after-work run, and waits
  // for any add task it started.
  bool Drop(const std::vector<wxString>& names, bool on_grid = false) {
    wxArrayString dropped;
    for (const wxString& name : names) dropped.Add(name);
    const bool taken = Target(on_grid)->OnDropFiles(10, 10, dropped);
    Pump();
    EXPECT_TRUE(WaitIdle());
    return taken;
  }
};

TEST_F(DropTest, BothTheListAndItsGridTakeDrops) {
  ASSERT_NE(Target(false), nullptr);
  ASSERT_NE(Target(true), nullptr);
  EXPECT_NE(Target(false), Target(true));
  EXPECT_FALSE(Target(false)->RefusesDrops());
}

TEST_F(DropTest, WhatEachDropAdds) {
  const wxString bar = "Fail to open file  \n " + Temp("bar|red.epub");
  const wxString notes = "Fail to open file  \n " + Temp("notes.txt");
  const wxString paper = "Fail to open file  \n " + Temp("paper.pdf");
  const wxString none = "No EPUB files(*.epub) Files Added !";
  const struct {
    const char* name;
    std::vector<wxString> dropped;
    bool taken;
    Names added;
    std::vector<wxString> messages;
  } cases[] = {
      {"a book and an empty folder", {Temp("a.epub"), Temp("empty")}, true, {"a.epub"}, {}},
      {"an empty folder alone", {Temp("empty")}, false, {}, {none}},
      {"a folder with a book and a sub-folder", {Temp("shelf")}, true, {"b.epub"}, {}},
      {"upper-case extension", {Temp("A.EPUB")}, true, {"A.EPUB"}, {}},
      {"a text file", {Temp("notes.txt")}, false, {}, {notes}},
      {"two refused files", {Temp("notes.txt"), Temp("paper.pdf")}, false, {}, {notes, paper}},
      {"a name with a bar", {Temp("bar|red.epub")}, false, {}, {bar}},
      {"refused and taken", {Temp("notes.txt"), Temp("a.epub")}, true, {"a.epub"}, {notes}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    list_->DeleteAllRows();
    dialogs_.Clear();
    TheDomainConfig->SetLastConvertDir("/before");
    EXPECT_EQ(Drop(c.dropped), c.taken);
    EXPECT_EQ(FileNames(), c.added);
    std::vector<wxString> messages;
    for (const RecordedDialog& dialog : dialogs_.dialogs()) {
      messages.push_back(dialog.message);
      EXPECT_EQ(dialog.title, "Kestrova Quillbox");
    }
    EXPECT_EQ(messages, c.messages);
    // No task ran for a drop that brought no book, and the last folder stays.
    if (!c.taken) {
      EXPECT_EQ(TheDomainConfig->GetLastConvertDir(), "/before");
    }
  }
  // An empty grid is never shown by a drop that added nothing.
  list_->ClearAll();
  Drop({Temp("notes.txt")});
  EXPECT_FALSE(list_->GetGrid()->IsShown());
}

TEST_F(DropTest, MessagesWaitUntilTheDragIsOver) {
  wxArrayString dropped;
  dropped.Add(Temp("notes.txt"));
  dropped.Add(Temp("a.epub"));
  EXPECT_TRUE(Target(true)->OnDropFiles(10, 10, dropped));
  // Inside the drag: nothing shown, nothing started yet.
  EXPECT_EQ(dialogs_.count(), 0);
  EXPECT_FALSE(list_->IsTaskRunning());
  Pump();
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(dialogs_.count(), 1);
  EXPECT_EQ(FileNames(), Names{"a.epub"});
}

// A file URI names a local file only without a host or with "localhost"; any other host
// is another machine, whose path must not be read as one of ours.
TEST(DropUris, OnlyFileUrisOfThisMachineGiveLocalPaths) {
  const struct {
    const char* uri;
    const char* path;  // UTF-8; empty: no local file
  } cases[] = {
      {"file:///home/u/a.epub", "/home/u/a.epub"},
      {"file://localhost/home/u/a.epub", "/home/u/a.epub"},
      {"file://LOCALHOST/home/u/a.epub", "/home/u/a.epub"},
      {"file:///a%20b/%C3%A4.epub", "/a b/\xC3\xA4.epub"},
      {"file://otherhost/home/u/a.epub", ""},
      {"file://192.168.1.20/share/a.epub", ""},
      {"file://127.0.0.1/home/u/a.epub", ""},
      {"file://localhost.example.org/a.epub", ""},
      {"file://otherhost", ""},
      {"smb://server/share/a.epub", ""},
      {"http://localhost/a.epub", ""},
      {"file:///a%2Fb.epub", ""},  // an escaped "/" would hide a folder step
      {"a.epub", ""},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DnDFileData::LocalPath(c.uri), wxString::FromUTF8(c.path)) << c.uri;
}

TEST_F(DropTest, AFileUriListIsDecodedToTheLocalPath) {
  const wxString path =
      Book(wxString::FromUTF8("B\xC3\xBC"
                              "cher und mehr/\xC3\xA4 b%.epub"));
  // As a file manager sends it: percent-encoded UTF-8, one URI a line.
  std::string encoded;
  for (unsigned char c : Utf8(path)) {
    if (isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_') {
      encoded += static_cast<char>(c);
    } else {
      char escaped[4];
      snprintf(escaped, sizeof escaped, "%%%02X", c);
      encoded += escaped;
    }
  }
  // The same path on another machine, and a comment line, bring nothing.
  const std::string list =
      "file://otherhost" + encoded + "\r\n# comment\r\nfile://" + encoded + "\r\n";
  wxFileDataObject* data = dynamic_cast<wxFileDataObject*>(Target(false)->GetDataObject());
  ASSERT_NE(data, nullptr);
  ASSERT_TRUE(data->SetData(list.size() + 1, list.c_str()));
  ASSERT_EQ(data->GetFilenames().size(), 1u);
  EXPECT_EQ(data->GetFilenames()[0], path);
  EXPECT_TRUE(Target(false)->OnDropFiles(0, 0, data->GetFilenames()));
  Pump();
  ASSERT_TRUE(WaitIdle());
  ASSERT_EQ(Rows(), 1);
  EXPECT_EQ(Cell(0, 5), path);
  // A list of remote files alone leaves nothing to drop.
  const std::string remote = "file://otherhost" + encoded + "\r\n";
  ASSERT_TRUE(data->SetData(remote.size() + 1, remote.c_str()));
  EXPECT_TRUE(data->GetFilenames().empty());
}

TEST_F(DropTest, DropsAreRefusedWhileATaskRuns) {
  list_->StartAddTask(Temp("a.epub") + "|");
  ASSERT_TRUE(list_->IsTaskRunning());
  for (bool grid : {false, true}) {
    EXPECT_TRUE(Target(grid)->RefusesDrops());
    EXPECT_EQ(Target(grid)->OnDragOver(5, 5, wxDragCopy), wxDragNone);
    EXPECT_FALSE(Target(grid)->OnDrop(5, 5));
    wxArrayString dropped;
    dropped.Add(Temp("shelf"));
    dropped.Add(Temp("notes.txt"));
    EXPECT_FALSE(Target(grid)->OnDropFiles(5, 5, dropped));
  }
  Pump();
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(FileNames(), Names{"a.epub"});
  EXPECT_EQ(dialogs_.count(), 0);  // refused without a word
  EXPECT_FALSE(Target(false)->RefusesDrops());
}

}  // namespace
