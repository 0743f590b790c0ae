// The terminal front end. curses sets the terminal up and gives it back, and looks up its
// strings; the screen is written by a TermWriter, one write an update with only the cells
// that changed. Input is read from standard input directly and decoded by decode_terminal_input, so
// that Esc, Alt, the kitty keyboard protocol and the function-key alternatives are handled the same
// on every terminal. The program polls; every wait becomes poll(2) on standard input with a
// timeout, woken early by input, by SIGWINCH and by the signals that ask to quit.
#include "platform/terminal/terminal_frontend.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/hardware.h"
#include "platform/keymap.h"
#include "platform/local_time.h"
#include "platform/machine.h"
#include "platform/sdl_module.h"
#include "platform/signals.h"
#include "platform/sound_device.h"
#include "platform/terminal/key_hint.h"
#include "platform/terminal/terminal_colors.h"
#include "platform/terminal/terminal_keys.h"
#include "platform/terminal/terminal_output.h"
#include "platform/terminal/terminal_screen.h"
#include "platform/terminal/tty_restore.h"

namespace {

constexpr int default_escape_ms = 25;      // ESCDELAY, as curses calls it, unless the user sets it
constexpr int lowest_bell_hz = 50;         // the key click (25 Hz) rings no bell
constexpr uint64_t bell_gap_ms = 250;      // the tones of one cue ring the bell once
constexpr uint64_t audio_check_ms = 1000;  // how often a wait looks whether to close the device

// The kitty keyboard protocol: disambiguate (1), event types (2), alternate keys (4), all
// keys as escape codes (8), associated text (16); with it the focus reports, so that keys
// let go while another window has the focus are not taken for held ones.
constexpr const char* kitty_query = "\x1b[?u\x1b[c";
constexpr const char* kitty_push = "\x1b[>31u\x1b[?1004h";
constexpr const char* kitty_pop = "\x1b[?1004l\x1b[<u";

volatile std::sig_atomic_t resized = 0, continued = 0;
extern "C" void on_winch(int) {
  resized = 1;
}
// Back from a stop: curses has repainted the screen it knows of, which is not the one shown.
extern "C" void on_cont(int) {
  continued = 1;
}

uint64_t monotonic_ms() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return uint64_t(ts.tv_sec) * 1000 + uint64_t(ts.tv_nsec) / 1000000;
}

