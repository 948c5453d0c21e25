// A fixture of the layer test: read by its scan, never compiled.
#include <domain/skin_layout.h>

#include <common/theme_names.h>
#include <window/base/gui_font.h>
#include "../window/select_window.h"
#include "../common/image_util.h"
