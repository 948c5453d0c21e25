// A fixture of the layer test: read by its scan, never compiled.
#include <window/main_frame.h>

#include <common/file_util.h>
#include <domain/value_table.h>
#include <window/base/round_shape.h>
#include "base/tm_button.h"
#include <main_app.h>
