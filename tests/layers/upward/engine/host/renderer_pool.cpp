// A fixture of the layer test: read by its scan, never compiled.
#include <engine/host/renderer_pool.h>

#include <engine/protocol/page_queue.h>
#include <engine/qbx_service.h>
#include <platform/kv_tool.h>
#include "../../src/common/qbx_assert.h"
