// Start-up: the screen, the two folders, the command line, the layout and the tables, the
// title sequence and the records; then the main loop.
#include "control/startup.h"

#include <pwd.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <system_error>

#include "control/course.h"
#include "control/layout_loading.h"
#include "control/main_loop.h"
#include "control/practice_start.h"
#include "control/record_files.h"
#include "control/title_sequence.h"
#include "datafiles/message_table.h"
#include "engine/drill_set.h"
#include "keyboard/key_drawing.h"
#include "keyboard/layout.h"
#include "keyboard/screen_areas.h"
#include "menus/layout_letter_groups.h"
#include "menus/selection.h"
#include "platform/bios_text.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/hardware.h"
#include "platform/paths.h"
#include "platform/shell_messages.h"
#include "platform/video.h"
#include "services/error_box.h"
#include "services/file_locations.h"
#include "services/random.h"
#include "services/shown_path.h"
#include "state/program_paths.h"
#include "state/start_up_state.h"
#include "stats/statistics.h"

namespace {

void obtain_key_images() {
  const char* names[] = {"TempKey", "TempWrongKey", "TempShiftKey", "TempCapsLockKey"};
  size_t size = keyboard_layout.key_image_size;
  for (int i = 0; i < 4; ++i) {
    // The buffers live until the program ends.
    start_up.key_image_store[i].reset(new (std::nothrow) uint8_t[size]());
    if (!start_up.key_image_store[i]) {
      error_box("No Memory for %s\nBitmap", names[i]);
      abnormal_termination();
    }
  }
  use_key_images(start_up.key_image_store[0].get(), start_up.key_image_store[1].get(),
                 start_up.key_image_store[2].get(), start_up.key_image_store[3].get());
}

}  // namespace

void print_usage_text() {
  std::printf("\nKeystrelle:  Usage - %s [ -Kkeyboardname ]\n", "KEYSTREL");
  std::fputs("               where:  keyboardname = desired keyboard display\n", stdout);
  std::fflush(stdout);
}

int parse_command_line(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (arg[0] == '?') return -1;
    if (arg[0] != '-') continue;
    if (std::strcmp(arg, "--course") == 0) {
      start_up.course_requested = true;
      continue;
    }
    if (std::strcmp(arg, "--practice") == 0) {
      start_up.practice_requested = true;
      continue;
    }
    if (arg[1] == 'K') {
      // The name field holds 7 characters: a longer name is refused, not cut.
      size_t len = std::strlen(arg + 2);
      if (len == 0 || len >= keyboard_name_size) return -1;
      name_keyboard_layout(arg + 2, true);
    } else if (arg[1] == 'M') {
      if (strcasecmp(arg + 2, "PAINT") != 0 && strcasecmp(arg + 2, "FLASH") != 0) return -1;
    } else {
      return -1;
    }
  }
  return 0;
}

void keystrelle_main() {
  clear_screen(clear_all);
  set_video_mode(hw::mode_vga12);
  VideoConfig vc = get_video_config();
  set_screen_size(vc.width, vc.height);
  set_video_mode(hw::mode_text);
  set_text_rows(25);
  take_start_date();
  take_program_folders();

  clear_screen(clear_all);
  con_printf("\n\nLoading tables, please wait one moment...");
  start_up.fatal_step_running = true;
  if (load_keyboard_layout() != 0) abnormal_termination();
  obtain_key_images();
  // The break keys need no hooks: the machine delivers Ctrl+C and the Del combinations as
  // the neutral key; a signal from outside leaves through the exit path.
  set_device_error_handler(device_error_handler);
  if (load_layout_message_table() != 0) abnormal_termination();
  if (!data_dir_can_be_made()) {
    error_box("The data folder cannot be made:\n  %s\nis not there.",
              shown_path(data_dir_base()).c_str());
    abnormal_termination();
  }
  start_up.fatal_step_running = false;
  follow_layout_letter_groups();
  compute_screen_areas();
  use_selection_heading(heading_of_selection);

  clear_screen(clear_all);
  show_title_sequence();
  caps_lock_indicator(2);  // the keyboard drawing takes its Caps Lock key data
  bios_fill_attr(0, 0, 24, 79, 0);

  load_options_file();
  start_up.fatal_step_running = true;
  if (load_settings_file() != 0) {
    tone(1000, 1);
    abnormal_termination();
  }
  start_up.fatal_step_running = false;
  build_typable_chars();
  seed_random(uint32_t(calendar_time()) & 0xFFFF);
  if (start_up.practice_requested) start_practice();
  if (start_up.course_requested) start_course();
  main_loop();
}
