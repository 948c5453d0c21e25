// The tool bar's four buttons in their order: slice widths, pictures and English label.
#pragma once

#include <common/theme_names.h>

struct ToolBarButton {
  const char* slices;
  const char* picture;
  const char* label;
};

inline constexpr ToolBarButton kToolBarButtons[] = {
    {ThemeLayout::kAddFileSlices, ThemePicture::kAddFileButton, "Add File"},
    {ThemeLayout::kAddFolderSlices, ThemePicture::kAddFolderButton, "Add Folder"},
    {ThemeLayout::kDeleteSlices, ThemePicture::kDeleteButton, "Delete"},
    {ThemeLayout::kClearAllSlices, ThemePicture::kClearAllButton, "Clear All"},
};
