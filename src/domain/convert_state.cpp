/*
 * Holds the shared run state, idle until a batch starts.
 */
#include <domain/convert_state.h>

std::atomic<int> TheConvertState{CONVERT_IDLE};
