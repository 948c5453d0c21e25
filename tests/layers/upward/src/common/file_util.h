// A fixture of the layer test: read by its scan, never compiled.
#pragma once

#include <common/app_util.h>
#  include   <domain/skin_layout.h>
