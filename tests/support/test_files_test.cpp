// Whole-file reads in tests: whatever cannot be read gives an empty text, never an
// exception, since tests read files of processes that may end at any moment.
#include "test_files.h"

#include <gtest/gtest.h>

#include <string>

#include "temp_folder.h"

TEST(ReadFile, GivesTheWholeContentOrAnEmptyText) {
  TempFolder folder;
  // Longer than one read, with a NUL inside.
  const std::string bytes = std::string("a\0b", 3) + std::string(200000, 'x');
  const struct {
    std::string path;
    std::string content;
  } cases[] = {
      {folder.Write("book.bin", bytes), bytes},
      {folder.Write("empty.txt", ""), ""},
      {folder / "missing.txt", ""},
      // Opens, then read() fails (EISDIR), as a /proc file of a reaped process fails (ESRCH).
      {folder.path(), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    std::string content;
    EXPECT_NO_THROW(content = ReadFile(c.path));
    EXPECT_EQ(content, c.content);
  }
}
