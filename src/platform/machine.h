// The virtual PC: the plain state that the platform operations act on and that a
// front end shows. Program code never includes this header; it calls the operations
// declared in keyboard.h, clock.h, video.h, bios_text.h, textwin.h, console.h, dos.h.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/hardware.h"

class FrontEnd;

// 80x25 cells laid out like text video memory: character in the low byte,
// attribute (background * 16 + foreground, bit 7 blink) in the high byte.
struct TextScreen {
  std::array<uint16_t, hw::text_cols * hw::text_rows> cells{};
  int cursor_row = 0;  // 0-based; row 25 means hidden below the screen
  int cursor_col = 0;
  uint8_t cursor_start = 6;  // scan lines, in the 8-line terms of the BIOS
  uint8_t cursor_end = 7;
};

struct GfxText {  // the graphics text layer: 80x30 cells of 8x16 pixels
  std::array<uint8_t, hw::gfx_text_cols * hw::gfx_text_rows> chars{};
  std::array<uint8_t, hw::gfx_text_cols * hw::gfx_text_rows> colors{};  // 0xFF: nothing written
};

struct GraphicsScreen {
  std::array<uint8_t, hw::gfx_width * hw::gfx_height> pixels{};  // palette indices 0-15
  // For each pixel row, a stamp that changes whenever the row is written (unique over the
  // run, 0 for a row untouched since the screen was cleared): a front end compares only the
  // rows whose stamp differs from the one it last showed.
  std::array<uint64_t, hw::gfx_height> row_stamps{};
  std::array<uint32_t, 16> palette{};  // 0x00BBGGRR, 6 bits a component, as the VGA DAC takes them
  int clip_x1 = 0, clip_y1 = 0, clip_x2 = hw::gfx_width - 1, clip_y2 = hw::gfx_height - 1;
  int origin_x = 0, origin_y = 0;  // viewport origin, physical pixels
  int color = 15;                  // drawing colour for lines and rectangles
  int pos_x = 0, pos_y = 0;        // current position, viewport coordinates
  GfxText text;
};

// What the text output calls (graphics library) keep; in text mode they write cells.
struct TextOutput {
  int win_row1 = 1, win_col1 = 1, win_row2 = 25, win_col2 = 80;  // 1-based, inclusive
  int row = 1, col = 1;  // position within the window, 1-based
  int text_color = 7;    // 0-31 in text mode (16 and up blink), 0-15 in graphics mode
  long background = 0;   // text mode: background colour 0-7
  bool wrap = true;
};

struct KeyboardState {
  std::array<uint16_t, hw::key_buffer_slots> buffer{};
  int head = 0, tail = 0;  // ring of BIOS key words (scan * 256 + character)
  uint8_t flags = 0;       // BIOS flag byte 0x40:0x17
  uint8_t flags_ext = 0;   // left/right Ctrl and Alt bits, high byte of service 0x12
  bool dropped = false;    // a key came to the full buffer and was dropped, not yet told
  // The right Alt key is AltGr, a shift key that types the third character of a key: the
  // front ends let the characters it types through instead of taking them as Alt combinations.
  bool altgr = false;
};

struct ClockState {
  int64_t start_local_seconds = 0;  // local wall time at start-up, seconds since 1970 as if UTC
  int start_ms_of_day = 0;          // milliseconds after local midnight at start-up
  // The polls of the tick now running, counted to tell a busy loop from a pass of a loop.
  uint64_t poll_tick = UINT64_MAX;  // the tick they were made in
  uint32_t poll_stamp = 0;          // machine generation at the last of them
  int quiet_polls = 0;              // polls since the screen last changed
  int tick_polls = 0;               // all polls
  bool seconds_read = false;        // one of them read a clock that moves every second
  uint64_t ticks_read_ms = 0;       // when a poll last read a clock that moves every tick
  int idle_waits = 0;               // waits in a row that brought no key and no change
};

