#include <platform/atomic_file.h>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>

#include "case_blind_volume.h"
#include "lock_holder.h"
#include "small_tmpfs.h"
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
  EXPECT_FALSE(
      AtomicFile::Write(folder_ / "secret.key", "second", 0600, AtomicFile::Existing::kKeep));
  EXPECT_TRUE(AtomicFile::Write(folder_ / "new.key", "only", 0600, AtomicFile::Existing::kKeep));
  EXPECT_EQ(ReadFile(folder_ / "secret.key"), "first");
  EXPECT_EQ(ReadFile(folder_ / "new.key"), "only");
  EXPECT_EQ(Names(folder_.path()), (std::set<std::string>{"new.key", "secret.key"}));
}

// A settings file the user made a link: the link stays, the file it leads to gets the
// content, along a chain of links, relative or not; a link leading nowhere yet makes its
// file; a loop is no file to write.
TEST_F(AtomicFileTest, WritesThroughALinkWhenAskedTo) {
  fs::create_directories(folder_ / "dotfiles/quillbox");
  WriteFile(folder_ / "dotfiles/quillbox/QUILLBOX.cfg", "old");
  fs::create_symlink("quillbox/QUILLBOX.cfg", folder_ / "dotfiles/current.cfg");
  fs::create_symlink(folder_ / "dotfiles/current.cfg", folder_ / "QUILLBOX.cfg");
  EXPECT_TRUE(AtomicFile::Write(folder_ / "QUILLBOX.cfg", "new", 0600,
                                AtomicFile::Existing::kReplace, AtomicFile::Link::kWriteThrough));
  EXPECT_TRUE(fs::is_symlink(folder_ / "QUILLBOX.cfg"));
  EXPECT_TRUE(fs::is_symlink(folder_ / "dotfiles/current.cfg"));
  EXPECT_EQ(ReadFile(folder_ / "dotfiles/quillbox/QUILLBOX.cfg"), "new");
  EXPECT_EQ(Names(folder_ / "dotfiles/quillbox"), (std::set<std::string>{"QUILLBOX.cfg"}));

  fs::create_symlink("made-later.txt", folder_ / "language.txt");
  EXPECT_TRUE(AtomicFile::Write(folder_ / "language.txt", "58", 0600,
                                AtomicFile::Existing::kReplace, AtomicFile::Link::kWriteThrough));
  EXPECT_TRUE(fs::is_symlink(folder_ / "language.txt"));
  EXPECT_EQ(ReadFile(folder_ / "made-later.txt"), "58");

  fs::create_symlink("loop-b", folder_ / "loop-a");
  fs::create_symlink("loop-a", folder_ / "loop-b");
  EXPECT_FALSE(AtomicFile::Write(folder_ / "loop-a", "x", 0600, AtomicFile::Existing::kReplace,
                                 AtomicFile::Link::kWriteThrough));
  EXPECT_TRUE(fs::is_symlink(folder_ / "loop-a"));
  EXPECT_EQ(Names(folder_.path()),
            (std::set<std::string>{"QUILLBOX.cfg", "dotfiles", "language.txt", "loop-a", "loop-b",
                                   "made-later.txt"}));
}

// A process killed while it writes leaves the old file whole and nothing else: the new
// content has no name until it is complete.
TEST_F(AtomicFileTest, AKilledWriteLeavesNothingBehind) {
  WriteFile(folder_ / "book.pdf", "an earlier PDF");
  int writing[2];
  ASSERT_EQ(pipe(writing), 0);
  const pid_t writer = fork();
  if (writer == 0) {
    AtomicFile::Write(folder_ / "book.pdf", [&writing](FILE* stream) {
      std::fputs("half a PDF", stream);
      std::fflush(stream);
      (void)!write(writing[1], "w", 1);
      for (;;) pause();  // killed here
      return true;
    });
    _exit(0);
  }
  close(writing[1]);
  char signal = 0;
  ASSERT_EQ(read(writing[0], &signal, 1), 1);
  close(writing[0]);
  EXPECT_EQ(Names(folder_.path()), (std::set<std::string>{"book.pdf"}));
  kill(writer, SIGKILL);
  ASSERT_EQ(waitpid(writer, nullptr, 0), writer);
  EXPECT_EQ(Names(folder_.path()), (std::set<std::string>{"book.pdf"}));
  EXPECT_EQ(ReadFile(folder_ / "book.pdf"), "an earlier PDF");
}

