#include <platform/path_util.h>

#include <gtest/gtest.h>

#include <string>

TEST(PathUtil, FolderOf) {
  const struct {
    const char* path;
    const char* folder;
  } cases[] = {
      {"/home/u/book.epub", "/home/u"},
      {"OEBPS/content.opf", "OEBPS"},
      {"book.epub", "."},  // no slash: the current folder
      {"", "."},
      {"/book.epub", "/"},  // the root
      {"/", "/"},
      {"/home/u/", "/home/u"},  // a final slash: what comes before it
      {"a//b", "a/"},
      {"/opt/a\\b/bin", "/opt/a\\b"},  // a backslash is a name character
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PathUtil::FolderOf(std::string(c.path)), c.folder) << c.path;
  }
}
