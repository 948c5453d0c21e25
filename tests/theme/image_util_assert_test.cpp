/*
 * Death tests: MaskToAlpha aborts on an image without a mask, or on one that already has alpha,
 * and names the failed condition.
 */
#include <gtest/gtest.h>
#include <wx/image.h>

#include <common/image_util.h>

TEST(ImageUtilAssertTest, MaskToAlphaRejectsWhatItCannotConvert) {
  wxImage no_mask(4, 4);
  EXPECT_DEATH(ImageUtil::MaskToAlpha(no_mask), "image.HasMask\\(\\).*src/common/image_util");

  wxImage with_alpha(4, 4);
  with_alpha.SetMaskColour(255, 0, 255);
  with_alpha.InitAlpha();  // takes the mask over
  // Setting the mask again after InitAlpha leaves both alpha and a mask.
  with_alpha.SetMaskColour(255, 0, 255);
  ASSERT_TRUE(with_alpha.HasAlpha() && with_alpha.HasMask());
  EXPECT_DEATH(ImageUtil::MaskToAlpha(with_alpha), "!image.HasAlpha\\(\\).*src/common/image_util");
}