void write_all(const char* s, size_t n) {
  while (n > 0) {
    ssize_t w = write(STDOUT_FILENO, s, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    s += w;
    n -= size_t(w);
  }
}

void write_all(const std::string& s) {
  write_all(s.data(), s.size());
}

// curses needs a UTF-8 character type for the box characters; a terminal run in the C
// locale almost always shows UTF-8 all the same. Only the character type is taken from the
// environment: numbers are printed the program's way, not the locale's.
void choose_character_locale() {
  std::setlocale(LC_CTYPE, "");
  if (!std::strcmp(nl_langinfo(CODESET), "UTF-8")) return;
  for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"})
    if (std::setlocale(LC_CTYPE, name)) return;
}

// A terminal that says it takes 24-bit colour (COLORTERM) under a 256-colour name is tried
// first under the name of its direct-colour description ("xterm-256color": "xterm-direct"),
// which is there when the terminal descriptions of ncurses-term are installed.
std::string direct_colour_name(const char* term) {
  const char* colorterm = std::getenv("COLORTERM");
  if (!term || !colorterm ||
      (std::strcmp(colorterm, "truecolor") && std::strcmp(colorterm, "24bit")))
    return "";
  std::string name = term, suffix = "-256color";
  if (name.size() <= suffix.size() ||
      name.compare(name.size() - suffix.size(), suffix.size(), suffix))
    return "";
  return name.substr(0, name.size() - suffix.size()) + "-direct";
}

// A string capability of the terminal's description; null when it has none.
const char* capability(const char* name) {
  const char* v = tigetstr(name);
  return v && v != reinterpret_cast<const char*>(-1) ? v : nullptr;
}

// A terminal smaller than the 80x25 screen is first asked to grow, with xterm's window-size
// request (CSI 8 ; rows ; columns t), where its description says it speaks xterm's
// extensions ("XT"): most terminal emulators open at 80x24. One that grows says so with
// SIGWINCH; it is given a moment before the program asks the user for a larger one.
void ask_to_grow() {
  int rows = 0, cols = 0;
  getmaxyx(stdscr, rows, cols);
  if (rows >= hw::text_rows && cols >= hw::text_cols) return;
  if (tigetflag("XT") <= 0) return;
  write_all("\x1b[8;" + std::to_string(std::max(rows, hw::text_rows)) + ";" +
            std::to_string(std::max(cols, hw::text_cols)) + "t");
  for (int i = 0; i < 20 && !resized; ++i) poll(nullptr, 0, 10);
  winsize ws{};
  if (resized && ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    resized = 0;
    resize_term(ws.ws_row, ws.ws_col);
  }
}

// What undoes the front end's terminal modes if the process dies without closing it.
std::string crash_restore_bytes(bool kitty) {
  std::string bytes = kitty ? kitty_pop : "";
  for (const char* name : {"cnorm", "sgr0", "rmcup"})
    if (const char* v = capability(name)) bytes += v;
  return bytes;
}

bool is_modifier_scan(uint8_t scan) {
  return scan == 0x2A || scan == 0x36 || scan == 0x1D || scan == 0x38;
}

// Modifier bits of the decoder as the BIOS flag byte and its extension.
void bios_modifiers(uint8_t mods, uint8_t& flags, uint8_t& ext) {
  flags = 0;
  ext = 0;
  if (mods & tm_lshift) flags |= hw::kf_left_shift;
  if (mods & tm_rshift) flags |= hw::kf_right_shift;
  if (mods & tm_ctrl) flags |= hw::kf_ctrl;
  if (mods & tm_alt) flags |= hw::kf_alt;
  if (mods & tm_lctrl) ext |= hw::kx_left_ctrl;
  if (mods & tm_rctrl) ext |= hw::kx_right_ctrl;
  if (mods & tm_lalt) ext |= hw::kx_left_alt;
  if (mods & tm_ralt) ext |= hw::kx_right_alt;
}

class TerminalFrontEnd final : public FrontEnd {
 public:
  ~TerminalFrontEnd() override { close(); }
  bool open(std::string& error);

  const char* name() const override { return "terminal"; }
  uint64_t now_ms() override { return monotonic_ms() - start_ms_; }
  int64_t start_local_seconds() override { return start_local_; }
  void pump() override;
  void wait_until(uint64_t deadline_ms) override;
  void present() override;
  void sound(int hz) override;
  void tone(int hz, int ticks) override;
  void shutdown() override { close(); }

 private:
  bool read_input(int timeout_ms);
  bool decode_input();
  void deliver(const TermInput& in);
  void press(const TermInput& in, uint8_t mods);
  void check_signals();
  void take_new_size();
  bool too_small() const;
  void hold_while_too_small();
  void write_screen();
  OutCell out_cell(const TermCell& cell) const;
  void close();
  void start_audio();
  void note_first_screen();

  SCREEN* screen_ = nullptr;
  termios saved_modes_{};
  uint64_t start_ms_ = 0;
  int64_t start_local_ = 0;
  int escape_ms_ = default_escape_ms;
  const SdlModule* audio_ = nullptr;  // the speaker, once started; null: the terminal's bell
  bool audio_started_ = false;        // starting it was tried
  bool playing_ = false;              // the sound device is open
  bool first_noted_ = false;
  bool holding_ = false;  // the terminal is too small: the program is held
  uint64_t last_pump_ms_ = UINT64_MAX;
  uint64_t last_bell_ms_ = 0;
  bool rang_ = false;

  // Input: bytes read and not yet decoded; when an unfinished sequence began.
  std::string input_;
  uint64_t unfinished_since_ = 0;
  bool unfinished_ = false;
  bool kitty_ = false;  // the terminal reports keys by the kitty protocol
  uint8_t held_ = 0;    // tm_ bits of the modifier keys held down, as kitty reports them

  // Output.
  bool has_colors_ = false;
  ColorDepth depth_ = ColorDepth::indexed256;
  BlockChars blocks_ = BlockChars::quadrants;
  const char* cursor_reset_ = nullptr;  // Se
  TermWriter writer_{TermStrings{}};
  TermGrid grid_, shown_;
  std::string bytes_;  // the last update's
  GraphicsMemory memory_;
  mutable RenderCaches caches_;  // what the pictures keep from one to the next
  KeyHint hint_;  // where the function keys' stand-ins are told, until one arrives
};

bool TerminalFrontEnd::open(std::string& error) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    error = "the terminal front end needs a terminal on standard input and output";
    return false;
  }
  start_ms_ = monotonic_ms();
  start_local_ = local_seconds_now();
  if (const char* e = std::getenv("ESCDELAY"); e && *e)
    escape_ms_ = std::clamp(std::atoi(e), 1, 2000);
  tcgetattr(STDIN_FILENO, &saved_modes_);

  choose_character_locale();
  const char* term = std::getenv("TERM");
  if (std::string direct = direct_colour_name(term); !direct.empty())
    screen_ = newterm(direct.c_str(), stdout, stdin);
  if (!screen_) screen_ = newterm(nullptr, stdout, stdin);
  if (!screen_) {
    error = std::string("this terminal cannot be used (TERM=") + (term ? term : "") + ")";
    return false;
  }
  set_term(screen_);
  raw();  // Ctrl+C, Ctrl+Z and Ctrl+S are keys, not signals or flow control
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, FALSE);  // the decoder reads the sequences itself
  typeahead(-1);          // an update is never cut short for input: it saves polling stdin for it
  leaveok(stdscr, FALSE);
  scrollok(stdscr, FALSE);

  if (has_colors()) {
    has_colors_ = true;
    start_color();
    depth_ = COLORS >= 0x1000000 ? ColorDepth::direct
             : COLORS >= 256     ? ColorDepth::indexed256
             : COLORS >= 16      ? ColorDepth::ansi16
                                 : ColorDepth::ansi8;
  }
  // The Linux console's font holds code page 437's blocks but not the quadrants.
  if (term && !std::strncmp(term, "linux", 5)) blocks_ = BlockChars::halves;
  TermStrings strings;
  strings.cup = capability("cup");
  strings.cuf = capability("cuf");
  strings.setaf = capability("setaf");
  strings.setab = capability("setab");
  strings.sgr0 = capability("sgr0");
  strings.bold = capability("bold");
  strings.blink = capability("blink");
  strings.rev = capability("rev");
  strings.clear = capability("clear");
  strings.civis = capability("civis");
  strings.cnorm = capability("cnorm");
  strings.cvvis = capability("cvvis");
  strings.cursor_shape = capability("Ss");
  strings.colours = has_colors_;
  cursor_reset_ = capability("Se");
  if (!strings.cup) {
    endwin();
    delscreen(screen_);
    screen_ = nullptr;
    error = std::string("this terminal cannot move its cursor (TERM=") + (term ? term : "") + ")";
    return false;
  }
  writer_ = TermWriter(strings);

  struct sigaction winch {};
  winch.sa_handler = on_winch;
  sigemptyset(&winch.sa_mask);
  sigaction(SIGWINCH, &winch, nullptr);
  struct sigaction cont {};
  cont.sa_handler = on_cont;
  sigemptyset(&cont.sa_mask);
  sigaction(SIGCONT, &cont, nullptr);

  curs_set(0);
  erase();
  refresh();  // the terminal is now ours: the alternate screen, the modes
  ask_to_grow();

  set_tty_restore_bytes(crash_restore_bytes(false));
  arm_tty_restore(saved_modes_);

  write_all(kitty_query);  // answered, or not, in the input
  return true;
}

