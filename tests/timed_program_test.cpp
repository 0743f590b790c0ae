// The timed exercises, the statistics, the performance history and help in the built
// program, driven by headless scripts from the menus: the snapshots, the speaker log and the
// history file it leaves.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "headless_program.h"
#include "platform/cp437.h"
#include "read_text.h"
#include "state/settings_record.h"
#include "stats/history_file.h"

namespace {

namespace fs = std::filesystem;

// Past the title pause and the introduction to the main menu.
constexpr const char* to_the_menus = "key Space\nkey Space\n";
// From the main menu to Open Typing: ADVANCED EXERCISES, "Open Typing", Begin Typing; its
// first-time instructions wait for a key.
constexpr const char* to_open_typing = "key F4\nkey F7\nkey F10\nkey Space\n";
// From the main menu to Long Paragraphs.
constexpr const char* to_long_paragraphs = "key F4\nkey F5\nkey F10\n";

// save_statistics() writes an input and must come before run(); the other readers open files that
// the run leaves in out_, so they are of use only after it.
class TimedProgram : public HeadlessProgram {
 protected:
  // Both save switches on: the runs go to the history file.
  void save_statistics() {
    // Starting from the defaults leaves every option but the two switches as the program would
    // have it.
    options_data o = default_options();
    o.save_settings_flag = 1;
    o.save_statistics_flag = 1;
    // The record goes out as its raw bytes. The stream is a temporary, so the file is closed at
    // the end of this statement, before the program is started.
    std::ofstream(data_ / "KEYSTREL.INI", std::ios::binary)
        .write(reinterpret_cast<const char*>(&o), sizeof o);
  }
  // Row `row` (from 0) of a snapshot.
  std::string snap_row(const std::string& name, int row) const {
    std::vector<std::string> rows = lines_of(snap(name));
    // A row past the end gives an empty string, so a short snapshot fails a comparison instead of
    // reading outside the vector. The row is UTF-8: an offset into it equals a screen column only
    // where everything to its left is ASCII.
    return size_t(row) < rows.size() ? rows[size_t(row)] : "";
  }
  // The attribute of a cell of a snapshot, as two hex digits.
  std::string snap_attr(const std::string& name, int row, int col) const {
    std::string a = read_text(out_ / (name + ".attr"));
    // Each row of the file is 80 cells of two hex digits and a newline, 161 bytes. Row 11, column
    // 40 is thus at 11 * 161 + 80 = 1851.
    return a.substr(size_t(row) * (80 * 2 + 1) + size_t(col) * 2, 2);
  }
  // The speaker log as (milliseconds, frequency).
  std::vector<std::pair<uint64_t, int>> tones() const {
    std::ifstream in(out_ / "speaker.log");
    std::vector<std::pair<uint64_t, int>> t;
    uint64_t ms;
    // The third number of each entry has to be read to reach the next entry, but it is not kept.
    // The loop ends at the end of the file or at the first entry that does not parse.
    int f, ticks;
    while (in >> ms >> f >> ticks) t.push_back({ms, f});
    return t;
  }
  int count_tones(int hz) const {
    int n = 0;
    for (auto [ms, f] : tones()) n += f == hz;
    return n;
  }
  // Lets the tests write box-drawing characters as their CP437 bytes, while the snapshots they are
  // compared with hold UTF-8.
  static std::string utf8(const std::string& cp437) { return cp437_to_utf8(cp437); }
  static bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
  }
};

TEST_F(TimedProgram, OpenTypingWithoutALimitEndsWithTheStatistics) {
  std::string script = std::string(to_the_menus) + to_open_typing +
                       "snap page\n"
                       "type Hello there\n"
                       "wait 4000\n"
                       "snap typed\n"
                       "key Esc\n"
                       "wait 2000\n"
                       "snap statistics\n";
  // An ASSERT, because after a failed run the snapshots below may not exist; the program's own
  // error output goes into the failure message.
  ASSERT_EQ(run(script), 0) << read_text(dir_ / "stderr");
  // The title's 11 characters and 62 blanks put the clock at column 73, where the later checks cut
  // it out.
  EXPECT_EQ(snap_row("page", 0), "Open Typing" + std::string(62, ' ') + "00:00");
  EXPECT_TRUE(has(snap("page"), "The clock starts with your first key.")) << snap("page");
  // Border, 11 characters, 67 blanks and border make the full 80 columns, so a stray character
  // anywhere in the row fails the test.
  EXPECT_EQ(snap_row("typed", 2), utf8("\xBAHello there") + std::string(67, ' ') + utf8("\xBA"));
  // The last digit is left out, since the exact second depends on when the snapshot falls;
  // anything below ten seconds passes.
  EXPECT_EQ(snap_row("typed", 0).substr(73, 4), "00:0");
  std::string stats = snap("statistics");
  EXPECT_TRUE(has(stats, "Typing Statistics")) << stats;
  EXPECT_TRUE(has(stats, "ADVANCED EXERCISES - Open Typing - No time limit")) << stats;
  EXPECT_TRUE(has(stats, "Completed ...   11 chars")) << stats;
  EXPECT_TRUE(has(stats, "Asked for ......   11 chars")) << stats;
  // The clock runs from the first key to Esc, a wait of 4000 ms plus the typing, so the whole
  // seconds may come out as 4 or 5.
  EXPECT_TRUE(has(stats, "Time taken .....    0 min  4 sec") ||
              has(stats, "Time taken .....    0 min  5 sec"))
      << stats;
  EXPECT_TRUE(has(stats, "   1 exercise")) << stats;
}

