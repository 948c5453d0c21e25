// A fixture of the layer test: read by its scan, never compiled.
#include <window/base/tm_button.h>

#include <common/image_util.h>
#include "./tm_piece_window.h"
#include "../select_window.h"
#include <domain/skin_layout.h>
#include <window/notify_code.h>
#include <main_app.h>