void TerminalFrontEnd::close() {
  if (!screen_) return;
  if (kitty_) write_all(kitty_pop);
  kitty_ = false;
  // curses leaves from where it thinks the cursor is, in the attributes it thinks are set:
  // the terminal is put there first.
  int rows = 0, cols = 0;
  getmaxyx(stdscr, rows, cols);
  (void)cols;
  std::string bytes = writer_.take();
  if (const char* sgr0 = capability("sgr0")) bytes += sgr0;
  if (const char* cup = capability("cup")) bytes += tiparm(cup, std::max(rows - 1, 0), 0);
  write_all(bytes);
  if (cursor_reset_) putp(cursor_reset_);
  curs_set(1);
  endwin();
  delscreen(screen_);
  screen_ = nullptr;
  tcsetattr(STDIN_FILENO, TCSANOW, &saved_modes_);
  disarm_tty_restore();
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigaction(SIGWINCH, &dfl, nullptr);
  sigaction(SIGCONT, &dfl, nullptr);
  if (audio_) audio_->audio_close();
  audio_ = nullptr;
}

// --- Input --------------------------------------------------------------------------------

// Reads what standard input holds, waiting up to `timeout_ms` (-1: no limit) for the first
// byte. False on a timeout or a signal.
bool TerminalFrontEnd::read_input(int timeout_ms) {
  pollfd p{STDIN_FILENO, POLLIN, 0};
  int n = poll(&p, 1, timeout_ms);
  if (n <= 0) return false;
  if (p.revents & (POLLHUP | POLLERR | POLLNVAL) && !(p.revents & POLLIN)) {
    request_quit();  // the terminal went away
    return false;
  }
  char buf[512];
  ssize_t got = read(STDIN_FILENO, buf, sizeof buf);
  if (got == 0) request_quit();
  if (got <= 0) return false;
  input_.append(buf, size_t(got));
  return true;
}