// Leftovers are ours alone: regular files of this user named as the writes name their
// temporary files and held by no running write. A running write's file stays.
TEST_F(AtomicFileTest, RemovesOnlyLeftoversNoWriteHolds) {
  const std::set<std::string> kept = {
      "notes.txt",          ".qbx-short.tmp",      ".qbx-abcdefghi-.tmp", ".qbx-abcdefghijk.tmp",
      "qbx-abcdefghij.tmp", ".qbx-abcdefghij.pdf", ".qbx-heldbywrite.tmp"};
  for (const std::string& name : kept) WriteFile(folder_ / name, "x");
  const std::string held = ".qbx-HeldByRun0.tmp";
  WriteFile(folder_ / held, "being written");
  fs::create_directory(folder_ / ".qbx-aFolder000.tmp");
  fs::create_symlink(folder_ / "notes.txt", folder_ / ".qbx-aLink00000.tmp");
  ASSERT_EQ(mkfifo((folder_ / ".qbx-aFifo00000.tmp").c_str(), 0600), 0);
  WriteFile(folder_ / ".qbx-Others0000.tmp", "another user's");
  // Given to nobody (only root can), unless the test runs as nobody itself.
  const bool other_user =
      getuid() != 65534 && chown((folder_ / ".qbx-Others0000.tmp").c_str(), 65534, 65534) == 0;
  for (const char* name : {".qbx-abcdefghij.tmp", ".qbx-0123456789.tmp"})
    WriteFile(folder_ / name, "left by a killed write");

  // A write in another process, still running.
  LockHolder holder(folder_ / held);
  ASSERT_TRUE(holder.Holds());

  AtomicFile::RemoveLeftovers(folder_.path());
  std::set<std::string> expected = kept;
  expected.insert({held, ".qbx-aFolder000.tmp", ".qbx-aLink00000.tmp", ".qbx-aFifo00000.tmp"});
  if (other_user) expected.insert(".qbx-Others0000.tmp");
  EXPECT_EQ(Names(folder_.path()), expected);

  // Once that write has ended (or was killed), its file is a leftover too.
  ASSERT_TRUE(holder.Release());
  AtomicFile::RemoveLeftovers(folder_.path());
  expected.erase(held);
  EXPECT_EQ(Names(folder_.path()), expected);
}

// Where the file system has no unnamed files (exFAT through FUSE), the content is
// written under a hidden name: a killed write leaves it, and the next clean-up in that
// folder takes it, while writes go on working.
TEST(AtomicFileVolumeTest, WithoutUnnamedFilesTheNextCleanUpTakesAKilledWritesFile) {
  CaseBlindVolume volume;
  const std::string reason = volume.Mount();
  if (!reason.empty()) GTEST_SKIP() << reason;
  const std::string folder = volume.path();
  ASSERT_TRUE(AtomicFile::Write(folder + "/book.pdf", "first"));
  ASSERT_TRUE(AtomicFile::Write(folder + "/book.pdf", "second"));
  EXPECT_EQ(ReadFile(folder + "/book.pdf"), "second");
  EXPECT_EQ(Names(folder), (std::set<std::string>{"book.pdf"}));

  const int probe = open(folder.c_str(), O_TMPFILE | O_RDWR, 0600);
  if (probe >= 0) {
    close(probe);
    return;  // a kernel driver with unnamed files: nothing is left to clean up
  }
  int writing[2];
  ASSERT_EQ(pipe(writing), 0);
  const pid_t writer = fork();
  if (writer == 0) {
    AtomicFile::Write(folder + "/book.pdf", [&writing](FILE* stream) {
      std::fputs("half", stream);
      std::fflush(stream);
      (void)!write(writing[1], "w", 1);
      for (;;) pause();
      return true;
    });
    _exit(0);
  }
  close(writing[1]);
  char signal = 0;
  ASSERT_EQ(read(writing[0], &signal, 1), 1);
  close(writing[0]);
  // Held while the write runs.
  AtomicFile::RemoveLeftovers(folder);
  EXPECT_EQ(Names(folder).size(), 2u);
  kill(writer, SIGKILL);
  ASSERT_EQ(waitpid(writer, nullptr, 0), writer);
  AtomicFile::RemoveLeftovers(folder);
  EXPECT_EQ(Names(folder), (std::set<std::string>{"book.pdf"}));
  EXPECT_EQ(ReadFile(folder + "/book.pdf"), "second");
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

// A disk that fills up fails the write, synced or not, with any amount of content (a
// little stays in the stream's buffer until the end): the old content stays whole and no
// temporary file is left. With room again the same writes succeed.
TEST(AtomicFileFullDiskTest, FailsAndKeepsTheOldContent) {
  SmallTmpfs tmpfs(256 << 10);
  const std::string why = tmpfs.Mount();
  if (!why.empty()) GTEST_SKIP() << "no small tmpfs: " << why;
  const std::string path = tmpfs / "page.xhtml";
  WriteFile(path, "old");
  ASSERT_TRUE(tmpfs.Fill());
  const std::string contents[] = {"new", std::string(64 << 10, 'x')};
  for (const AtomicFile::Sync sync : {AtomicFile::Sync::kToDisk, AtomicFile::Sync::kNone}) {
    for (const std::string& content : contents) {
      EXPECT_FALSE(AtomicFile::Write(path, content, 0644, AtomicFile::Existing::kReplace,
                                     AtomicFile::Link::kReplace, sync));
      EXPECT_EQ(ReadFile(path), "old");
      EXPECT_EQ(Names(tmpfs.path()),
                (std::set<std::string>{SmallTmpfs::kFillerName, "page.xhtml"}));
    }
  }
  tmpfs.Unfill();
  for (const AtomicFile::Sync sync : {AtomicFile::Sync::kToDisk, AtomicFile::Sync::kNone}) {
    for (const std::string& content : contents) {
      EXPECT_TRUE(AtomicFile::Write(path, content, 0644, AtomicFile::Existing::kReplace,
                                    AtomicFile::Link::kReplace, sync));
      EXPECT_EQ(ReadFile(path), content);
    }
  }
}
