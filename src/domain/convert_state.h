// The run state of conversions: written on the GUI thread (start, Stop), read on
// the conversion thread before each progress post and after each book. Never set
// back to 0; the next batch sets CONVERT_RUNNING again.
#pragma once

#include <atomic>

enum ConvertState {
  CONVERT_IDLE = 0,
  CONVERT_RUNNING = 1,
  CONVERT_STOP_REQUESTED = 2,
};

extern std::atomic<int> TheConvertState;
