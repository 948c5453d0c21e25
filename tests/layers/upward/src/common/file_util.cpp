// A fixture of the layer test: read by its scan, never compiled.
#include "common/file_util.h"

#include <string>

#include <common/detail/../string_util.h>
#include <platform/atomic_file.h>
#include <window/main_frame.h>
#include "domain/value_table.h"
#include "file_util.h"
#include "../window/menu_ids.h"
#include <common/../domain/output_name.h>
#include <platform/../src/window/menu_ids.h>
#include "/usr/include/stdio.h"
