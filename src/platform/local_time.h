// The host's wall clock as the machine's clock starts from it.
#pragma once
#include <cstdint>

// Local wall time now, in seconds since 1970 as if the local zone were UTC: what DOS keeps
// as its time of day and date.
int64_t local_seconds_now();
