/*
 * Exercises archive extraction against a sandbox that holds a destination two folders deep and a
 * sibling folder named outside. Archive writes each EpubBuilder to root/book.epub, replacing the
 * previous one. Untouched lists the sandbox as it stands when nothing was extracted, so a refusal
 * is checked by comparing the whole tree. The tests cover normal extraction, refusal of entries
 * that would escape, broken archives, byte and entry limits, and links already present in the
 * destination.
 */
#include <platform/kv_unpack.h>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine_test_support.h"
#include "epub_builder.h"
#include "temp_folder.h"
#include "test_files.h"

namespace {

using engine_test::ListTree;
using engine_test::fs::create_directories;
using Tree = std::vector<std::string>;

class UnpackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // dest_ ends with '/', so tests append entry names to it directly; nesting it under a/b gives
    // ".." entries real folders to climb into.
    dest_ = root_ / "a/b/dest/";
    create_directories(dest_);
    create_directories(root_ / "outside");
  }
  std::string Archive(const EpubBuilder& book) {
    const std::string path = root_ / "book.epub";
    EXPECT_TRUE(book.Write(path));
    return path;
  }
  // What the sandbox holds besides the archive when nothing was extracted.
  Tree Untouched() const { return {"a", "a/b", "a/b/dest", "book.epub", "outside"}; }

  TempFolder root_;
  std::string dest_;
};

TEST_F(UnpackTest, ExtractsEntriesUnderTheirRelativePaths) {
  EpubBuilder book;
  book.Add("mimetype", "application/epub+zip")
      .Add("META-INF/container.xml", "<container/>")
      .Add("OEBPS/", "")
      .Add("OEBPS/text/deep/p 1.xhtml", "page one")
      .Add("./OEBPS//x.css", "css")
      .Add("OEBPS/\xc3\xa9t\xc3\xa9.png", std::string(200000, '\x01'));
  const std::string epub = Archive(book);
  ASSERT_EQ(KV_UnzipFileFromDir(epub.c_str(), dest_.c_str()), 0);
  // The explicit "OEBPS/" entry yields only the folder; ListTree sorts by byte value, which puts
  // "mimetype" after the upper-case names.
  EXPECT_EQ(ListTree(dest_), (Tree{"META-INF", "META-INF/container.xml", "OEBPS", "OEBPS/text",
                                   "OEBPS/text/deep", "OEBPS/text/deep/p 1.xhtml", "OEBPS/x.css",
                                   "OEBPS/\xc3\xa9t\xc3\xa9.png", "mimetype"}));
  EXPECT_EQ(ReadFile(dest_ + "OEBPS/text/deep/p 1.xhtml"), "page one");
  EXPECT_EQ(ReadFile(dest_ + "OEBPS/\xc3\xa9t\xc3\xa9.png"), std::string(200000, '\x01'));
}

TEST_F(UnpackTest, RefusesUnsafeArchivesBeforeWritingAnything) {
  const std::string absolute = root_ / "outside/absolute.txt";
  const struct {
    const char* what;
    EpubBuilder book;
  } cases[] = {
      {"parent entry", EpubBuilder().Add("../../../outside/up.txt", "x")},
      {"parent inside", EpubBuilder().Add("OEBPS/../../x.txt", "x")},
      {"bare parent", EpubBuilder().Add("..", "x")},
      {"absolute entry", EpubBuilder().Add(absolute, "x")},
      {"backslash entry", EpubBuilder().Add("..\\..\\outside\\bs.txt", "x")},
      {"symlink entry", EpubBuilder().AddSymlink("link", root_ / "outside")},
  };
  for (const auto& c : cases) {
    EpubBuilder book = c.book;
    book.Add("mimetype", "application/epub+zip");  // a harmless entry written first
    const std::string epub = Archive(book);
    EXPECT_NE(KV_UnzipFileFromDir(epub.c_str(), dest_.c_str()), 0) << c.what;
    // The tree must equal Untouched, so not even the harmless entry may be written: the whole
    // archive is refused before any extraction.
    EXPECT_EQ(ListTree(root_.path()), Untouched()) << c.what;
  }
}

TEST_F(UnpackTest, FailsOnFilesThatAreNoUsableArchive) {
  EpubBuilder book = EpubBuilder::SimpleBook({"one", "two"});
  const std::string epub = Archive(book);
  const std::string whole = ReadFile(epub);
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"text file", "this is not a zip archive"},
      {"empty file", ""},
      {"truncated archive", whole.substr(0, whole.size() / 2)},
      {"cut before the directory end", whole.substr(0, whole.size() - 10)},
  };
  for (const auto& c : cases) {
    WriteFile(epub, c.bytes);
    EXPECT_NE(KV_UnzipFileFromDir(epub.c_str(), dest_.c_str()), 0) << c.what;
    // For broken archives anything under "a" is tolerated, so partial writes inside the
    // destination pass here, unlike in the refusal test.
    for (const std::string& entry : ListTree(root_.path()))
      EXPECT_TRUE(entry.rfind("a", 0) == 0 || entry == "book.epub" || entry == "outside")
          << c.what << ": " << entry;
  }
  // A missing archive and a missing destination folder both fail.
  EXPECT_NE(KV_UnzipFileFromDir((root_ / "missing.epub").c_str(), dest_.c_str()), 0);
  EXPECT_NE(KV_UnzipFileFromDir(epub.c_str(), (root_ / "no-such-folder/").c_str()), 0);
}

TEST_F(UnpackTest, CapsUnpackedBytesAndEntryCount) {
  // Zeros compress to almost nothing: the cap counts what is really written.
  const std::string epub =
      Archive(EpubBuilder().Add("one.bin", std::string(300000, '\0')).Add("two.bin", "12345"));
  // The byte cap counts the bytes really written: 300000 + 5 = 300005 passes exactly, and one less
  // fails. The last argument caps the number of entries.
  EXPECT_EQ(UnzipWithLimits(epub.c_str(), dest_.c_str(), 300005, 2), 0);
  EXPECT_NE(UnzipWithLimits(epub.c_str(), dest_.c_str(), 300004, 2), 0);
  // The successful run left files behind, so the destination is made afresh before the entry-count
  // check is compared with Untouched.
  engine_test::fs::remove_all(dest_);
  create_directories(dest_);
  EXPECT_NE(UnzipWithLimits(epub.c_str(), dest_.c_str(), 1 << 30, 1), 0);
  EXPECT_EQ(ListTree(root_.path()), Untouched());
}

TEST_F(UnpackTest, NeverFollowsLinksFoundInTheDestination) {
  // One link points to a folder outside and the other dangles to outside/leaf; writing through
  // either of them or over them must fail and leave outside empty.
  ASSERT_EQ(symlink((root_ / "outside").c_str(), (dest_ + "folder").c_str()), 0);
  ASSERT_EQ(symlink((root_ / "outside/leaf").c_str(), (dest_ + "leaf").c_str()), 0);
  const std::string via_folder = Archive(EpubBuilder().Add("folder/x.txt", "x"));
  EXPECT_NE(KV_UnzipFileFromDir(via_folder.c_str(), dest_.c_str()), 0);
  const std::string over_link = Archive(EpubBuilder().Add("leaf", "x"));
  EXPECT_NE(KV_UnzipFileFromDir(over_link.c_str(), dest_.c_str()), 0);
  EXPECT_TRUE(ListTree(root_ / "outside").empty());
}

}  // namespace