// Delivers every input that is complete; an unfinished sequence waits for the escape time.
// True when something came for the program.
bool TerminalFrontEnd::decode_input() {
  bool any = false;
  while (!input_.empty()) {
    bool waited = unfinished_ && now_ms() - unfinished_since_ >= uint64_t(escape_ms_);
    TermInput in = decode_terminal_input(input_, !waited);
    if (in.kind == InputKind::incomplete) {
      if (!unfinished_) unfinished_since_ = now_ms();
      unfinished_ = true;
      break;
    }
    unfinished_ = false;
    input_.erase(0, std::max<size_t>(in.used, 1));
    deliver(in);
    any |= in.kind == InputKind::key;
  }
  return any;
}

void TerminalFrontEnd::deliver(const TermInput& in) {
  if (in.kind == InputKind::kitty_reply && !kitty_) {
    kitty_ = true;
    write_all(kitty_push);
    set_tty_restore_bytes(crash_restore_bytes(true));
  }
  uint8_t held = held_modifiers(held_, in);
  if (held != held_) {
    held_ = held;
    uint8_t flags, ext;
    bios_modifiers(held_, flags, ext);
    machine_set_modifiers(flags, ext);
  }
  if (in.kind != InputKind::key || is_modifier_scan(in.scan)) return;
  if (is_function_key(in) && hint_.wanted) {
    // The user knows a way to the function keys: the hint is not shown again, and goes at
    // the next picture even where the key changes nothing else.
    hint_.wanted = false;
    if (hint_.row >= 0) machine_mark_changed();
  }
  if (holding_) {  // no key reaches the program; Esc leaves it
    if (in.scan == hw::scan::esc && !in.repeat) request_quit();
    return;
  }
  if (in.scan == hw::scan::caps_lock) {
    // The machine's Caps Lock is the one that counts: the program may have switched it.
    if (!in.repeat) machine_set_caps_lock(!(machine.kb.flags & hw::kf_caps_lock));
    return;
  }
  press(in, in.kitty ? held_ : in.mods);
}

// The key with its modifiers held around it, as the machine forms the BIOS word from the
// flag byte at the moment of the press.
void TerminalFrontEnd::press(const TermInput& in, uint8_t mods) {
  if (in.scan == 0) {
    if (in.ch) machine_key_word(in.ch);  // a character no key types, as the keypad gives it
    return;
  }
  uint8_t flags, ext;
  bios_modifiers(mods, flags, ext);
  if (bios_key_word(in.scan, in.ch, flags) == 0) return;  // a combination the BIOS ignores
  machine_set_modifiers(flags, ext);
  machine_key_press(in.scan, in.ch, in.host_caps);
  bios_modifiers(held_, flags, ext);
  machine_set_modifiers(flags, ext);
}

