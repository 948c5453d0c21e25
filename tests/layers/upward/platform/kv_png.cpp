// A fixture of the layer test: read by its scan, never compiled.
#include <platform/kv_png.h>

#include "../src/common/image_util.h"
