// The headless front end: the script drives the keyboard, and time passes only when the
// program waits.
#include "platform/headless/headless_frontend.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <utility>

#include "platform/headless/snapshot.h"
#include "platform/keymap.h"
#include "platform/regular_open.h"

namespace {

// Plays a script of keys and commands against a simulated clock that starts at 0. The factory at
// the end takes its settings from the environment, checks them and builds the front end. From then
// on pump carries out commands until one is not yet due or keys wait in the buffer, and wait_until
// moves the clock, asking next_event where to stop early. The two share the script position, the
// pace mark and the running wait.
constexpr const char* default_clock = "2026-01-05 09:00:00";
constexpr uint64_t default_pace_ms = 50;

// Left and right Ctrl share one bit in flags, as do the Alt keys; ext tells the sides apart. Shift
// has a bit for each side in flags already.
void modifier_flags(uint8_t mods, uint8_t& flags, uint8_t& ext) {
  flags = 0;
  ext = 0;
  if (mods & mod_lshift) flags |= hw::kf_left_shift;
  if (mods & mod_rshift) flags |= hw::kf_right_shift;
  if (mods & (mod_lctrl | mod_rctrl)) flags |= hw::kf_ctrl;
  if (mods & (mod_lalt | mod_ralt)) flags |= hw::kf_alt;
  if (mods & mod_lctrl) ext |= hw::kx_left_ctrl;
  if (mods & mod_rctrl) ext |= hw::kx_right_ctrl;
  if (mods & mod_lalt) ext |= hw::kx_left_alt;
  if (mods & mod_ralt) ext |= hw::kx_right_alt;
}

void set_modifiers(uint8_t mods) {
  uint8_t flags, ext;
  modifier_flags(mods, flags, ext);
  machine_set_modifiers(flags, ext);
}

bool key_buffer_empty() {
  return machine.kb.head == machine.kb.tail;
}

class HeadlessFrontEnd final : public FrontEnd {
 public:
  HeadlessFrontEnd(HeadlessSetup setup, std::FILE* speaker_log)
      : script_(std::move(setup.script)),
        out_dir_(std::move(setup.out_dir)),
        start_seconds_(setup.start_local_seconds),
        reference_(setup.reference),
        speaker_log_(speaker_log) {}
  ~HeadlessFrontEnd() override { shutdown(); }

  const char* name() const override { return "headless"; }
  uint64_t now_ms() override { return now_; }
  int64_t start_local_seconds() override { return start_seconds_; }
  void present() override {}
  void sound(int) override {}
  bool polls_cost_time() const override { return reference_; }

  void tone(int hz, int ticks) override {
    if (!speaker_log_) return;
    std::fprintf(speaker_log_, "%" PRIu64 " %d %d\n", now_, hz, ticks);
    std::fflush(speaker_log_);  // the process may end at any wait
  }

  // Clears the pointer after closing, so an explicit call followed by the destructor closes the
  // log once; tone then does nothing.
  void shutdown() override {
    if (speaker_log_) std::fclose(speaker_log_);
    speaker_log_ = nullptr;
  }

  void pump() override {
    // Nothing goes on while delivered keys still wait to be taken.
    while (key_buffer_empty()) {
      // A finished script asks the program to quit, and so does an empty one, once the key buffer
      // is empty.
      if (next_ == script_.size()) {
        request_quit();
        return;
      }
      const ScriptCommand& c = script_[next_];
      switch (c.op) {
        case ScriptOp::key:
        case ScriptOp::burst:
          // Returning without advancing next_ makes the next pump try the same command again. With
          // the pace at 50 and the last key delivered at 100, this one is held until 150.
          if (now_ < key_due()) return;
          // The keys of a burst arrive together with no pace between them; the loop condition then
          // holds the script until the program has taken them.
          for (const ScriptKey& key : c.keys) deliver(key);
          mark_ = now_;
          break;
        case ScriptOp::wait:
          // The end is fixed on the first visit, so later visits do not prolong the wait.
          if (!waiting_) {
            waiting_ = true;
            wait_end_ = now_ + c.ms;
          }
          if (now_ < wait_end_) return;
          waiting_ = false;
          // Marks the planned end, not the current time, so a late pump does not delay what
          // follows. A wait due to end at 300 but noticed at 310 still lets the next key fall due
          // at 350.
          mark_ = wait_end_;
          break;
        case ScriptOp::pace:
          pace_ = c.ms;
          break;
        case ScriptOp::hold:
          held_ |= c.mod;
          set_modifiers(held_);
          break;
        case ScriptOp::release:
          held_ &= uint8_t(~c.mod);
          set_modifiers(held_);
          break;
        case ScriptOp::caps:
          machine_set_caps_lock(c.on);
          break;
        case ScriptOp::snap:
          snap(c);
          break;
        case ScriptOp::quit:
          // Skips the remaining commands, so a later pump finds the script finished and next_event
          // has nothing to offer.
          next_ = script_.size();
          request_quit();
          return;
      }
      ++next_;
    }
  }