void TerminalFrontEnd::check_signals() {
  if (quit_signal_received()) request_quit();
  if (resized) take_new_size();
  if (continued) {
    continued = 0;
    writer_.forget();
    writer_.clear_screen();
    shown_ = TermGrid{};
    present();
  }
}

void TerminalFrontEnd::take_new_size() {
  resized = 0;
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
    resize_term(ws.ws_row, ws.ws_col);
  writer_.clear_screen();
  shown_ = TermGrid{};
  present();
}

bool TerminalFrontEnd::too_small() const {
  int rows = 0, cols = 0;
  getmaxyx(stdscr, rows, cols);
  return terminal_too_small(cols, rows);
}

// While the terminal is too small to show the program, the program is held where it is:
// the request to make the terminal larger is shown, the program's clock stands still, keys
// are not delivered, and Esc leaves through the program's exit path. A resize or a quit
// signal wakes the wait; it looks again a few times a second all the same.
void TerminalFrontEnd::hold_while_too_small() {
  if (holding_ || !too_small()) return;
  holding_ = true;
  uint64_t from = monotonic_ms();
  present();
  for (;;) {
    check_signals();
    decode_input();
    if (machine.quit_requested || !too_small()) break;
    read_input(unfinished_ ? escape_ms_ : 250);
  }
  start_ms_ += monotonic_ms() - from;
  last_pump_ms_ = UINT64_MAX;
  holding_ = false;
  present();
}

// The program polls the keyboard many times a millisecond while it redraws; looking at
// standard input more than once a millisecond finds nothing new and costs a system call.
void TerminalFrontEnd::pump() {
  if (!screen_) return;
  uint64_t now = now_ms();
  if (now == last_pump_ms_) return;
  last_pump_ms_ = now;
  check_signals();
  hold_while_too_small();
  while (read_input(0)) {
  }
  decode_input();
}

void TerminalFrontEnd::wait_until(uint64_t deadline_ms) {
  if (!screen_) return;
  if (!shown_.cells.empty()) start_audio();
  for (;;) {
    if (playing_) playing_ = audio_->audio_idle();
    check_signals();
    hold_while_too_small();
    if (decode_input() || machine.quit_requested) return;
    uint64_t now = now_ms();
    if (now >= deadline_ms) return;
    uint64_t until = deadline_ms;
    if (unfinished_) until = std::min(until, unfinished_since_ + uint64_t(escape_ms_));
    if (playing_) until = std::min(until, now + audio_check_ms);
    int timeout = int(std::min<uint64_t>(until > now ? until - now : 0, 60000));
    if (read_input(timeout))
      while (read_input(0)) {
      }
    // Standard input has just been looked at: a pump in this millisecond would find nothing.
    last_pump_ms_ = now_ms();
  }
}

// --- Sound --------------------------------------------------------------------------------

// Starting the sound system loads SDL and probes for tens of milliseconds: it is done in the
// first wait after the first screen, or at the first tone if that comes sooner, and only
// where there is something to play on. Without it tones ring the terminal's bell.
void TerminalFrontEnd::start_audio() {
  if (audio_started_) return;
  audio_started_ = true;
  if (!sound_device_present()) return;
  without_stderr([this] {
    std::string error;
    const SdlModule* sdl = load_sdl_module(error);
    if (sdl && sdl->audio_open()) audio_ = sdl;
  });
}

void TerminalFrontEnd::sound(int hz) {
  if (hz > 0) start_audio();
  if (!audio_) return;
  if (hz > 0 && !playing_)
    without_stderr([&] { audio_->audio_tone(hz); });
  else
    audio_->audio_tone(hz);
  playing_ = audio_->audio_idle();
  if (!playing_ && hz > 0) {  // the device did not open: the bell from now on
    audio_->audio_close();
    audio_ = nullptr;
  }
}

