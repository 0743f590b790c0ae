// What the command line asked of start-up, the step of start-up running, and the buffers
// start-up obtains for the whole run. The control folder changes it.
#pragma once
#include <cstdint>
#include <memory>

struct start_up_state {
  bool course_requested = false;    // --course
  bool practice_requested = false;  // --practice
  // True while start-up runs a step whose failure ends the program: the layout, the key
  // images, the message table, the settings.
  bool fatal_step_running = false;
  // The key-image buffers the keyboard drawing draws into.
  std::shared_ptr<uint8_t[]> key_image_store[4];
  // Compared whole by the tests of the reset.
  bool operator==(const start_up_state&) const = default;
};
extern start_up_state start_up;  // written by src/control alone
