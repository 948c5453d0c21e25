// A fixture of the layer test: read by its scan, never compiled.
#pragma once

#include <window/main_frame.h>