  // May return before the deadline so that pump can act on a script event; callers must loop. At
  // 100 with a deadline of 155 and a key due at 150, the clock stops at 150.
  void wait_until(uint64_t deadline_ms) override {
    if (reference_) {  // a busy PC spins: a millisecond a look at the clock
      if (deadline_ms > now_) ++now_;
      return;
    }
    uint64_t target = deadline_ms;
    // An event already due is passed over: taking it as the target would leave the clock standing
    // still.
    if (std::optional<uint64_t> event = next_event(); event && *event > now_ && *event < target)
      target = *event;
    if (target > now_) now_ = target;
  }

 private:
  uint64_t key_due() const { return mark_ + pace_; }

  // When the script can next move on by itself: the next key falling due or the running
  // wait ending. Keys still in the buffer hold it back until the program takes them.
  std::optional<uint64_t> next_event() const {
    if (next_ == script_.size() || !key_buffer_empty()) return std::nullopt;
    ScriptOp op = script_[next_].op;
    if (op == ScriptOp::key || op == ScriptOp::burst) return key_due();
    // A wait that pump has not yet started has no end time to report.
    if (op == ScriptOp::wait && waiting_) return wait_end_;
    return std::nullopt;
  }

  // Presses the key with its own modifiers added to the held ones, so that the flag byte
  // shows them while the key arrives, then lets them go again.
  void deliver(const ScriptKey& key) {
    uint8_t mods = held_ | key.mods;
    set_modifiers(mods);
    bool shifted = (mods & (mod_lshift | mod_rshift)) != 0;
    if (key.ch)
      machine_key_word(key.ch);
    else
      machine_key_press(key.scan, us_char(key.scan, shifted), false);
    set_modifiers(held_);
  }

  void snap(const ScriptCommand& c) {
    // Without an output folder a snapshot is silently skipped. The factory that reads the
    // environment refuses such a script beforehand; the one given a finished setup does not.
    if (out_dir_.empty()) return;
    std::string error;
    if (!write_snapshot(out_dir_, c.name, error))
      std::fprintf(stderr, "keystrelle: script line %d: %s\n", c.line, error.c_str());
  }

