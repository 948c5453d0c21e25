// A fixture of the layer test: read by its scan, never compiled.
#include "main_app.h"

#include <common/file_util.h>
#include <domain/value_table.h>
#include <window/base/round_shape.h>
#include <window/main_frame.h>
