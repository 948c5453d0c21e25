// The checks Save runs on what was typed into the page-settings page, without a display.
#include <gtest/gtest.h>

#include <common/string_util.h>
#include <domain/page_setting_check.h>

namespace {

// The six numbers go in field order: width, height, top, bottom, left, right. The passwords
// default to empty and editable.
PageSettingCheck::Texts Typed(const char* width, const char* height, const char* top,
                              const char* bottom, const char* left, const char* right,
                              const char* owner = "", const char* user = "",
                              bool passwords_enabled = true) {
  PageSettingCheck::Texts texts;
  // Indexed by PageField, so the order here must match the enum's order.
  const char* numbers[PAGE_FIELD_COUNT] = {width, height, top, bottom, left, right};
  for (int i = 0; i < PAGE_FIELD_COUNT; ++i) texts.numbers[i] = numbers[i];
  texts.owner_password = owner;
  texts.user_password = user;
  texts.passwords_enabled = passwords_enabled;
  return texts;
}

// printf templates; Format inserts the largest sum the pair may reach.
const char kTopBottom[] = "Top value add Bottom value can not bigger than %d.";
const char kLeftRight[] = "Left value add Right value can not bigger than %d.";
const char kNoOwner[] = "Tip: if you set user password, you must also set owner password.";
const char kSame[] = "Tip: User password must not be the same as owner password.";

wxString Format(const char* format, int value) { return wxString::Format(format, value); }

// Each case expects only the message of the first check that fails, or none; product_caption tells
// whether the message is shown under the product's caption rather than the toolkit's.
TEST(PageSettingCheckTest, TheFirstFailingCheckGivesItsMessage) {
  const struct {
    const char* name;
    PageSettingCheck::Texts texts;
    wxString message;  // empty: accepted
    bool product_caption;
  } cases[] = {
      {"A4 as shipped", Typed("595", "842", "40", "40", "40", "40"), "", true},
      // One inch must stay printable on both axes: equal is fine, one more is not.
      {"height keeps 72", Typed("595", "172", "50", "50", "40", "40"), "", true},
      {"height keeps 71", Typed("595", "172", "51", "50", "40", "40"), Format(kTopBottom, 100),
       true},
      {"width keeps 72", Typed("172", "842", "40", "40", "50", "50"), "", true},
      {"width keeps 71", Typed("172", "842", "40", "40", "50", "51"), Format(kLeftRight, 100),
       true},
      {"smallest page", Typed("72", "72", "0", "0", "0", "0"), "", true},
      {"smallest page, one margin", Typed("72", "72", "1", "0", "0", "0"), Format(kTopBottom, 0),
       true},
      {"both pairs too large", Typed("200", "200", "100", "100", "100", "100"),
       Format(kTopBottom, 128), true},
      // Text that is not a whole number in the field's range is named with that range.
      {"letters", Typed("abc", "842", "40", "40", "40", "40"),
       "Width must be a whole number from 72 to 2380.", true},
      {"empty", Typed("595", "", "40", "40", "40", "40"),
       "Height must be a whole number from 72 to 3364.", true},
      {"decimal", Typed("595", "842", "40.5", "40", "40", "40"),
       "Top margin must be a whole number from 0 to 841.", true},
      {"number and unit", Typed("595", "842", "40", "40px", "40", "40"),
       "Bottom margin must be a whole number from 0 to 841.", true},
      {"negative", Typed("595", "842", "40", "40", "-1", "40"),
       "Left margin must be a whole number from 0 to 595.", true},
      {"above the range", Typed("595", "842", "40", "40", "40", "596"),
       "Right margin must be a whole number from 0 to 595.", true},
      {"below 72", Typed("71", "842", "0", "0", "0", "0"),
       "Width must be a whole number from 72 to 2380.", true},
      {"largest", Typed("2380", "3364", "841", "841", "595", "595"), "", true},
      {"too large for an int", Typed("595", "99999999999", "40", "40", "40", "40"),
       "Height must be a whole number from 72 to 3364.", true},
      {"first bad field wins", Typed("x", "y", "40", "40", "40", "40"),
       "Width must be a whole number from 72 to 2380.", true},
      {"numbers before margins", Typed("100", "100", "90", "90", "x", "0"),
       "Left margin must be a whole number from 0 to 595.", true},
      {"blanks around a number", Typed(" 595 ", "+842", "40", "40", "40", "40"), "", true},
      // The password tips, with the toolkit's caption.
      {"user without owner", Typed("595", "842", "40", "40", "40", "40", "", "user"), kNoOwner,
       false},
      {"same passwords", Typed("595", "842", "40", "40", "40", "40", "Secret", "Secret"), kSame,
       false},
      {"letter case differs", Typed("595", "842", "40", "40", "40", "40", "Secret", "secret"), "",
       true},
      {"owner only", Typed("595", "842", "40", "40", "40", "40", "owner", ""), "", true},
      {"margins before passwords", Typed("595", "100", "40", "40", "40", "40", "", "user"),
       Format(kTopBottom, 28), true},
      // While the password fields cannot be edited their stored values pass as they are.
      {"user without owner, disabled",
       Typed("595", "842", "40", "40", "40", "40", "", "user", false), "", true},
      {"same passwords, disabled",
       Typed("595", "842", "40", "40", "40", "40", "Secret", "Secret", false), "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PageSettingCheck::Verdict verdict = PageSettingCheck::Check(c.texts);
    // accepted holds exactly when no message is expected.
    EXPECT_EQ(verdict.accepted, c.message.empty());
    EXPECT_EQ(verdict.message, c.message);
    EXPECT_EQ(verdict.product_caption, c.product_caption);
  }
}

// Leading and trailing blanks and a plus sign are accepted, and the parsed values come back in
// field order.
TEST(PageSettingCheckTest, AcceptedTextsGiveTheirNumbers) {
  const PageSettingCheck::Verdict verdict =
      PageSettingCheck::Check(Typed(" 612", "792 ", "+36", "0", "18", "72"));
  ASSERT_TRUE(verdict.accepted);
  const int expected[PAGE_FIELD_COUNT] = {612, 792, 36, 0, 18, 72};
  for (int i = 0; i < PAGE_FIELD_COUNT; ++i) EXPECT_EQ(verdict.numbers[i], expected[i]) << i;
}

// Each field's bounds, in field order; these are the numbers the range messages quote.
TEST(PageSettingCheckTest, RangesOfTheFields) {
  const int expected[PAGE_FIELD_COUNT][2] = {{72, 2380}, {72, 3364}, {0, 841},
                                             {0, 841},   {0, 595},   {0, 595}};
  for (int i = 0; i < PAGE_FIELD_COUNT; ++i) {
    EXPECT_EQ(PageSettingCheck::GetMinimum(static_cast<PageField>(i)), expected[i][0]) << i;
    EXPECT_EQ(PageSettingCheck::GetMaximum(static_cast<PageField>(i)), expected[i][1]) << i;
  }
}

// Surrounding whitespace, one sign and leading zeros are accepted; anything else, including a
// second sign, a blank between digits, a decimal point, an exponent or hex, is rejected.
// 2147483647 is the largest int, so one more fails.
TEST(ParseWholeNumberTest, OnlyWholeNumbersAsTyped) {
  const struct {
    const char* text;
    bool parsed;
    int value;
  } cases[] = {
      {"0", true, 0},           {"595", true, 595},
      {" 42\t", true, 42},      {"+7", true, 7},
      {"-7", true, -7},         {"007", true, 7},
      {"", false, 0},           {"   ", false, 0},
      {"-", false, 0},          {"+-7", false, 0},
      {"4 2", false, 0},        {"42.0", false, 0},
      {"1e3", false, 0},        {"0x10", false, 0},
      {"abc", false, 0},        {"2147483647", true, 2147483647},
      {"2147483648", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // A sentinel; the value is compared only when parsing succeeded.
    int value = -12345;
    EXPECT_EQ(StringUtil::ParseWholeNumber(c.text, &value), c.parsed);
    if (c.parsed) {
      EXPECT_EQ(value, c.value);
    }
  }
  int value = 0;
  // Full-width digits are refused: only ASCII digits count.
  EXPECT_FALSE(StringUtil::ParseWholeNumber(wxString::FromUTF8("５９５"), &value));
}

}  // namespace
