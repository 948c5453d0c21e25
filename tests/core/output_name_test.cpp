// The one rule for the name a book's PDF takes.
#include <gtest/gtest.h>

#include <string>

#include <wx/string.h>

#include <domain/output_name.h>

namespace {

// One rule for every output name: the driver takes any usable name (a book's own name may
// hold a colon), the name prompts refuse the characters other systems forbid as well. A
// name that with ".pdf" exceeds the file-name limit of 255 bytes, counted in UTF-8, or holds
// a control character is no file name anywhere.
TEST(OutputName, UsableAndPortableNames) {
  auto repeat = [](const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += text;
    return all;
  };
  const std::string cjk = "\xE6\x9B\xB8";        // U+66F8, three bytes in UTF-8
  const std::string emoji = "\xF0\x9F\x93\x96";  // U+1F4D6, four bytes
  const struct {
    std::string name;  // UTF-8
    bool usable;
    bool portable;
  } cases[] = {
      {"book", true, true},
      {"", false, false},
      {".", false, false},
      {"..", false, false},
      {"a/b", false, false},
      {"/abs", false, false},
      {"...", true, true},
      {".hidden", true, true},
      {"Dune: Messiah", true, false},
      {"a\\b", true, false},
      {"what?", true, false},
      {"x|y", true, false},
      {"<a>", true, false},
      {"\"q\"", true, false},
      {"a*", true, false},
      // Control characters, wherever they stand.
      {"line\nbreak", false, false},
      {"a\rb", false, false},
      {"tab\there", false, false},
      {"\x1b[31mred", false, false},
      {"a\x01", false, false},
      {"a\x1f", false, false},
      {"del\x7f", false, false},
      {std::string("a\0b", 3), false, false},
      {"~ ok", true, true},
      {"caf\xC3\xA9", true, true},
      // The length limit counts bytes, not characters.
      {std::string(251, 'a'), true, true},  // 251 + 4 = 255
      {std::string(252, 'a'), false, false},
      {repeat(cjk, 83) + "ab", true, true},  // 249 + 2 + 4 = 255
      {repeat(cjk, 83) + "abc", false, false},
      {repeat(cjk, 84), false, false},          // 84 characters, 252 + 4 bytes
      {repeat(emoji, 62) + "abc", true, true},  // 248 + 3 + 4 = 255
      {repeat(emoji, 63), false, false},
  };
  for (const auto& c : cases) {
    const wxString name = wxString::FromUTF8(c.name.data(), c.name.size());
    ASSERT_EQ(name.utf8_str().length(), c.name.size()) << c.name;
    EXPECT_EQ(OutputName::IsUsable(name), c.usable) << c.name;
    EXPECT_EQ(OutputName::IsPortable(name), c.portable) << c.name;
  }
  for (const wxUniChar c : OutputName::RefusedTypedChars())
    EXPECT_FALSE(OutputName::IsPortable(wxString("a") + c)) << wxString(c);
}

}  // namespace
