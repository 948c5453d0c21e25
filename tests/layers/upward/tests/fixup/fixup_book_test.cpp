// A fixture of the layer test: read by its scan, never compiled.
#include <gtest/gtest.h>

#include <gtest/../../../src/window/main_frame.h>
#include "../render/render_test_util.h"
#include "render_test_util.h"