TEST_F(TimedProgram, FiveMinutesCountDownThenTheStatistics) {
  // The two waits add up to 311.2 seconds, which passes the 300 second limit and leaves about 11
  // seconds for the statistics to appear. No key ends the exercise: the limit alone must do it.
  std::string script = std::string(to_the_menus) + to_open_typing +
                       "key F7\n"  // the list starts on 3 minutes
                       "key Down\n"
                       "key Down\n"
                       "snap list\n"
                       "key Enter\n"
                       "snap before\n"
                       "type a\n"
                       "wait 61200\n"
                       "snap counting\n"
                       "wait 250000\n"
                       "snap statistics\n";
  ASSERT_EQ(run(script), 0) << read_text(dir_ / "stderr");
  EXPECT_TRUE(has(snap_row("list", 11), " 5 Minutes")) << snap("list");
  // 0f marks the chosen entry, and column 40 lies inside the list; an entry that is not chosen has
  // 2f.
  EXPECT_EQ(snap_attr("list", 11, 40), "0f");
  // The label takes 19 columns from column 54, so the time stands at column 73, as the clock
  // without a limit does.
  EXPECT_EQ(snap_row("before", 0).substr(54), "Time Remaining --> 05:00");
  EXPECT_TRUE(has(snap("before"), "Timed Exercise - good luck!"));
  EXPECT_EQ(snap_row("counting", 0).substr(54, 22), "Time Remaining --> 03:");
  // 300 - 61.2 seconds leaves 238.8, which is 3:58.8; it may show as 59 or 58 depending on
  // rounding and on the moment of the snapshot.
  std::string left = snap_row("counting", 0).substr(76);
  EXPECT_TRUE(left == "59" || left == "58") << left;

  // Cue 5 when the time is up, then the statistics with five minutes.
  std::vector<std::pair<uint64_t, int>> t = tones();
  size_t up = 0;
  while (up < t.size() && t[up].second != 442) ++up;
  // The search stops at t.size() when 442 never sounds, so this also covers a missing cue, and it
  // must stop the test before the two reads past `up`.
  ASSERT_LT(up + 2, t.size());
  EXPECT_EQ(t[up + 1].second, 555);
  EXPECT_EQ(t[up + 2].second, 666);
  std::string stats = snap("statistics");
  // The time is the limit itself, not the 311 seconds that the script waited.
  EXPECT_TRUE(has(stats, "Time taken .....    5 min  0 sec")) << stats;
  EXPECT_TRUE(has(stats, "Open Typing - Timed Exercise")) << stats;
}

TEST_F(TimedProgram, TheMarginBellTabAndBackspace) {
  // Three parts, parted by F9, which clears the page. Backspace at the top left goes to the last
  // column of the same row, so z lands in the corner. Tab after five letters moves to column 8,
  // where x goes. Then 67 letters fill columns 0 to 66, the next one rings the bell at column 67,
  // and two more must not ring it again.
  std::string script = std::string(to_the_menus) + to_open_typing +
                       "key Backspace\n"
                       "type z\n"
                       "snap corner\n"
                       "key F9\n"
                       "type abcde\n"
                       "key Tab\n"
                       "type x\n"
                       "snap tab\n"
                       "key F9\n"
                       "type " +
                       std::string(67, 'm') +
                       "\n"
                       "snap before_bell\n"
                       "type m\n"
                       "snap bell\n"
                       "type mm\n"
                       "key Esc\n";
  ASSERT_EQ(run(script), 0) << read_text(dir_ / "stderr");
  EXPECT_EQ(snap_row("corner", 2), utf8("\xBA") + std::string(77, ' ') + utf8("z\xBA"));
  // The border is a literal of its own because a hex escape takes in every hex digit that follows:
  // written together, the letters abcde would become part of the escape.
  EXPECT_EQ(snap_row("tab", 2), utf8("\xBA") + "abcde   x" + std::string(69, ' ') + utf8("\xBA"));
  std::vector<std::pair<uint64_t, int>> t = tones();
  int bells = 0;
  for (auto [ms, hz] : t) bells += hz == 1760;
  // A second ring would make four tones, so this also shows that neither z in the last column nor
  // the letters after the 68th ring the bell.
  EXPECT_EQ(bells, 2);  // one cue of two tones, at the 68th character only
}

