#include "e2e_fixture.h"

#include <iostream>

void EndToEndTest::SetUpTestSuite() { ASSERT_TRUE(SkinPlaces::Load()); }

void EndToEndTest::SetUp() { driver_ = std::make_unique<ProgramDriver>(); }

void EndToEndTest::TearDown() {
  if (HasFailure()) {
    ProgramDriver::Screenshot(std::string("failed-") +
                              testing::UnitTest::GetInstance()->current_test_info()->name());
    std::cerr << "program's daily log:\n" << driver_->LogText() << "\n";
  }
  driver_.reset();
}

std::string EndToEndTest::StartProgram() {
  driver_->Start();
  window_ = driver_->WaitForWindow(ProgramDriver::kProductName, 30);
  if (!window_.empty()) window_rect_ = ProgramDriver::Geometry(window_);
  return window_;
}

wxPoint EndToEndTest::At(int x, int y) const { return window_rect_.GetPosition() + wxPoint(x, y); }

wxColour EndToEndTest::PixelOf(const wxImage& image, const wxPoint& point) {
  return wxColour(image.GetRed(point.x, point.y), image.GetGreen(point.x, point.y),
                  image.GetBlue(point.x, point.y));
}
