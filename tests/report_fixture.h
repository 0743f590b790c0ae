// A small, fixed data folder for the progress page: runs of the three kinds over two weeks,
// a key record in which j is often missed (typed as h or k), f now and then, and p is slow,
// and settings of the Intermediate skill level.
#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "state/history_record.h"
#include "state/settings_record.h"

// The day the page is made for.
inline constexpr const char* page_clock = "2026-03-16 18:00:00";

inline void write_page_fixture(const std::filesystem::path& dir) {
  std::ofstream history(dir / "HISTORY.HST", std::ios::binary);
  const uint8_t codes[] = {1, 5, 10, 13, 2, 6, 11, 14, 3, 15};
  for (int i = 0; i < 30; ++i) {
    history_data r{};
    r.record_tag = history_tag, r.end_marker = history_end;
    r.run_date = 20260301 + i / 2 + (i >= 20 ? 1 : 0);  // no run on the 11th
    r.time_of_day = 90000 + 10000 * (i % 2) + 100 * i;
    r.selection_code = codes[i % 10];
    r.net_wpm = uint8_t(12 + i + (i % 3) * 2);
    r.gross_wpm = uint8_t(r.net_wpm + 4);
    r.best_wpm = r.net_wpm;
    r.accuracy = uint8_t(88 + i / 3);
    r.chars_done = r.target_chars = r.keystrokes = 200;
    r.run_time = int16_t(300 + i % 7 * 10);  // 3 minutes and some seconds
    history.write(reinterpret_cast<const char*>(&r), sizeof r);
  }
  std::ofstream keys(dir / "KEYSTATS.CSV", std::ios::binary);
  keys << "date,time,selection,expected,typed,ms\n";
  const std::string text = "fjdksla jfjf pull; ask dad; jaded flask fall";
  for (int run = 0; run < 12; ++run) {
    for (size_t i = 0; i < text.size(); ++i) {
      char c = text[i];
      std::string asked = c == ' ' ? "Space" : std::string(1, c), typed = asked;
      if (c == 'j' && (run + int(i)) % 5 < 2) typed = (run % 2) ? "h" : "k";
      if (c == 'f' && (run + int(i)) % 13 == 0) typed = "g";
      int ms = i == 0 ? 0 : c == 'p' ? 820 + run : 180 + int(i * 7 % 90);
      keys << "2026-03-" << (run < 9 ? "0" : "") << run + 1 << ",10:00:00,1," << asked << ","
           << typed << "," << ms << "\n";
    }
  }
  settings_data settings = default_settings();
  settings.skill_level = 2;
  std::ofstream(dir / "SETTINGS.SAV", std::ios::binary)
      .write(reinterpret_cast<const char*>(&settings), sizeof settings);
}