struct Machine {
  int video_mode = hw::mode_text;
  TextScreen text;
  GraphicsScreen gfx;
  TextOutput out;
  bool cursor_shown = true;  // display_cursor: the text cursor after text output calls
  KeyboardState kb;
  ClockState clock;
  int speaker_hz = 0;
  uint32_t generation = 0;  // bumped on every change a front end must show
  uint32_t presented = 0;   // generation last shown
  uint64_t last_present_ms = 0;
  bool quit_requested = false;
  FrontEnd* front = nullptr;
};

extern Machine machine;

// The boundary between the machine and whatever shows it. A front end shows the state,
// feeds input into it through the functions below, plays tones and sleeps. It never
// calls program code.
class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  virtual const char* name() const = 0;
  // Milliseconds since start-up on the clock that paces the program.
  virtual uint64_t now_ms() = 0;
  // Local wall time at start-up, seconds since 1970 as if the local zone were UTC.
  virtual int64_t start_local_seconds() = 0;
  // Called whenever the program looks for a key: deliver input that is due. Never blocks.
  virtual void pump() = 0;
  // Block until `deadline_ms` (on now_ms) or until input arrives, whichever is first.
  virtual void wait_until(uint64_t deadline_ms) = 0;
  // Show the machine's screen state.
  virtual void present() = 0;
  // Start a square wave of `hz`, or silence for 0.
  virtual void sound(int hz) = 0;
  // Told at the start of every tone of a non-zero frequency (the headless log uses it).
  virtual void tone(int hz, int ticks) {
    (void)hz;
    (void)ticks;
  }
  // True in the headless reference mode: every poll costs a millisecond of virtual time,
  // and no wait goes further ahead than that.
  virtual bool polls_cost_time() const { return false; }
  // Restore whatever the front end took over (terminal modes, the window).
  virtual void shutdown() {}
};

// --- Machine set-up and the calls a front end makes -------------------------------

// Connects the machine to its front end and resets the state. `font_path` names the
// PSF font of the 256 code page 437 glyphs; false with `error` set when it is unusable.
bool machine_start(FrontEnd* front, const std::string& font_path, std::string& error);
void machine_stop();  // shuts the front end down; safe to call twice

// Program's handler for a request to leave (window closed, a quit signal, end of script).
// It is called from inside a waiting platform operation and is expected not to return;
// without one the machine ends the process with status 0.
void set_quit_handler(void (*handler)());
void request_quit();  // front ends: the user asked to leave

// A key press as a front end sees it: `scan` is the set 1 make code, `ch` the character the
// user's layout gives (0 for none), `host_caps` whether the host's Caps Lock produced `ch`.
// The machine applies its own Caps Lock, Ctrl, Alt and Shift to form the BIOS word.
void machine_key_press(uint8_t scan, uint8_t ch, bool host_caps);
void machine_key_word(uint16_t word);  // a finished BIOS word straight into the buffer
void machine_set_modifiers(uint8_t flags_without_locks, uint8_t flags_ext);
void machine_set_caps_lock(bool on);
void machine_mark_changed();  // the screen state changed

// Presents when the screen changed and the last frame is older than a 60th of a second
// (or always, with `force`).
void machine_present(bool force);

// Blocks until `deadline_ms`, presenting first. Returns early on input. Leaves through
// the quit handler when a quit was requested.
void machine_wait_until(uint64_t deadline_ms);

// --- Used by the platform operations themselves -----------------------------------
uint64_t machine_now_ms();
// The BIOS tick count (since the local midnight of the start-up day, not wrapped) at a
// moment given in milliseconds since start-up, and the first such moment of a tick.
uint64_t machine_tick(uint64_t ms);
uint64_t machine_tick_start_ms(uint64_t tick);
// What a poll read besides the keyboard: a clock that moves every tick (DOS time, the tick
// counter, milliseconds), one that moves every second (calendar time, milliseconds).
enum PollReads : uint8_t { reads_keyboard = 0, reads_ticks = 1, reads_seconds = 2 };
// A poll that found nothing new: no key waiting, or a clock read. Only a busy loop blocks:
// after many polls in one tick with nothing changed, until the clock it reads next moves or
// input comes. A pass of a loop that makes a few different polls never blocks.
void machine_poll(uint8_t reads);
void machine_check_quit();  // runs the quit handler when a quit was requested
bool machine_quitting();    // the quit handler is running: waits return at once
