/*
 * Checks the page size, margins and passwords typed in the page settings against fixed limits, and
 * the same limits for an already stored PageSetting. Check parses each field in PageField order
 * and refuses at the first field outside its range. It then refuses margins that leave less than
 * kMinPrintable of the page, and then inconsistent passwords. An accepted Verdict carries the
 * parsed numbers; a refused one carries the translated message.
 */
#include <domain/page_setting_check.h>

#include <wx/translation.h>

#include <common/string_util.h>

namespace {
// The name stays untranslated here and is looked up only when a message is built.
struct FieldLimit {
  const char* name;
  int minimum;
  int maximum;
};

// In PageField order.
const FieldLimit kLimits[PAGE_FIELD_COUNT] = {
    {wxTRANSLATE("Width"), PageSettingCheck::kMinPrintable, 2380},
    {wxTRANSLATE("Height"), PageSettingCheck::kMinPrintable, 3364},
    {wxTRANSLATE("Top margin"), 0, 841},
    {wxTRANSLATE("Bottom margin"), 0, 841},
    {wxTRANSLATE("Left margin"), 0, 595},
    {wxTRANSLATE("Right margin"), 0, 595},
};

// A float is compared with whole bounds, so a fraction inside the range passes (0.5 as a top
// margin).
bool InRange(PageField field, float value) {
  return value >= kLimits[field].minimum && value <= kLimits[field].maximum;
}

// Only message and product_caption are set; the other fields keep Verdict's defaults.
PageSettingCheck::Verdict Refuse(const wxString& message, bool product_caption) {
  PageSettingCheck::Verdict verdict;
  verdict.message = message;
  verdict.product_caption = product_caption;
  return verdict;
}
}  // namespace

// field must be below PAGE_FIELD_COUNT: it indexes kLimits unchecked.
int PageSettingCheck::GetMinimum(PageField field) { return kLimits[field].minimum; }
int PageSettingCheck::GetMaximum(PageField field) { return kLimits[field].maximum; }

PageSettingCheck::Verdict PageSettingCheck::Check(const Texts& texts) {
  int n[PAGE_FIELD_COUNT] = {};
  // Fields after the first failing one are never parsed.
  for (int i = 0; i < PAGE_FIELD_COUNT; ++i) {
    const FieldLimit& limit = kLimits[i];
    if (!StringUtil::ParseWholeNumber(texts.numbers[i], &n[i]) || n[i] < limit.minimum ||
        n[i] > limit.maximum) {
      // For example, a left margin of "abc" or 600 gives "Left margin must be a whole number from
      // 0 to 595."
      return Refuse(wxString::Format(wxGetTranslation("%s must be a whole number from %d to %d."),
                                     wxGetTranslation(limit.name), limit.minimum, limit.maximum),
                    true);
    }
  }
  // Height is at least kMinPrintable after the range check, so this is never negative.
  const int printable_height = n[PAGE_HEIGHT] - kMinPrintable;
  if (n[PAGE_TOP] + n[PAGE_BOTTOM] > printable_height) {
    return Refuse(
        wxString::Format(wxGetTranslation("Top value add Bottom value can not bigger than %d."),
                         printable_height),
        true);
  }
  const int printable_width = n[PAGE_WIDTH] - kMinPrintable;
  if (n[PAGE_LEFT] + n[PAGE_RIGHT] > printable_width) {
    return Refuse(
        wxString::Format(wxGetTranslation("Left value add Right value can not bigger than %d."),
                         printable_width),
        true);
  }
  // Passwords are checked only when enabled and a user password is set; an owner password alone
  // passes.
  if (texts.passwords_enabled && !texts.user_password.empty()) {
    if (texts.owner_password.empty()) {
      return Refuse(
          wxGetTranslation("Tip: if you set user password, you must also set owner password."),
          false);
    }
    if (texts.owner_password == texts.user_password) {
      return Refuse(wxGetTranslation("Tip: User password must not be the same as owner password."),
                    false);
    }
  }
  Verdict verdict;
  verdict.accepted = true;
  // The parsed numbers are copied only on acceptance.
  for (int i = 0; i < PAGE_FIELD_COUNT; ++i) verdict.numbers[i] = n[i];
  return verdict;
}

bool PageSettingCheck::SizeIsUsable(const PageSetting& page) {
  return InRange(PAGE_WIDTH, page.width_) && InRange(PAGE_HEIGHT, page.height_);
}

// The same rules as Check, applied to stored floats, which need not be whole.
bool PageSettingCheck::MarginsAreUsable(const PageSetting& page) {
  return InRange(PAGE_TOP, page.top_) && InRange(PAGE_BOTTOM, page.bottom_) &&
         InRange(PAGE_LEFT, page.left_) && InRange(PAGE_RIGHT, page.right_) &&
         page.top_ + page.bottom_ <= page.height_ - kMinPrintable &&
         page.left_ + page.right_ <= page.width_ - kMinPrintable;
}
