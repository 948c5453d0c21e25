// A fixture of the layer test: read by its scan, never compiled.
#include "common/file_util.h"

#include <string>

#include <platform/atomic_file.h>
#include <window/main_frame.h>
#include "domain/value_table.h"
#include "file_util.h"
