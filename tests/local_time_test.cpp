#include "platform/local_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// Sets TZ for the test and puts the old one back.
class LocalTime : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("TZ");
    had_tz_ = old != nullptr;
    if (had_tz_) old_tz_ = old;
  }
  void TearDown() override {
    if (had_tz_)
      setenv("TZ", old_tz_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  static void use_zone(const char* tz) {
    setenv("TZ", tz, 1);
    tzset();
  }

 private:
  bool had_tz_ = false;
  std::string old_tz_;
};

// The local time is UTC moved by the zone's offset, in the zone's direction: POSIX writes
// the offset west of Greenwich, so "XST5" is five hours behind UTC.
TEST_F(LocalTime, IsUtcMovedByTheZonesOffset) {
  struct Case {
    const char* tz;
    int64_t offset_s;
  } cases[] = {{"UTC0", 0}, {"XST5", -5 * 3600}, {"YST-9:30", 9 * 3600 + 1800}};
  for (const Case& c : cases) {
    use_zone(c.tz);
    int64_t before = int64_t(std::time(nullptr));
    int64_t local = local_seconds_now();
    int64_t after = int64_t(std::time(nullptr));
    EXPECT_GE(local, before + c.offset_s) << c.tz;
    EXPECT_LE(local, after + c.offset_s) << c.tz;
  }
}

}  // namespace
