/*
 * Checks FileUtil's size text, extension listing, path queries, atomic writes and log file against
 * temporary folders from CoreFixture. The log tests read back the file for the current date under
 * the user folder. They match each record with regular expressions because every record begins
 * with the clock time "# HH:MM:SS ". Records are appended, so a test that compares the whole file
 * relies on the fresh user folder each fixture instance gives.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <regex>
#include <string>

#include <wx/datetime.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <common/file_util.h>
#include <common/product_info.h>

#include "core_fixture.h"

namespace {

TEST(FileUtilSize, OneDecimalAndAUnit) {
  struct Case {
    uint64_t bytes;
    const char* text;
  };
  // Units step by 1024 and every value keeps one decimal. 1536 bytes gives 1.5KB, while 1048575 is
  // just under a megabyte and rounds to 1024.0KB. 2^40 reads 1024.0GB, so GB is the largest unit.
  const Case cases[] = {
      {0, "0.0B"},           {1023, "1023.0B"},  {1024, "1.0KB"},       {1536, "1.5KB"},
      {1048575, "1024.0KB"}, {1048576, "1.0MB"}, {1ull << 30, "1.0GB"}, {1ull << 40, "1024.0GB"},
  };
  for (const Case& c : cases) EXPECT_EQ(FileUtil::FormatSize(c.bytes), c.text) << c.bytes;
}

using FileUtilFiles = CoreFixture;

TEST_F(FileUtilFiles, ListsFilesByLowerCasedExtension) {
  const wxString folder = Temp("books");
  // Both x.epub and inner.epub are folders, so they check that only files are listed, not folders
  // named like them.
  wxFileName::Mkdir(folder + "/x.epub/inner.epub", 0777, wxPATH_MKDIR_FULL);
  // Only Book.EPUB, a.epub and the bare name "epub" are expected. The file name's end is compared
  // after lower-casing, a dotless "epub" matches too, and .hidden.epub, b.epub.bak and c.pdf are
  // left out.
  for (const char* name : {"Book.EPUB", "a.epub", "b.epub.bak", ".hidden.epub", "epub", "c.pdf"})
    WriteFile(folder + "/" + name, "x");
  wxArrayString list;
  // The list is appended to, not replaced, so the entry already present must survive.
  list.Add("kept");
  FileUtil::ListFilesByExt(folder, list, "*.epub");
  list.Sort();
  wxArrayString expected;
  for (const char* name : {"Book.EPUB", "a.epub", "epub"}) expected.Add(folder + "/" + name);
  expected.Add("kept");
  expected.Sort();
  EXPECT_EQ(list, expected);

  wxArrayString none;
  // A missing folder adds nothing and does not fail.
  FileUtil::ListFilesByExt(Temp("missing"), none, "*.epub");
  FileUtil::ListFilesByExt(folder, none, "*.EPUB");  // the wanted extension is not lower-cased
  EXPECT_TRUE(none.empty());
}

TEST_F(FileUtilFiles, ExistenceNamesAndSizes) {
  WriteFile(Temp("f.txt"), "12345");
  EXPECT_TRUE(FileUtil::PathExists(Temp("f.txt")));
  EXPECT_TRUE(FileUtil::PathExists(base_));
  EXPECT_FALSE(FileUtil::PathExists(""));
  EXPECT_FALSE(FileUtil::PathExists(Temp("nothing")));
  EXPECT_TRUE(FileUtil::FileExists(Temp("f.txt")));
  EXPECT_FALSE(FileUtil::FileExists(base_));
  EXPECT_EQ(FileUtil::GetFileSize(Temp("f.txt")), 5);
  EXPECT_EQ(FileUtil::GetFileSize(Temp("nothing")), -1);
  EXPECT_EQ(FileUtil::GetFullName("/a/b/Book.v2.epub"), "Book.v2.epub");
  EXPECT_EQ(FileUtil::MakeDir(Temp("d"), 0777), 0);
  // MakeDir reports failure with a nonzero result both for a folder that already exists and for a
  // missing parent; it does not create parents.
  EXPECT_NE(FileUtil::MakeDir(Temp("d"), 0777), 0);
  EXPECT_NE(FileUtil::MakeDir(Temp("no/parent"), 0777), 0);
  WriteFile(Temp("d/inner"), "x");
  EXPECT_TRUE(FileUtil::RemoveDir(Temp("d"), wxPATH_RMDIR_RECURSIVE));
  EXPECT_FALSE(wxDir::Exists(Temp("d")));
}

TEST_F(FileUtilFiles, AtomicWriteReplacesTheWholeFileAndLeavesNoTemporary) {
  const wxString folder = Temp("settings");
  WriteFile(folder + "/s.cfg", "old content that is longer");
  // The shorter new content must replace the longer old content completely, with no tail of the
  // old text left at the end.
  EXPECT_TRUE(FileUtil::WriteFileAtomic(folder + "/s.cfg", "new"));
  EXPECT_EQ(ReadFile(folder + "/s.cfg"), "new");
  struct stat info {};
  ASSERT_EQ(stat((folder + "/s.cfg").utf8_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);  // the user's settings are the user's alone
  // A folder in the way: the write fails and the folder stays.
  wxFileName::Mkdir(folder + "/blocked");
  EXPECT_FALSE(FileUtil::WriteFileAtomic(folder + "/blocked", "x"));
  EXPECT_TRUE(wxDir::Exists(folder + "/blocked"));
  // A missing parent folder makes the write fail rather than being created.
  EXPECT_FALSE(FileUtil::WriteFileAtomic(folder + "/missing/s.cfg", "x"));
  wxArrayString entries;
  // GetAllFiles lists only files, descending into folders because of wxDIR_DIRS and including
  // hidden ones. The empty blocked folder therefore adds nothing, and the one entry expected is
  // s.cfg.
  wxDir::GetAllFiles(folder, &entries, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
  EXPECT_EQ(entries.size(), 1u);  // s.cfg; no temporary file anywhere
}

TEST_F(FileUtilFiles, LogRecordsHaveTheExactForm) {
  // The file name is today's date in %Y%m%d form, and asking for the path also creates the Log
  // folder.
  const wxString path = FileUtil::GetLogFilePath();
  EXPECT_EQ(path, GetUserDir() + "/Log/" + wxDateTime::Now().Format("%Y%m%d") + ".log");
  EXPECT_TRUE(wxDir::Exists(GetUserDir() + "/Log"));

  FileUtil::WriteLog("Begin [] [0]\n");
  // The log folder removed while the program runs: the next record makes it again.
  wxFileName::Rmdir(GetUserDir() + "/Log", wxPATH_RMDIR_RECURSIVE);
  // A text without a line end gets none added, so the next record follows on the same line, as the
  // pattern shows.
  FileUtil::WriteLog("no line end");
  FileUtil::WriteLog("Finish [] [0]\n");

  // The first record went away with the removed folder, so only the two later records remain.
  const std::string log = ReadFile(FileUtil::GetLogFilePath());
  const std::regex form(
      "# [0-2][0-9]:[0-5][0-9]:[0-5][0-9] no line end# [0-2][0-9]:[0-5][0-9]:[0-5][0-9] Finish "
      "\\[\\] \\[0\\]\n");
  EXPECT_TRUE(std::regex_match(log, form)) << log;
}

TEST_F(FileUtilFiles, LogRecordsAppendInUtf8WithSeparator) {
  FileUtil::WriteLog(wxString::FromUTF8("/books/Ünïcødé.epub [/out/x.pdf] [5]\n"));
  // An empty text writes the separator record: "# " followed by 45 dots and a line end.
  FileUtil::WriteLog("");
  const std::string log = ReadFile(FileUtil::GetLogFilePath());
  const std::regex form(
      "# [0-2][0-9]:[0-5][0-9]:[0-5][0-9] /books/\xC3\x9Cn\xC3\xAF"
      "c\xC3\xB8"
      "d\xC3\xA9\\.epub "
      "\\[/out/x\\.pdf\\] \\[5\\]\n# \\.{45}\n");
  EXPECT_TRUE(std::regex_match(log, form)) << log;
}

// Log texts can carry strings from books: every control character becomes a visible
// escape, so a record stays one line; the text's final line end and UTF-8 text stay.
TEST_F(FileUtilFiles, LogRecordsEscapeControlCharacters) {
  // Only a final line end stays as it is; earlier ones and every other control character become
  // visible escapes. So "two\n\n" is written as "two\\n" plus a line end, a lone "\n" stays a bare
  // line end, and a trailing tab is escaped.
  const struct {
    std::string text;  // UTF-8
    std::string written;
  } cases[] = {
      {"a\nb\n", "a\\nb\n"},
      {"forged\n# 12:00:00 Finish [] [0]\n", "forged\\n# 12:00:00 Finish [] [0]\n"},
      {"cr\r\n", "cr\\r\n"},
      {"tab\there\n", "tab\\there\n"},
      {"\x1b[31mred\x1b[0m\n", "\\x1b[31mred\\x1b[0m\n"},
      {std::string("nul\0", 4) + "\x01\x1f\x7f\n", "nul\\x00\\x01\\x1f\\x7f\n"},
      {"two\n\n", "two\\n\n"},
      {"trailing tab\t", "trailing tab\\t"},
      {"\n", "\n"},
      {"\xC3\x9C"
       "n\xC3\xAF \xE6\x9B\xB8 \xF0\x9F\x93\x96 back\\slash ~\n",
       "\xC3\x9C"
       "n\xC3\xAF \xE6\x9B\xB8 \xF0\x9F\x93\x96 back\\slash ~\n"},
  };
  const std::regex time("# [0-2][0-9]:[0-5][0-9]:[0-5][0-9] ");
  for (const auto& c : cases) {
    // Removing the file before each case leaves exactly one record to compare.
    wxRemoveFile(FileUtil::GetLogFilePath());
    FileUtil::WriteLog(wxString::FromUTF8(c.text.data(), c.text.size()));
    const std::string log = ReadFile(FileUtil::GetLogFilePath());
    // The prefix is 11 bytes: "# ", eight time characters and a blank.
    const size_t prefix = std::string("# HH:MM:SS ").size();
    ASSERT_GE(log.size(), prefix) << c.text;
    EXPECT_TRUE(std::regex_match(log.substr(0, prefix), time)) << log;
    EXPECT_EQ(log.substr(prefix), c.written) << c.text;
  }
}

}  // namespace
