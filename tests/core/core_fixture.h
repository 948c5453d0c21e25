// A fresh world per test: a temporary installation root holding bin/ and the shipped
// data files, a temporary Documents folder and config folder; restored afterwards.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include <wx/string.h>

#include "temp_folder.h"
#include "test_files_wx.h"

class CoreFixture : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Path under the temporary base folder.
  wxString Temp(const wxString& relative) const { return base_ + "/" + relative; }
  // Copies a shipped data file into the installation root.
  void InstallDataFile(const wxString& name) const;

  TempFolder folder_{"qbx-core"};
  wxString base_;
  wxString root_;       // installation root
  wxString documents_;  // Documents folder
};
