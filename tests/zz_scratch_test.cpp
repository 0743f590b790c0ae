#include <gtest/gtest.h>
#include <fstream>
#include "engine/typing_dispatch.h"
#include "engine_fixture.h"
#include "platform/headless/snapshot.h"
namespace {
TEST_F(EngineTest, Scratch) {
  std::string err;
  std::ofstream("/tmp/scr/ex.typ") << "x\n@TEXT@\nThe quick brown fox jumps over the lazy dog and runs far away into the woods where "
    "nobody can see it. Then it sleeps under an old tree until the morning sun wakes it "
    "again, and off it goes to find its breakfast among the bushes near the river bank "
    "while the birds sing their songs high above in the branches of the tall trees that "
    "line the water, and the day goes on.\n";
  for (int ww = 0; ww < 2; ++ww) {
  settings_record.exercise_kind = 1;
  settings_record.word_wrap = ww;
  std::strcpy(settings_record.exercise_file, "/tmp/scr/ex.typ");
  done_ = 0;
  fe_.next_key = [&]() -> std::optional<uint16_t> {
    int n = done_++;
    if (n == 3 || n == 50 || n == 75) return word_for('z');
    if (n == 140) { write_snapshot("/tmp/scr", "ex" + std::to_string(ww), err); }
    if (n == 150) { return word_esc; }
    return word_for(target_char);
  };
  window_exercise_dispatch();
  }
}
}
