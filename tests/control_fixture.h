// Program control under test: a machine on a fake front end that keeps a copy of the text
// screen each time it hands the program a key, fresh records, a temporary data folder and
// message-table texts of the test's own.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "control/record_files.h"
#include "fake_frontend.h"
#include "keyboard/layout.h"
#include "platform/textwin.h"
#include "services/error_box.h"
#include "services/messages.h"
#include "state/program_paths.h"
#include "state/reset.h"
#include "state/settings_record.h"

// Keys as the BIOS gives them: scan code * 256 + character.
inline constexpr uint16_t key_esc = 0x011B, key_enter = 0x1C0D, key_space = 0x3920;
inline constexpr uint16_t key_y = 0x1579, key_Y = 0x1559, key_n = 0x316E, key_h = 0x2368,
                          key_p = 0x1970, key_P = 0x1950, key_x = 0x2D78, key_2 = 0x0332;

struct ScreenShot {
  std::array<uint16_t, hw::text_cols * hw::text_rows> cells;
  int video_mode;
  uint64_t at_ms;
  std::string row(int r) const {  // the characters of a row, trailing spaces removed
    std::string s;
    for (int c = 0; c < hw::text_cols; ++c) s += char(cells[size_t(r * hw::text_cols + c)] & 0xFF);
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }
  uint8_t attr(int r, int c) const { return uint8_t(cells[size_t(r * hw::text_cols + c)] >> 8); }
};

struct ShotFrontEnd : FakeFrontEnd {
  std::vector<ScreenShot> shots;  // the screen as it was when each key was handed over
  void pump() override {
    if (!pending_keys.empty() && machine.kb.head == machine.kb.tail)
      shots.push_back({machine.text.cells, machine.video_mode, now});
    FakeFrontEnd::pump();
  }
  // A test that gives too few keys fails instead of waiting for ever.
  void wait_until(uint64_t deadline) override {
    FakeFrontEnd::wait_until(deadline);
    if (now > 3600 * 1000) throw std::runtime_error("the program waits for a key never given");
  }
};

class ControlTest : public testing::Test {
 protected:
  void SetUp() override {
    reset_state();
    std::string tmpl = (std::filesystem::temp_directory_path() / "ks-control-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    paths.data_dir = dir_.string();
    paths.program_dir = dir_.string() + "/";
    std::strcpy(keyboard_layout.master_letters,
                "asdfjkl; \x11"
                "ghtyeirucvnmqwopzxb");
    fe_.start_local = civil_seconds(2026, 1, 5, 9, 0, 0);
    start_machine(&fe_);
    wn_reset_library();
  }
  void TearDown() override {
    machine_stop();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Seconds since 1970 of a local date and time, counted as if it were UTC.
  static int64_t civil_seconds(int y, int m, int d, int hh, int mm, int ss) {
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = m - 1;
    tm.tm_mday = d;
    tm.tm_hour = hh;
    tm.tm_min = mm;
    tm.tm_sec = ss;
    return int64_t(timegm(&tm));
  }
  // Restarts the machine with the wall clock at the given moment.
  void set_clock(int y, int m, int d, int hh = 9, int mm = 0, int ss = 0) {
    machine_stop();
    fe_.start_local = civil_seconds(y, m, d, hh, mm, ss);
    start_machine(&fe_);
    wn_reset_library();
  }

  static void put_text(int offset, const char* text) {
    std::strcpy(reinterpret_cast<char*>(message_table) + offset, text);
  }
  static void put_word(int offset, int value) {
    message_table[offset] = uint8_t(value & 0xFF);
    message_table[offset + 1] = uint8_t(value >> 8 & 0xFF);
  }

  std::string file(const char* name) const { return (dir_ / name).string(); }
  std::string read_bytes(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  void write_bytes(const std::string& path, const void* data, size_t n) const {
    std::ofstream(path, std::ios::binary).write(static_cast<const char*>(data), std::streamsize(n));
  }

  std::filesystem::path dir_;
  ShotFrontEnd fe_;
};