TEST_F(TimedProgram, TheTimeLimitListWrapsAndEscLeavesNoLimit) {
  // The list opens on row 9, two above the 5 minutes of row 11. Three times Up goes to rows 8 and
  // 7 and then round to the last entry on row 18.
  std::string script = std::string(to_the_menus) + to_open_typing +
                       "key F7\n"
                       "key Up\n"
                       "key Up\n"
                       "key Up\n"  // past " 1 Minute  " to "20 Minutes "
                       "snap list\n"
                       "key Esc\n"
                       "snap page\n"
                       "wait 3000\n"
                       "type ab\n"
                       "wait 2000\n"
                       "snap typed\n"
                       "key Esc\n";
  ASSERT_EQ(run(script), 0) << read_text(dir_ / "stderr");
  EXPECT_TRUE(has(snap_row("list", 18), "20 Minutes")) << snap("list");
  EXPECT_EQ(snap_attr("list", 18, 40), "0f");
  EXPECT_EQ(snap_attr("list", 7, 40), "2f");
  // A clock counting up from zero, not "Time Remaining", shows that Esc did not take the
  // highlighted 20 minutes.
  EXPECT_EQ(snap_row("page", 0), "Open Typing" + std::string(62, ' ') + "00:00");
  // The 3 seconds before the first key must not count: a clock started with the page would show
  // about 00:05.
  std::string clock = snap_row("typed", 0).substr(73);  // from the page's first key
  EXPECT_TRUE(clock == "00:02" || clock == "00:03") << clock;
}

TEST_F(TimedProgram, LongParagraphsF9AndF10) {
  std::string script = std::string(to_the_menus) + to_long_paragraphs +
                       "snap first\n"
                       "key F9\n"
                       "snap again\n"
                       "key F10\n"
                       "snap other\n"
                       "key Esc\n"
                       "wait 1000\n"
                       "snap statistics\n";
  ASSERT_EQ(run(script), 0) << read_text(dir_ / "stderr");
  std::string first = snap_row("first", 2);
  // Needed for the comparison below to mean something, as two missing rows would both be empty and
  // so equal.
  EXPECT_FALSE(first.empty()) << snap("first");
  EXPECT_TRUE(has(snap("first"), "The clock starts with your first key.")) << snap("first");
  EXPECT_EQ(snap_row("again", 2), first);
  // The notice is back, so F9 has set the page to wait for a first key again as well as keeping
  // its text.
  EXPECT_TRUE(has(snap("again"), "The clock starts with your first key."));
  EXPECT_NE(snap_row("other", 2), first) << snap("other");
  std::string stats = snap("statistics");
  EXPECT_TRUE(has(stats, "ADVANCED EXERCISES - LONG Paragraphs - No time limit")) << stats;
}

TEST_F(TimedProgram, EnterOnTheStatisticsRepeatsTheDrill) {
  // A drill of three letters, all of them f, so that "fff" completes it.
  write_settings(f_drill(3));
  std::string script = std::string(to_the_menus) +
                       "key F10\n"
                       "type fff\n"
                       "wait 2000\n"
                       "snap statistics\n"
                       "key Enter\n"
                       "wait 3000\n"
                       "snap again\n";
  ASSERT_EQ(run(script), 0) << read_text(dir_ / "stderr");
  EXPECT_TRUE(has(snap("statistics"), "BEGINNER DRILLS - Random letters")) << snap("statistics");
  EXPECT_TRUE(has(snap("again"), "RANDOM KEY DRILL")) << snap("again");
  EXPECT_FALSE(has(snap("again"), "MAIN MENU")) << snap("again");
}

