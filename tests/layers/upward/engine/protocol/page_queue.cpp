// A fixture of the layer test: read by its scan, never compiled.
#include <engine/protocol/page_queue.h>

#include <engine/protocol/../host/renderer_pool.h>
