/*
 * Gets the zone's offset included by reading local calendar fields back as UTC.
 */
#include "platform/local_time.h"

#include <ctime>

int64_t local_seconds_now() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return int64_t(timegm(&tm));
}
