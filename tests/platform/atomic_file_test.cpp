#include "atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>

#include "temp_folder.h"
#include "test_files.h"

namespace {

namespace fs = std::filesystem;

std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

mode_t Permissions(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// A writer that writes part of the content and then fails.
bool WritePartThenFail(FILE* stream) {
  std::fputs("half", stream);
  return false;
}

class AtomicFileTest : public testing::Test {
 protected:
  TempFolder folder_;
};

TEST_F(AtomicFileTest, WritesANewFileWithTheGivenPermissions) {
  const mode_t saved = umask(022);
  EXPECT_TRUE(AtomicFile::Write(folder_ / "a", "alpha", 0600));
  EXPECT_TRUE(AtomicFile::Write(folder_ / "b", "", 0644));
  EXPECT_TRUE(AtomicFile::Write(folder_ / "c", "gamma"));
  umask(saved);
  EXPECT_EQ(ReadFile(folder_ / "a"), "alpha");
  EXPECT_EQ(Permissions(folder_ / "a"), 0600u);
  EXPECT_EQ(ReadFile(folder_ / "b"), "");
  EXPECT_EQ(Permissions(folder_ / "b"), 0644u);
  EXPECT_EQ(Permissions(folder_ / "c"), 0644u);  // 0666 less the umask
  EXPECT_EQ(Names(folder_.path()), (std::set<std::string>{"a", "b", "c"}));
}

TEST_F(AtomicFileTest, ReplacesTheWholeFileThroughAWriter) {
  WriteFile(folder_ / "book.pdf", "an old and longer content");
  const std::string big(3 << 20, 'x');
  EXPECT_TRUE(AtomicFile::Write(folder_ / "book.pdf", [&big](FILE* stream) {
    for (size_t at = 0; at < big.size(); at += 4096) std::fwrite(&big[at], 1, 4096, stream);
    return true;
  }));
  EXPECT_EQ(ReadFile(folder_ / "book.pdf"), big);
  EXPECT_EQ(Names(folder_.path()), (std::set<std::string>{"book.pdf"}));
}

// Whatever goes wrong, the old content stays whole and nothing else is left.
TEST_F(AtomicFileTest, AFailureLeavesTheOldFileAndNothingElse) {
  WriteFile(folder_ / "s.cfg", "old");
  fs::create_directory(folder_ / "blocked");
  EXPECT_FALSE(AtomicFile::Write(folder_ / "s.cfg", WritePartThenFail));
  EXPECT_THROW(AtomicFile::Write(folder_ / "s.cfg",
                                 [](FILE* stream) -> bool {
                                   std::fputs("half", stream);
                                   throw std::runtime_error("writer failed");
                                 }),
               std::runtime_error);
  EXPECT_FALSE(AtomicFile::Write(folder_ / "blocked", "x"));  // a folder in the way
  EXPECT_FALSE(AtomicFile::Write(folder_ / "missing/s.cfg", "x"));
  EXPECT_FALSE(AtomicFile::Write("", "x"));
  EXPECT_EQ(ReadFile(folder_ / "s.cfg"), "old");
  EXPECT_TRUE(fs::is_directory(folder_ / "blocked"));
  EXPECT_TRUE(fs::is_empty(folder_ / "blocked"));
  EXPECT_EQ(Names(folder_.path()), (std::set<std::string>{"blocked", "s.cfg"}));
}

// A link at the path is replaced; what it points at is never written.
TEST_F(AtomicFileTest, ReplacesALinkNotItsTarget) {
  WriteFile(folder_ / "outside", "kept");
  fs::create_symlink(folder_ / "outside", folder_ / "page.css");
  EXPECT_TRUE(AtomicFile::Write(folder_ / "page.css", "new"));
  EXPECT_FALSE(fs::is_symlink(folder_ / "page.css"));
  EXPECT_EQ(ReadFile(folder_ / "page.css"), "new");
  EXPECT_EQ(ReadFile(folder_ / "outside"), "kept");
}

TEST_F(AtomicFileTest, KeepsAnExistingFileWhenAskedTo) {
  WriteFile(folder_ / "secret.key", "first");
  EXPECT_FALSE(AtomicFile::Write(folder_ / "secret.key", "second", 0600,
                                 AtomicFile::Existing::kKeep));
  EXPECT_TRUE(AtomicFile::Write(folder_ / "new.key", "only", 0600, AtomicFile::Existing::kKeep));
  EXPECT_EQ(ReadFile(folder_ / "secret.key"), "first");
  EXPECT_EQ(ReadFile(folder_ / "new.key"), "only");
  EXPECT_EQ(Names(folder_.path()), (std::set<std::string>{"new.key", "secret.key"}));
}

// A path without a folder is a file of the current folder, and so is its temporary file.
TEST_F(AtomicFileTest, WritesARelativePathInTheCurrentFolder) {
  const fs::path before = fs::current_path();
  fs::current_path(folder_.path());
  const bool written = AtomicFile::Write("plain.txt", "here");
  fs::current_path(before);
  EXPECT_TRUE(written);
  EXPECT_EQ(ReadFile(folder_ / "plain.txt"), "here");
  EXPECT_EQ(Names(folder_.path()), (std::set<std::string>{"plain.txt"}));
}

}  // namespace