void TerminalFrontEnd::tone(int hz, int ticks) {
  (void)ticks;
  start_audio();
  if (audio_ || !screen_ || hz < lowest_bell_hz) return;
  uint64_t now = now_ms();
  if (rang_ && now - last_bell_ms_ < bell_gap_ms) return;
  rang_ = true;
  last_bell_ms_ = now;
  beep();
}

// --- Output -------------------------------------------------------------------------------

void TerminalFrontEnd::present() {
  if (!screen_) return;
  int rows = 0, cols = 0;
  getmaxyx(stdscr, rows, cols);
  compose_screen(grid_, cols, rows, blocks_, memory_, caches_);
  draw_key_hint(grid_, memory_, hint_);
  write_screen();
  note_first_screen();
}

// For the benchmark: the wall time at which the program's first screen was written.
void TerminalFrontEnd::note_first_screen() {
  if (first_noted_) return;
  first_noted_ = true;
  const char* path = std::getenv("KEYSTRELLE_BENCH_LOG");
  if (!path || !*path) return;
  if (std::FILE* log = std::fopen(path, "w")) {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::fprintf(log, "first %llu\n",
                 (unsigned long long)ts.tv_sec * 1000000000ull + (unsigned long long)ts.tv_nsec);
    std::fclose(log);
  }
}

// The cell as the terminal is asked for it, in its colour numbers and attributes.
OutCell TerminalFrontEnd::out_cell(const TermCell& shown) const {
  TermCell cell = depth_ == ColorDepth::ansi8 ? bright_in_front(shown) : shown;
  TermColors colors = terminal_colors(cell.fg, cell.bg, depth_, caches_);
  OutCell out;
  out.ch = cell.ch;
  out.fg = colors.fg;
  out.bg = colors.bg;
  out.bold = colors.bold;
  out.blink = cell.blink;
  out.look_only = machine.video_mode == hw::mode_vga12;
  if (!has_colors_) {
    // Without colours: light cells on dark show as they are, the others in reverse.
    auto light = [](uint32_t rgb) { return (rgb >> 16 & 0xFF) + (rgb >> 8 & 0xFF) + (rgb & 0xFF); };
    out.reverse = light(cell.bg) > light(cell.fg);
  }
  return out;
}

void TerminalFrontEnd::write_screen() {
  bool all = shown_.cols != grid_.cols || shown_.rows != grid_.rows;
  if (all) shown_ = grid_;
  // The rows and columns the picture left untouched are as the terminal shows them.
  int from = all ? 0 : std::max(grid_.touched_lo, 0);
  int to = all ? grid_.rows : std::min(grid_.touched_hi, grid_.rows);
  int left = all ? 0 : std::max(grid_.touched_left, 0);
  int right = all ? grid_.cols : std::min(grid_.touched_right, grid_.cols);
  grid_.untouch();
  for (int r = from; r < to; ++r) {
    if (!all && grid_.same_row(shown_, r)) continue;
    for (int c = left; c < right; ++c) {
      TermCell& was = shown_.at(r, c);
      const TermCell& now = grid_.at(r, c);
      // Cells compare as memory: every byte of one is defined.
      if (!all && std::memcmp(&was, &now, sizeof now) == 0) continue;
      writer_.cell(r, c, grid_.cols, out_cell(now));
      was = now;
    }
  }
  int mode = grid_.cursor_row < 0 ? 0 : grid_.cursor_block ? 2 : 1;
  writer_.cursor(mode, grid_.cursor_row, grid_.cursor_col);
  shown_.cursor_row = grid_.cursor_row;
  shown_.cursor_col = grid_.cursor_col;
  shown_.cursor_block = grid_.cursor_block;
  // A picture that came out as it was (the program drew the same again) sends nothing.
  writer_.take(bytes_);
  if (!bytes_.empty()) write_all(bytes_);
}

}  // namespace

FrontEnd* make_terminal_frontend(std::string& error) {
  auto* front = new TerminalFrontEnd;
  if (!front->open(error)) {
    delete front;
    return nullptr;
  }
  return front;
}
