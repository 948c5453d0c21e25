#include <gtest/gtest.h>

#include "core_fixture.h"
#include "domain/domain_option.h"
#include "domain/domain_product.h"
#include "domain/output_name.h"

namespace {

using Product = CoreFixture;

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
  } cases[] = {{"   ", false, ""},     {"a:b", false, "a:b"}, {"my book", true, "mybook"},
               {"a\\b", false, "a\\b"}, {"q?", false, "q?"},   {"x\"y", false, "x\"y"},
               {"ok.pdf  ", true, "ok.pdf"}, {" . ", false, "."}};
  for (const auto& c : cases) {
    wxString name = c.name;
    EXPECT_EQ(DomainProduct::IsValidFileName(name), c.valid) << c.name;
    EXPECT_EQ(name, c.after) << c.name;
  }
}

// One rule for every output name: the driver takes any usable name (a book's own name may
// hold a colon), the name prompts refuse the characters other systems forbid as well.
TEST(ProductChecks, OutputNames) {
  const struct {
    const char* name;
    bool usable;
    bool portable;
  } cases[] = {{"book", true, true},      {"", false, false},         {".", false, false},
               {"..", false, false},      {"a/b", false, false},      {"/abs", false, false},
               {"...", true, true},       {".hidden", true, true},    {"Dune: Messiah", true, false},
               {"a\\b", true, false},    {"what?", true, false},     {"x|y", true, false},
               {"<a>", true, false},      {"\"q\"", true, false},     {"a*", true, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(OutputName::IsUsable(c.name), c.usable) << c.name;
    EXPECT_EQ(OutputName::IsPortable(c.name), c.portable) << c.name;
  }
  for (const wxUniChar c : OutputName::RefusedTypedChars())
    EXPECT_FALSE(OutputName::IsPortable(wxString("a") + c)) << wxString(c);
}

TEST(ProductChecks, PageRangesAndLists) {
  EXPECT_EQ(DomainProduct::ExtractPageRange("1-3,5,7-9"), "1-3,5,7-9");
  EXPECT_EQ(DomainProduct::ExtractPageRange("0-3"), "");
  EXPECT_EQ(DomainProduct::ExtractPageRange("2,x"), "2");
  EXPECT_EQ(DomainProduct::ExtractPageRange("  4-6 rest"), "4-6");
  const struct {
    const char* list;
    int pages;
    bool valid;
  } cases[] = {{"1-3,5", 10, true}, {"1-30", 10, false}, {"5-2", 10, false},
               {"3,,4", 10, false}, {"11", 10, false},   {"10", 10, true},
               {"2-4-6-8", 10, true}, {"3-", 10, false}};
  for (const auto& c : cases)
    EXPECT_EQ(DomainProduct::CheckPageList(c.list, c.pages), c.valid) << c.list;
  EXPECT_FALSE(DomainProduct::HasWordApplication());
}

}  // namespace