TEST_F(TimedProgram, SavedRunsAndTheHistoryFromTheStatistics) {
  write_settings(f_drill(12));
  // Without the switches set here the finished drill would not be relied on to reach the history
  // file; it has to be done before run().
  save_statistics();
  std::string script = std::string(to_the_menus) +
                       "key F10\n"
                       "type ffffffffffff\n"
                       "wait 2000\n"
                       "key F7\n"
                       "snap history\n"
                       "key Esc\n"  // the drill again at once
                       "wait 3000\n"
                       "snap again\n";
  ASSERT_EQ(run(script), 0) << read_text(dir_ / "stderr");
  std::string bytes = read_text(data_ / "HISTORY.HST");
  // Exactly one record: the drill begun again after the history is not finished and adds none. The
  // size is checked first because the copy below reads a whole record from these bytes.
  ASSERT_EQ(bytes.size(), 28u);
  history_data r;
  std::memcpy(&r, bytes.data(), sizeof r);
  // The unary plus makes a temporary value, so EXPECT_EQ, which takes its arguments by reference,
  // is not bound to the field inside the record.
  EXPECT_EQ(+r.keystrokes, 12);
  EXPECT_EQ(+r.chars_done, 12);
  EXPECT_EQ(+r.run_date, 20260305);
  // The time is kept as the decimal digits hhmmss, so dividing by 100 drops the seconds: 140007
  // gives 1400.
  EXPECT_EQ(r.time_of_day / 100, 1400);  // 14:00 and some seconds
  std::string history = snap("history");
  EXPECT_TRUE(has(history, "YOUR TYPING HISTORY")) << history;
  // Cut after the second colon, since the seconds vary from run to run.
  EXPECT_EQ(snap_row("history", 4).substr(0, 16), " 03/05/26 14:00:") << history;
  EXPECT_EQ(snap_row("history", 4).substr(19, 13), "Key Drill    ") << history;
  EXPECT_TRUE(has(snap("again"), "RANDOM KEY DRILL")) << snap("again");
}

TEST_F(TimedProgram, TheHistoryFromTheExitPrompt) {
  // Nothing has been typed or saved, so h finds no history; the x only dismisses the message, and
  // the main menu must follow, not the end of the program.
  std::string script = std::string(to_the_menus) +
                       "key Esc\n"
                       "key h\n"
                       "snap none\n"
                       "key x\n"
                       "snap menu\n";
  ASSERT_EQ(run(script), 0) << read_text(dir_ / "stderr");
  EXPECT_TRUE(has(snap("none"), "No history yet.")) << snap("none");
  EXPECT_TRUE(has(snap("menu"), "MAIN MENU")) << snap("menu");
}

// F1 while typing opens help, in the first Open Typing of a session as in every later one.
TEST_F(TimedProgram, F1InOpenTypingOpensHelp) {
  std::string script = std::string(to_the_menus) + to_open_typing +
                       "type abc\n"
                       "key F1\n"
                       "wait 500\n"
                       "snap help\n";
  ASSERT_EQ(run(script), 0) << read_text(dir_ / "stderr");
  EXPECT_TRUE(has(snap("help"), "The Main Menu")) << snap("help");
  EXPECT_FALSE(has(snap("help"), "MAIN MENU")) << snap("help");
}

TEST_F(TimedProgram, F1InTheMainMenuOpensHelpOnTopic1) {
  // One Esc leaves the help page and the second leaves the list of topics.
  std::string script = std::string(to_the_menus) +
                       "key F1\n"
                       "snap topics\n"
                       "key Enter\n"
                       "snap page\n"
                       "key PgUp\n"
                       "key PgDn\n"
                       "snap page2\n"
                       "key Esc\n"
                       "key Esc\n"
                       "snap menu\n";
  ASSERT_EQ(run(script), 0) << read_text(dir_ / "stderr");
  EXPECT_TRUE(has(snap_row("topics", 6), "The Main Menu")) << snap("topics");
  EXPECT_EQ(snap_attr("topics", 6, 23), "07");
  EXPECT_TRUE(has(snap_row("page", 0), utf8("\xB5 The Main Menu \xC6"))) << snap("page");
  EXPECT_TRUE(has(snap("page"), "Page 1 of")) << snap("page");
  // Page 2 after PgUp and then PgDn shows that PgUp stayed on page 1 and did not go round to the
  // last page.
  EXPECT_TRUE(has(snap("page2"), "Page 2 of")) << snap("page2");
  EXPECT_GE(count_tones(1000), 1);  // PgUp on the first page
  EXPECT_TRUE(has(snap("menu"), "MAIN MENU")) << snap("menu");
}

}  // namespace
