// The cue table: tones of (frequency in Hz, ticks); frequency 0 is a silent wait.
#include "services/sound_cues.h"

#include "platform/clock.h"
#include "state/settings_record.h"

namespace {

struct cue_tone {
  int frequency, ticks;
};
struct cue {
  int count;
  cue_tone tones[8];
};

constexpr cue cues[cue_count] = {
    {1, {{0, 1}}},
    {0, {}},
    {3, {{750, 1}, {550, 1}, {650, 1}}},  // wrong key marked
    {2, {{1500, 2}, {1400, 2}}},
    {2, {{1300, 2}, {1550, 2}}},
    {3, {{442, 2}, {555, 1}, {666, 1}}},  // time limit reached
    // the statistics screen opens
    {8, {{520, 1}, {0, 1}, {500, 2}, {0, 3}, {550, 2}, {605, 1}, {716, 1}, {750, 1}}},
    {1, {{600, 2}}},                      // key not on the keyboard, wrong key at a prompt
    {3, {{1760, 2}, {0, 1}, {1760, 2}}},  // margin bell, history file
    {3, {{1760, 2}, {0, 1}, {1700, 2}}},  // exercise typed to its end
    {1, {{230, 8}}},
};

}  // namespace

void error_beep() {
  if (!settings_record.quiet_mode) tone(1000, 1);
}

void play_cue(int n) {
  if (settings_record.quiet_mode || n < 0 || n >= cue_count) return;
  for (int i = 0; i < cues[n].count; ++i) tone(cues[n].tones[i].frequency, cues[n].tones[i].ticks);
}
