// The performance history: the history line of a record, browsing the list with 5 and 40
// records, the keys that leave it, the screen without a history, and the printed pages.
#include "stats/performance_history.h"

#include <gtest/gtest.h>

#include "control/main_loop.h"
#include "platform/cp437.h"
#include "state/navigation.h"
#include "timed_fixture.h"

namespace {

class PerformanceHistory : public TimedTest {
 protected:
  void SetUp() override {
    TimedTest::SetUp();
    navigation.menu_key = 0;
    navigation.typing_help_flag = 0;
  }
  // Records 1 to n, record i with i keystrokes and i characters.
  void write_records(int n) {
    std::string bytes;
    for (int i = 1; i <= n; ++i) {
      history_data r = record(20260305, 93015, 205);
      r.chars_done = int16_t(i);
      bytes.append(reinterpret_cast<const char*>(&r), sizeof r);
    }
    write_bytes(file("HISTORY.HST"), bytes);
  }
  static history_data record(int32_t date, int32_t time, int16_t run_time) {
    history_data r = history_record;
    r.run_date = date;
    r.time_of_day = time;
    r.run_time = run_time;
    r.selection_code = 1;
    r.accuracy = 97;
    r.net_wpm = 31;
    r.net_words = 12;
    r.error_count = 2;
    r.gross_wpm = 40;
    return r;
  }
  // The record numbers (their chars_done) on the list's rows of a screen, in order.
  static std::vector<int> listed(const text_shot& s) {
    std::vector<int> n;
    for (int row = 4; row <= 22; ++row) {
      std::string line = s.row(row);
      if (line.size() < 57) continue;
      n.push_back(std::stoi(line.substr(47, 5)));
    }
    return n;
  }
  static std::vector<int> range(int from, int to) {
    std::vector<int> r;
    for (int i = from; i <= to; ++i) r.push_back(i);
    return r;
  }
};

// Zeros go in front until the text has the given width; a text already that long stays whole. The
// text is not read as a number, so the sign of "-5" ends up behind the zeros.
TEST_F(PerformanceHistory, ZeroPad) {
  struct {
    const char* in;
    int width;
    const char* out;
  } cases[] = {{"205", 4, "0205"}, {"93015", 6, "093015"}, {"20260305", 6, "20260305"},
               {"", 3, "000"},     {"10500", 4, "10500"},  {"-5", 4, "00-5"},
               {"1234", 4, "1234"}};
  for (const auto& c : cases) {
    // zero_pad changes the text in place, so it needs a buffer with room to grow and cannot work
    // on the literal.
    char text[32];
    std::strcpy(text, c.in);
    zero_pad(text, c.width);
    EXPECT_STREQ(text, c.out);
  }
}

TEST_F(PerformanceHistory, TheLineOfARecord) {
  EXPECT_STREQ(format_history_line(record(20260305, 93015, 205)),
               " 03/05/26 09:30:15 Key Drill        97%     31     0    12     2     02:05   40");
  // The numbers are read by their decimal digits: the date as year, month, day, the time as hours,
  // minutes, seconds, and the run time as minutes, seconds. So 205 is padded to 0205 and shown as
  // 02:05.
  struct {
    int32_t date, time;
    int16_t run_time;
    const char* date_text;
    const char* time_text;
    const char* run_text;
  } cases[] = {
      {19940315, 93015, 205, "03/15/94", "09:30:15", "02:05"},
      {20261231, 235959, 5959, "12/31/26", "23:59:59", "59:59"},
      {20260101, 0, 0, "01/01/26", "00:00:00", "00:00"},
      {20260305, 120000, 10500, "03/05/26", "12:00:00", "10:50"},  // only four digits count
  };
  for (const auto& c : cases) {
    std::string line = format_history_line(record(c.date, c.time, c.run_time));
    EXPECT_EQ(line.substr(1, 8), c.date_text);
    EXPECT_EQ(line.substr(10, 8), c.time_text);
    EXPECT_EQ(line.substr(69, 5), c.run_text);
  }
}

TEST_F(PerformanceHistory, TheExerciseNamesOfTheSelectionCodes) {
  history_data r = record(20260305, 93015, 205);
  const char* names[] = {"",
                         "Key Drill",
                         "Capitals Only",
                         "Do it ALL!",
                         "Own Choice",
                         "3-Ltr Words",
                         "4-Ltr Words",
                         "5-Ltr Words",
                         "More Words",
                         "Phrases",
                         "Easy Sentence",
                         "Hard Sentence",
                         "Short Paragr.",
                         "Long Paragr.",
                         "Open Typing",
                         "Own Text",
                         ""};
  for (int code = 0; code <= 16; ++code) {
    r.selection_code = uint8_t(code == 16 ? 200 : code);  // a damaged code names nothing
    std::string name = std::string(format_history_line(r)).substr(19, 13);
    // For a blank name find_last_not_of gives npos, and adding 1 wraps it to 0, which leaves the
    // empty string that codes 0 and 200 expect.
    EXPECT_EQ(name.substr(0, name.find_last_not_of(' ') + 1), names[code]);
  }
}

TEST_F(PerformanceHistory, FiveRecords) {
  write_records(5);
  std::vector<key_step> steps = {{word_up}, {word_pgup}, {word_home}, {word_end}, {word_down}};
  keys(join({steps, {{word_esc}}}));
  show_performance_history();
  ASSERT_EQ(shots_.size(), 6u);
  EXPECT_EQ(listed(shots_[0]), range(1, 5));  // all five on rows 0-4
  EXPECT_EQ(shots_[0].row(4).substr(0, 9), " 03/05/26");
  EXPECT_EQ(shots_[0].attr(4, 1), 0x1E);
  EXPECT_EQ(listed(shots_[1]), range(1, 5));  // Up changes nothing
  EXPECT_EQ(listed(shots_[2]), range(1, 5));  // nor PgUp
  EXPECT_EQ(listed(shots_[3]), range(1, 5));  // Home
  EXPECT_EQ(listed(shots_[4]), range(1, 5));  // End
  EXPECT_EQ(listed(shots_[5]), range(2, 5));  // Down: the oldest leaves the screen
  EXPECT_EQ(navigation.menu_key, 0x44);
  EXPECT_EQ(saved_history.history_records, nullptr);  // released on the way out
}

TEST_F(PerformanceHistory, FortyRecords) {
  write_records(40);
  keys({{word_end},
        {word_down},
        {word_pgdn},
        {word_home},
        {word_pgdn},
        {word_pgdn},
        {word_enter},
        {word_space},
        {word_esc}});
  show_performance_history();
  // With 19 rows, End puts record 40 - 19 + 1 = 22 at the top. From Home's 1 to 19, PgDn advances
  // a full 19 to 20 and then to 39. It does nothing once record 40 is visible, whereas Enter still
  // scrolls until that record stands on the first row.
  ASSERT_EQ(shots_.size(), 9u);
  EXPECT_EQ(listed(shots_[0]), range(31, 40));  // the newest ten first
  EXPECT_EQ(listed(shots_[1]), range(22, 40));  // End
  EXPECT_EQ(listed(shots_[2]), range(23, 40));  // Down
  EXPECT_EQ(listed(shots_[3]), range(23, 40));  // PgDn: the newest is on the screen
  EXPECT_EQ(listed(shots_[4]), range(1, 19));   // Home
  EXPECT_EQ(listed(shots_[5]), range(20, 38));  // PgDn
  EXPECT_EQ(listed(shots_[6]), range(39, 40));  // PgDn
  EXPECT_EQ(listed(shots_[7]), range(40, 40));  // Enter: the newest alone on row 0
  EXPECT_EQ(listed(shots_[8]), range(40, 40));  // Space: no further
}

TEST_F(PerformanceHistory, EnterSpaceAndDownScrollOneRecord) {
  write_records(40);
  keys({{word_home}, {word_enter}, {word_space}, {word_down}, {word_up}, {word_esc}});
  show_performance_history();
  ASSERT_EQ(shots_.size(), 6u);
  // The first two screens are the opening one and Home's 1 to 19, so the single steps begin at
  // shots_[2].
  EXPECT_EQ(listed(shots_[2]), range(2, 20));
  EXPECT_EQ(listed(shots_[3]), range(3, 21));
  EXPECT_EQ(listed(shots_[4]), range(4, 22));
  EXPECT_EQ(listed(shots_[5]), range(3, 21));
}

TEST_F(PerformanceHistory, OtherKeysSoundCue8AndChangeNothing) {
  write_records(40);
  keys({{word_x}, {word_f9}, {word_esc}});
  show_performance_history();
  std::vector<int> cue_8 = {1760, 1760};  // the pause between its tones is silent
  EXPECT_EQ(tones_after_key(0), cue_8);
  EXPECT_EQ(tones_after_key(1), cue_8);
  EXPECT_EQ(listed(shots_[2]), range(31, 40));
}

TEST_F(PerformanceHistory, TheKeysThatLeave) {
  struct {
    uint16_t key;
    int menu_key, current_menu, help_flag;
  } cases[] = {{word_esc, 0x44, 0, 0},
               {word_f10, 0x44, 0, 0},
               {word_f1, 0x3B, 1, -1},
               {word_f3, 0x3D, 3, -1}};
  write_records(3);
  for (const auto& c : cases) {
    navigation.menu_key = 0;
    navigation.typing_help_flag = 0;
    settings_record.current_menu = 0;
    keys({{c.key}});
    show_performance_history();
    EXPECT_EQ(navigation.menu_key, c.menu_key);
    EXPECT_EQ(settings_record.current_menu, c.current_menu);
    EXPECT_EQ(navigation.typing_help_flag, c.help_flag);
  }
}

TEST_F(PerformanceHistory, TheScreen) {
  write_records(3);
  keys({{word_esc}});
  show_performance_history();
  const text_shot& s = shots_[0];
  EXPECT_EQ(s.row(0), std::string(28, ' ') + "YOUR TYPING HISTORY");
  EXPECT_EQ(s.row(2).substr(0, 20), " Date     Time     E");
  EXPECT_EQ(s.attr(0, 28), 0x1F);
  EXPECT_EQ(s.attr(10, 60), 0x10);
  EXPECT_NE(s.row(23).find("F7 print"), std::string::npos);
  // This reads the screen after the call has returned, not one of the kept shots.
  EXPECT_EQ(screen_now().row(0), "");  // the screen before comes back
}

TEST_F(PerformanceHistory, NoHistory) {
  keys({{word_x}});
  navigation.menu_key = 0x41;
  show_performance_history();
  ASSERT_EQ(shots_.size(), 1u);
  EXPECT_EQ(shots_[0].row(9), std::string(29, ' ') + "No history yet.");
  EXPECT_EQ(shots_[0].attr(9, 29), 0x14);
  EXPECT_NE(shots_[0].row(11).find("Save Typing Statistics"), std::string::npos);
  EXPECT_EQ(shots_[0].row(14), std::string(30, ' ') + "Press any key...");
  EXPECT_EQ(shots_[0].attr(14, 30), 0x17);
  EXPECT_EQ(navigation.menu_key, 0x41);  // unchanged
}

TEST_F(PerformanceHistory, PrintedPages) {
  const std::string heading = "                           YOUR TYPING HISTORY\n\n" +
                              std::string(msg(7333)) + "\n" + msg(7415) + "\n" +
                              std::string(80, '-') + "\n";
  auto lines_of = [](int from, int to) {
    std::string s;
    for (int i = from; i <= to; ++i) {
      history_data r = record(20260305, 93015, 205);
      r.chars_done = int16_t(i);
      s += std::string(format_history_line(r)) + "\n";
    }
    return s;
  };
  // 49 records are the most one page takes: they must not start an empty second page, and the 50th
  // must open a new one with the heading repeated.
  write_records(49);
  ASSERT_TRUE(load_history());
  EXPECT_EQ(history_print_text(), "PAGE: 1\n" + heading + lines_of(1, 49) + "\f\n");
  // Releases the first set before the file is rewritten and loaded again.
  free_history();
  write_records(50);
  ASSERT_TRUE(load_history());
  EXPECT_EQ(history_print_text(), "PAGE: 1\n" + heading + lines_of(1, 49) + "\f\nPAGE: 2\n" +
                                      heading + lines_of(50, 50) + "\f\n");
}

TEST_F(PerformanceHistory, F7AsksForThePrinterAndEscCancels) {
  write_records(3);
  // The first Esc answers the printer box and the second leaves the list.
  keys({{word_f7}, {word_esc}, {word_esc}});
  show_performance_history();
  ASSERT_EQ(shots_.size(), 3u);
  EXPECT_NE(shots_[1].row(10).find("Please make sure the printer is ready."), std::string::npos);
  EXPECT_EQ(shots_[1].attr(10, 14), 0x2E);
  EXPECT_EQ(shots_[1].attr(9, 9), 0x2F);
  EXPECT_EQ(listed(shots_[2]), range(1, 3));  // the list again after the box
}

TEST_F(PerformanceHistory, AKeyPrintsThroughTheSpooler) {
  // A spooler of the test's own keeps what it is given.
  std::filesystem::create_directory(file("bin"));
  // The script copies its input to a file. It calls cat by its full path because PATH will hold
  // nothing but the test's own folder.
  write_bytes(file("bin/lp"), "#!/bin/sh\nexec /bin/cat > '" + file("printed") + "'\n");
  std::filesystem::permissions(file("bin/lp"), std::filesystem::perms::owner_all);
  const char* path = std::getenv("PATH");
  // Copied at once, because the pointer from getenv may no longer be valid after setenv.
  std::string saved_path = path ? path : "";
  setenv("PATH", file("bin").c_str(), 1);
  write_records(50);
  keys({{word_f7}, {word_space}, {word_esc}});
  show_performance_history();
  // Restored before the first assertion, so that a failure cannot leave later tests with the
  // reduced PATH.
  setenv("PATH", saved_path.c_str(), 1);
  ASSERT_EQ(shots_.size(), 3u);
  EXPECT_EQ(listed(shots_[2]), range(41, 50));  // the list again after printing
  // Leaving the screen released the records, so they are loaded again to build the expected text,
  // which reaches the spooler converted to UTF-8.
  ASSERT_TRUE(load_history());
  EXPECT_EQ(read_bytes(file("printed")), cp437_to_utf8(history_print_text()));
}

}  // namespace