  std::vector<ScriptCommand> script_;
  std::string out_dir_;
  int64_t start_seconds_;
  bool reference_;
  std::FILE* speaker_log_;
  uint64_t now_ = 0;
  size_t next_ = 0;  // the script command carried out next
  uint64_t pace_ = default_pace_ms;
  uint64_t mark_ = 0;  // when the last key was delivered or the last wait ended
  bool waiting_ = false;
  uint64_t wait_end_ = 0;
  uint8_t held_ = 0;  // mod_ bits of the held modifier keys
};

// An unset variable and an empty one look the same to the callers.
std::string env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// A script is a few lines; a pipe, a device or a file of more than this is refused.
constexpr long longest_script = 16 << 20;

bool read_whole_file(const std::string& path, std::string& text, std::string& error) {
  int err = read_regular_file(path, text, longest_script);
  if (err != 0) error = err == not_a_regular_file ? "not a regular file" : std::strerror(err);
  return err == 0;
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
int64_t days_from_civil(int y, int m, int d) {
  // Counts January and February with the year before, so that a leap day falls at the end of the
  // counted year. For 1970-01-01 this gives year 1969, era 4, year of era 369, day of year 306 and
  // day of era 135080; 584388 + 135080 - 719468 = 0.
  y -= m <= 2;
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  int64_t yoe = y - era * 400;
  // The division spreads the 31 and 30 day months from March on: March starts at 2 / 5 = 0, April
  // at 155 / 5 = 31.
  int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

}  // namespace

// Checks the text against the shape first, so num can read digits at fixed places without tests of
// its own. The result is written only on success.
bool parse_clock(std::string_view text, int64_t& seconds) {
  static constexpr std::string_view shape = "dddd-dd-dd dd:dd:dd";
  if (text.size() != shape.size()) return false;
  for (size_t i = 0; i < shape.size(); ++i) {
    bool digit = text[i] >= '0' && text[i] <= '9';
    if (shape[i] == 'd' ? !digit : text[i] != shape[i]) return false;
  }
  auto num = [&](size_t at, size_t len) {
    int v = 0;
    for (size_t i = at; i < at + len; ++i) v = v * 10 + (text[i] - '0');
    return v;
  };
  int year = num(0, 4), month = num(5, 2), day = num(8, 2);
  int hour = num(11, 2), minute = num(14, 2), second = num(17, 2);
  static constexpr int month_days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // The month is tested before it indexes month_days. The table allows 29 February, which the leap
  // test then refuses: 2100 divides by 100 but not by 400, so 2100-02-29 fails.
  if (year < 1980 || year > 2107 || month < 1 || month > 12 || day < 1 ||
      day > month_days[month - 1] || (month == 2 && day == 29 && !leap) || hour > 23 ||
      minute > 59 || second > 59)
    return false;
  seconds = days_from_civil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
  return true;
}

// The folder must already exist, as fopen does not create it. The new front end takes over the log
// and closes it on shutdown; without a folder there is no log.
FrontEnd* make_headless_frontend(HeadlessSetup setup, std::string& error) {
  std::FILE* log = nullptr;
  if (!setup.out_dir.empty()) {
    std::string path = setup.out_dir + "/speaker.log";
    log = std::fopen(path.c_str(), "w");
    if (!log) {
      error = "cannot create " + path + ": " + std::strerror(errno);
      return nullptr;
    }
  }
  return new HeadlessFrontEnd(std::move(setup), log);
}

FrontEnd* make_headless_frontend(std::string& error) {
  HeadlessSetup setup;

  std::string clock = env("KEYSTRELLE_CLOCK");
  if (clock.empty()) clock = default_clock;
  if (!parse_clock(clock, setup.start_local_seconds)) {
    error = "KEYSTRELLE_CLOCK \"" + clock +
            "\" is not a date and time of the form YYYY-MM-DD hh:mm:ss (years 1980-2107)";
    return nullptr;
  }

  std::string reference = env("KEYSTRELLE_REFERENCE");
  if (reference != "" && reference != "0" && reference != "1") {
    error = "KEYSTRELLE_REFERENCE \"" + reference + "\" is neither 1 (the reference mode) nor 0";
    return nullptr;
  }
  setup.reference = reference == "1";

  std::string script_path = env("KEYSTRELLE_SCRIPT");
  if (!script_path.empty()) {
    std::string text, why;
    if (!read_whole_file(script_path, text, why)) {
      error = "KEYSTRELLE_SCRIPT: cannot read " + script_path + ": " + why;
      return nullptr;
    }
    if (!parse_script(text, setup.script, why)) {
      error = "KEYSTRELLE_SCRIPT " + script_path + ", " + why;
      return nullptr;
    }
  }

  setup.out_dir = env("KEYSTRELLE_OUT");
  if (setup.out_dir.empty()) {
    // Finds a snap with nowhere to write before the run begins, and names its line.
    for (const ScriptCommand& c : setup.script) {
      if (c.op == ScriptOp::snap) {
        error = "KEYSTRELLE_SCRIPT " + script_path + ", line " + std::to_string(c.line) +
                ": snap needs KEYSTRELLE_OUT, the folder for snapshots";
        return nullptr;
      }
    }
  } else {
    // A folder that already exists is no error here.
    std::error_code ec;
    std::filesystem::create_directories(setup.out_dir, ec);
    if (ec) {
      error = "KEYSTRELLE_OUT: cannot create " + setup.out_dir + ": " + ec.message();
      return nullptr;
    }
  }
  return make_headless_frontend(std::move(setup), error);
}
