// A fixture of the layer test: read by its scan, never compiled.
#include <engine/qbx_engine_loader.h>

#include "../../engine/pipeline/make_epub_to_x.h"
