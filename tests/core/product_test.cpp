/*
 * Tests the static DomainProduct helpers. The support address is read through the global
 * TheDomainOption; file names are checked and trimmed; page ranges and page lists are validated
 * against a page count.
 */
#include <gtest/gtest.h>

#include <domain/domain_option.h>
#include <domain/domain_product.h>

#include "core_fixture.h"

namespace {

using Product = CoreFixture;

// The address is empty with no option loaded and when the third child is empty. The global is
// reset to nullptr so later tests do not find a deleted object.
TEST_F(Product, SupportAddressIsTheOptionFilesThirdValue) {
  EXPECT_EQ(DomainProduct::GetSupportUrl(), "");
  WriteFile(root_ + "/option.cfg", "<o><w><a>1</a><b>2</b><c></c></w></o>");
  TheDomainOption = new DomainOption(root_ + "/option.cfg");
  TheDomainOption->Load();
  EXPECT_EQ(DomainProduct::GetSupportUrl(), "");
  delete TheDomainOption;
  InstallDataFile("option.cfg");
  TheDomainOption = new DomainOption(root_ + "/option.cfg");
  TheDomainOption->Load();
  EXPECT_EQ(DomainProduct::GetSupportUrl(), "https://www.example.org/quillbox/support/");
  delete TheDomainOption;
  TheDomainOption = nullptr;
}

TEST(ProductChecks, FileNames) {
  const struct {
    const char* name;
    bool valid;
    const char* after;
  } cases[] = {{"   ", false, ""},           {"a:b", false, "a:b"}, {"my book", true, "mybook"},
               {"a\\b", false, "a\\b"},      {"q?", false, "q?"},   {"x\"y", false, "x\"y"},
               {"ok.pdf  ", true, "ok.pdf"}, {" . ", false, "."}};
  for (const auto& c : cases) {
    wxString name = c.name;
    EXPECT_EQ(DomainProduct::IsValidFileName(name), c.valid) << c.name;
    EXPECT_EQ(name, c.after) << c.name;
  }
}

TEST(ProductChecks, PageRangesAndLists) {
  // Extraction keeps the longest valid prefix after leading spaces; page 0 makes the whole text
  // invalid.
  EXPECT_EQ(DomainProduct::ExtractPageRange("1-3,5,7-9"), "1-3,5,7-9");
  EXPECT_EQ(DomainProduct::ExtractPageRange("0-3"), "");
  EXPECT_EQ(DomainProduct::ExtractPageRange("2,x"), "2");
  EXPECT_EQ(DomainProduct::ExtractPageRange("  4-6 rest"), "4-6");
  const struct {
    const char* list;
    int pages;
    bool valid;
  } cases[] = {{"1-3,5", 10, true}, {"1-30", 10, false}, {"5-2", 10, false},    {"3,,4", 10, false},
               {"11", 10, false},   {"10", 10, true},    {"2-4-6-8", 10, true}, {"3-", 10, false}};
  for (const auto& c : cases)
    EXPECT_EQ(DomainProduct::CheckPageList(c.list, c.pages), c.valid) << c.list;
  EXPECT_FALSE(DomainProduct::HasWordApplication());
}

}  // namespace
