// The layout loader on any file contents; a layout it accepts is then drawn from: every
// key prompted and marked wrong, Caps Lock, and the three keyboard helpers; its letter
// groups are read and its home keys named.
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "keyboard/key_drawing.h"
#include "keyboard/letter_groups.h"
#include "state/program_paths.h"
#include "state/settings_record.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_start();
  settings_record = default_settings();
  settings_record.quiet_mode = 1;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_write("fuzz.fil", data, size);
  paths.program_dir = fuzz_dir() + "/";
  std::snprintf(paths.keyboard_name, keyboard_name_size, "%s", "fuzz");
  if (load_keyboard_layout() == 0) {
    static std::vector<uint8_t> buffers[4];
    for (auto& b : buffers) b.assign(size_t(keyboard_layout.key_image_size) + 4, 0);
    key_drawing.prompt_key_image = buffers[0].data();
    key_drawing.wrong_key_image = buffers[1].data();
    key_drawing.shift_key_image = buffers[2].data();
    key_drawing.caps_lock_key_image = buffers[3].data();
    caps_lock_indicator(2);
    caps_lock_indicator(1);
    caps_lock_indicator(0);
    key_drawing.prompt_phase = 0;
    // Every key, the high keys too; a character made with a dead key blinks both strokes.
    for (int c = 0; c < layout_chars + high_chars; ++c) {
      if (!has_key(uint8_t(c)) || c == 27) continue;
      fill_prompt_key(prompt_key, uint8_t(c));
      for (int step = prompt_key.strokes ? 4 : 2; step > 0; --step) prompt_step();
      restore_prompt(1);
      flash_wrong_key(uint8_t(c));
    }
    hide_legends();
    draw_home_key_boxes();
    draw_finger_lines();
    // Its letter groups, and the texts that name its home keys.
    std::string text = "a s d f  j k l ;  A S D F J K L  asdf jkl; asdfjkl;";
    for (const std::string& group : layout_letter_groups(keyboard_layout).groups)
      text += group_label_text(group) + group_capitals(group);
    name_layout_home_keys(text.data(), text.size());
  }
  paths.program_dir = KS_SHARE_DIR "/";
  return 0;
}
