/*
 * Sets three keyboard display settings to 1, draws the keyboard screen, then writes a snapshot
 * under /tmp/scr.
 */
#include <gtest/gtest.h>
#include "engine_fixture.h"
#include "platform/headless/snapshot.h"
namespace {
TEST_F(EngineTest, Scratch) {
  std::string err;
  settings_record.hidden_keys = settings_record.outline_home_keys = settings_record.finger_lines = 1;
  draw_keyboard_screen(1);
  write_snapshot("/tmp/scr", "helpers", err);
}
}
