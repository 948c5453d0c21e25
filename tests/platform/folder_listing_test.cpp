/*
 * Tests FolderListing::NamesIn on open descriptors. Each case fills a temporary folder, opens it
 * as a directory, lists it twice and compares the names, sorted here so the listing's own order
 * does not matter. It then checks that the descriptor's offset is still 0. A second test passes a
 * plain file's descriptor and -1 and expects empty listings.
 */
#include <platform/folder_listing.h>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "temp_folder.h"
#include "test_files.h"

namespace {

// Takes the vector by value, so sorting leaves the caller's copy untouched.
std::vector<std::string> Sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

// Every listing of one descriptor gives the whole folder, and the descriptor keeps its
// reading position for the caller's own use.
TEST(FolderListingTest, ListsTheWholeFolderEveryTimeAndLeavesTheDescriptorWhereItWas) {
  struct Case {
    const char* what;
    std::vector<std::string> files;    // made in the folder
    std::vector<std::string> folders;  // made in the folder
    std::vector<std::string> names;    // listed, sorted
  };
  // The expected names hold the dot-file and the subfolder but neither "." nor "..", so a listing
  // that drops hidden entries or keeps those two fails.
  const Case cases[] = {
      {"empty", {}, {}, {}},
      {"files, a hidden one and a folder",
       {"b.pdf", ".hidden", "a.epub"},
       {"sub"},
       {".hidden", "a.epub", "b.pdf", "sub"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder("qbx-listing");
    for (const std::string& name : c.files) WriteFile(folder / name, "x");
    for (const std::string& name : c.folders) std::filesystem::create_directory(folder / name);
    const int fd = open(folder.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(Sorted(FolderListing::NamesIn(fd)), c.names);
    // A second listing of the same descriptor must match the first.
    EXPECT_EQ(Sorted(FolderListing::NamesIn(fd)), c.names);
    EXPECT_EQ(lseek(fd, 0, SEEK_CUR), 0);
    close(fd);
  }
}

TEST(FolderListingTest, ADescriptorThatIsNoFolderListsNothing) {
  TempFolder folder("qbx-listing");
  WriteFile(folder / "file", "x");
  const int file_fd = open((folder / "file").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(file_fd, 0);
  EXPECT_TRUE(FolderListing::NamesIn(file_fd).empty());
  close(file_fd);
  // -1 is no descriptor at all and still gives an empty listing.
  EXPECT_TRUE(FolderListing::NamesIn(-1).empty());
}

}  // namespace
