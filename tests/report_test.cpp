// keystrelle-report: the history as CSV, the per-key table of a key record, the charts, and
// the command's messages and exit statuses for missing and damaged files.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "read_text.h"
#include "report/charts.h"
#include "report/exercise_names.h"
#include "report/history_table.h"
#include "report/key_table.h"
#include "stats/history_file.h"

namespace {

namespace fs = std::filesystem;

// Builds one sound history record. `net` fills both the net and best speed, and `chars` fills the
// typed, target and keystroke counts; fields not named here stay zero. Date, time and run time are
// decimal digits packed together: 20260305 is 2026-03-05, 93015 is 09:30:15, and a run time of 205
// is 2 minutes 5 seconds, not 205 seconds.
history_data run(int32_t date, int32_t time, uint8_t code, uint8_t accuracy, uint8_t net,
                 int16_t chars, int16_t net_words, int16_t errors, int16_t run_time,
                 uint8_t gross) {
  history_data r{};
  r.record_tag = history_tag;
  r.end_marker = history_end;
  r.run_date = date, r.time_of_day = time, r.selection_code = code, r.accuracy = accuracy;
  r.net_wpm = net, r.best_wpm = net, r.gross_wpm = gross;
  r.chars_done = chars, r.target_chars = chars, r.keystrokes = chars, r.net_words = net_words;
  r.error_count = errors, r.run_time = run_time;
  return r;
}

// Gives each test its own temporary folder, which serves as the command's data folder, its working
// directory and the place its output is caught. Tests write the data files first, then call
// report() and look at the exit status, `out_` and `err_`.
class Report : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's in place, so the template has to be a writable
    // string and not a literal.
    std::string tmpl = (fs::temp_directory_path() / "ks-report-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    // With an error code, remove_all does not throw out of TearDown when the folder cannot be
    // deleted.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // Writes the records as their raw bytes, one after another, so the file has the layout of
  // history_data in memory. Each call replaces the file; `extra` goes behind the last record to
  // imitate a file cut off in the middle of one.
  void write_history(const std::vector<history_data>& runs, const std::string& extra = "") {
    std::ofstream out(dir_ / "HISTORY.HST", std::ios::binary);
    for (const history_data& r : runs) out.write(reinterpret_cast<const char*>(&r), sizeof r);
    out << extra;
  }
  // Runs the built command with data_dir = the test folder; its exit status.
  int report(const std::string& args) {
    // The cd makes a relative name such as chart.png land in the test folder. `args` is put in
    // unquoted, so the shell splits it into separate arguments. Both output files are truncated on
    // every call, so `out_` and `err_` hold the last run alone.
    std::string command = "cd '" + dir_.string() + "' && env KSSPEC='" + dir_.string() +
                          "' " KS_BIN_DIR "/keystrelle-report " + args +
                          " >stdout 2>stderr </dev/null";
    int status = std::system(command.c_str());
    out_ = read_text(dir_ / "stdout");
    err_ = read_text(dir_ / "stderr");
    // std::system returns a wait status, not the exit code itself. An abnormal end gives -1, which
    // equals none of the statuses the tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  fs::path dir_;
  std::string out_, err_;
};

// --- The history as CSV ---------------------------------------------------------------------

struct csv_case {
  const char* what;
  history_data record;
  const char* line;
};

// These records serve several tests, which pick them by index: 0 is the ordinary drill, 1 is the
// one that gets damaged, and 2 has a time without leading digits. Run times are MMSS with as many
// minute digits as needed: 10500 splits into 105 and 00, and 7 into 0 and 07.
const csv_case csv_cases[] = {
    {"a drill", run(20260305, 93015, 1, 96, 31, 200, 37, 3, 205, 34),
     "2026-03-05,09:30:15,Key Drill,96,31,200,37,3,2:05,34"},
    {"a record of the original, with its 19YYMMDD date",
     run(19940315, 235959, 10, 100, 55, 412, 82, 0, 130, 58),
     "1994-03-15,23:59:59,Easy Sentence,100,55,412,82,0,1:30,58"},
    {"a run of over 99 minutes keeps its minutes",
     run(20260101, 0, 13, 90, 12, 900, 170, 10, 10500, 14),
     "2026-01-01,00:00:00,Long Paragr.,90,12,900,170,10,105:00,14"},
    {"a selection code outside 1-15 has no name", run(20260101, 120000, 16, 50, 1, 10, 1, 5, 7, 2),
     "2026-01-01,12:00:00,,50,1,10,1,5,0:07,2"},
    {"the largest counts", run(20261231, 101010, 15, 255, 255, 32767, 32767, 32767, 5959, 255),
     "2026-12-31,10:10:10,Own Text,255,255,32767,32767,32767,59:59,255"},
};

// Converts the records by direct calls, without starting the command, once with the exercise names
// loaded and once without them.
TEST_F(Report, HistoryRecordsBecomeCsvLines) {
  exercise_names names = load_exercise_names(KS_SHARE_DIR "/");
  ASSERT_EQ(names.error, "");
  for (const csv_case& c : csv_cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(history_csv_line(c.record, names), c.line);
  }
  // The test folder holds no names file, so loading reports an error, yet lines can still be made:
  // code 1 becomes "selection 1". That differs from code 16 with the names loaded, whose field is
  // left empty.
  exercise_names none = load_exercise_names(dir_.string() + "/");
  EXPECT_NE(none.error.find("vgakybd.fil"), std::string::npos);
  EXPECT_EQ(history_csv_line(csv_cases[0].record, none),
            "2026-03-05,09:30:15,selection 1,96,31,200,37,3,2:05,34");
}

TEST_F(Report, CsvCommandPrintsTheHeaderAndEveryRunOldestFirst) {
  std::vector<history_data> runs;
  std::string expected = std::string(history_csv_header) + "\n";
  for (const csv_case& c : csv_cases) {
    runs.push_back(c.record);
    expected += std::string(c.line) + "\n";
  }
  // More than the 1000 records the program shows: the report gives them all.
  for (int i = 0; i < 1200; ++i) {
    // With the table's five records this makes 1205 runs, and the expected text grows in the same
    // order as the file.
    runs.push_back(csv_cases[0].record);
    expected += std::string(csv_cases[0].line) + "\n";
  }
  write_history(runs);
  EXPECT_EQ(report("--csv"), 0) << err_;
  EXPECT_EQ(out_, expected);
  EXPECT_EQ(err_, "");
  // The expected output above is built from history_csv_header itself, so it would follow any
  // change to that constant. Only this literal holds the column names and their order fixed.
  EXPECT_EQ(std::string(history_csv_header),
            "date,time,exercise,accuracy,net_wpm,chars_typed,net_words,wrong_keys,run_time,"
            "gross_wpm");
}

TEST_F(Report, DamagedHistoryIsNamedAndTheSoundRecordsStillShown) {
  history_data bad = csv_cases[1].record;
  bad.record_tag = 0;
  write_history({csv_cases[0].record, bad, csv_cases[2].record}, "xy");
  EXPECT_EQ(report("--csv"), 3);
  EXPECT_EQ(out_, std::string(history_csv_header) + "\n" + csv_cases[0].line + "\n" +
                      csv_cases[2].line + "\n");
  EXPECT_NE(err_.find("HISTORY.HST is damaged: record 2 is damaged"), std::string::npos) << err_;
}

TEST_F(Report, ALastRecordOrLineACrashCutOffIsNotedAndLeftOut) {
  write_history({csv_cases[0].record}, "xy");
  EXPECT_EQ(report("--csv"), 0) << err_;
  EXPECT_EQ(out_, std::string(history_csv_header) + "\n" + csv_cases[0].line + "\n");
  EXPECT_NE(err_.find("HISTORY.HST: the file ends in 2 bytes of a record cut off"),
            std::string::npos)
      << err_;
  const std::string header = "date,time,selection,expected,typed,ms\n";
  struct Case {
    std::string file;
    const char *first_line, *note;
  } cases[] = {
      {header + "2026-03-05,14:02:31,1,a,a,400\n2026-03-06,09:00:00,10,s,", "1 keystrokes in 1 run",
       "KEYSTATS.CSV: line 3 was cut off"},
      {"date,t", "0 keystrokes in 0 runs", "KEYSTATS.CSV: line 1 was cut off"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::ofstream(dir_ / "KEYSTATS.CSV", std::ios::binary) << c.file;
    EXPECT_EQ(report("--keys"), 0) << err_;
    EXPECT_EQ(out_.substr(0, out_.find('\n')), c.first_line);
    EXPECT_NE(err_.find(c.note), std::string::npos) << err_;
  }
}

// A folder, a pipe or a device where a file should be is named, never waited on, and ends
// with status 3.
TEST_F(Report, AFileThatIsNoRegularFileIsNamedAndRefused) {
  struct Case {
    const char* file;
    const char* args;
    void (*make)(const fs::path&);
    const char* said;
  } cases[] = {
      {"HISTORY.HST", "--csv", [](const fs::path& p) { fs::create_directory(p); }, "a folder"},
      {"HISTORY.HST", "--chart", [](const fs::path& p) { mkfifo(p.c_str(), 0600); },
       "not a regular file"},
      {"HISTORY.HST", "--csv", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
       "not a regular file"},
      {"KEYSTATS.CSV", "--keys", [](const fs::path& p) { fs::create_directory(p); }, "a folder"},
      {"KEYSTATS.CSV", "--keys", [](const fs::path& p) { mkfifo(p.c_str(), 0600); },
       "not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.args + " " + c.said);
    fs::path path = dir_ / c.file;
    fs::remove_all(path);
    c.make(path);
    EXPECT_EQ(report(c.args), 3) << err_;
    EXPECT_NE(err_.find("cannot read " + path.string() + ": it is " + c.said), std::string::npos)
        << err_;
    fs::remove_all(path);
  }
}

// Tells a missing file from an empty one. As CSV an empty history is a valid result, the header
// alone with status 0, but a chart needs at least one run and gives status 2. The first call must
// come before write_history creates the file.
TEST_F(Report, MissingOrEmptyHistory) {
  EXPECT_EQ(report("--csv"), 2);
  EXPECT_NE(err_.find("there is no history yet"), std::string::npos) << err_;
  EXPECT_EQ(out_, "");
  write_history({});
  EXPECT_EQ(report("--csv"), 0);
  EXPECT_EQ(out_, std::string(history_csv_header) + "\n");
  EXPECT_EQ(report("--chart"), 2);
  EXPECT_NE(err_.find("holds no run to draw"), std::string::npos) << err_;
}

TEST_F(Report, UsageHelpAndExitStatuses) {
  EXPECT_EQ(report("--help"), 0);
  EXPECT_NE(out_.find("Usage: keystrelle-report"), std::string::npos);
  EXPECT_NE(out_.find("Exit status: 0 done; 1 wrong usage"), std::string::npos);
  EXPECT_EQ(report(""), 1);
  EXPECT_NE(err_.find("say what to report"), std::string::npos);
  EXPECT_EQ(report("--cvs"), 1);
  EXPECT_NE(err_.find("unknown argument '--cvs'"), std::string::npos);
  // An equals sign with no file name after it is wrong usage, not a request for the text chart.
  EXPECT_EQ(report("--chart="), 1);
}

// --- The per-key table --------------------------------------------------------------------

constexpr const char* key_record_fixture =
    "date,time,selection,expected,typed,ms\n"
    "2026-03-05,14:02:31,1,a,a,400\n"
    "2026-03-05,14:02:31,1,s,d,300\n"
    "2026-03-05,14:02:31,1,s,s,500\n"
    "2026-03-05,14:02:31,1,Space,Space,200\r\n"  // a line end written elsewhere
    "2026-03-05,14:02:31,1,a,s,100\n"
    "2026-03-05,14:02:31,1,a,a,301\n"
    "2026-03-06,09:00:00,10,\",\",\",\",250\n"
    "2026-03-06,09:00:00,10,\",\",m,150\n"
    "2026-03-06,09:00:00,10,Enter,0x00,90\n"
    "2026-03-06,09:00:00,10,Enter,Enter,610\n"
    "2026-03-06,09:00:00,10,s,d,80\n"
    "2026-03-06,09:00:00,10,s\n"           // cut short
    "2026-03-06,09:00:00,10,s,s,fast\n"    // no time
    "2026-03-06,09:00:00,10,\"s,s,120\n";  // a quote not closed

// Reads the same record twice: through read_key_record, to check the figures themselves, and
// through the command, to check how they are rounded, sorted and printed.
TEST_F(Report, KeyRecordGivesEachKeysFigures) {
  std::ofstream(dir_ / "KEYSTATS.CSV", std::ios::binary) << key_record_fixture;
  key_record_read k = read_key_record((dir_ / "KEYSTATS.CSV").string());
  ASSERT_TRUE(k.opened);
  // The fixture has 14 lines below its header; the last three cannot be read, which leaves 11
  // keystrokes. Their date, time and selection fall into two groups, hence two runs.
  EXPECT_EQ(k.keystrokes, 11);
  EXPECT_EQ(k.runs, 2);
  EXPECT_EQ(k.faults.size(), 3u);
  struct expected_key {
    const char* key;
    int asked, right;
    long long right_ms;
    std::map<std::string, int> instead;
  };
  // Only right presses add to right_ms. For "a" the times are 400, 100 and 301, but the 100
  // belongs to an "s" typed instead, so the sum is 701 over 2 right presses. The unreadable lines
  // for "s" do not raise its count of 3.
  const expected_key table[] = {
      {"a", 3, 2, 701, {{"s", 1}}}, {"s", 3, 1, 500, {{"d", 2}}},        {"Space", 1, 1, 200, {}},
      {",", 2, 1, 250, {{"m", 1}}}, {"Enter", 2, 1, 610, {{"0x00", 1}}},
  };
  // The loop below looks up expected keys only; comparing the sizes catches a key that should not
  // be there.
  EXPECT_EQ(k.keys.size(), std::size(table));
  for (const expected_key& e : table) {
    SCOPED_TRACE(e.key);
    ASSERT_TRUE(k.keys.count(e.key));
    const key_figures& f = k.keys.at(e.key);
    EXPECT_EQ(f.asked, e.asked);
    EXPECT_EQ(f.right, e.right);
    EXPECT_EQ(f.right_ms, e.right_ms);
    EXPECT_EQ(f.instead, e.instead);
  }

  EXPECT_EQ(report("--keys"), 3);
  // The last column is the mean over right presses: for "a" 701 / 2 = 350.5, printed as 351.
  // Single characters come before named keys in the first table. The second puts the most misses
  // first and keeps the first table's order among equals, so the comma, "a" and Enter follow "s".
  EXPECT_EQ(out_,
            "11 keystrokes in 2 runs\n"
            "\n"
            "Key        Asked  Right  Missed  Accuracy  Right key, ms\n"
            ",              2      1       1     50.0%            250\n"
            "a              3      2       1     66.7%            351\n"
            "s              3      1       2     33.3%            500\n"
            "Enter          2      1       1     50.0%            610\n"
            "Space          1      1       0    100.0%            200\n"
            "\n"
            "Keys most often missed, and what was typed instead\n"
            "s            2 times: d 2\n"
            ",            1 time : m 1\n"
            "a            1 time : s 1\n"
            "Enter        1 time : 0x00 1\n");
  EXPECT_NE(err_.find("KEYSTATS.CSV is damaged: line 13 does not have the 6 fields"),
            std::string::npos)
      << err_;
  EXPECT_NE(err_.find("line 14 has no key or no time"), std::string::npos) << err_;
  // Commas after the unclosed quote no longer separate fields. Split at every comma, this line
  // would have had 6 and passed.
  EXPECT_NE(err_.find("line 15 does not have"), std::string::npos) << err_;
}

TEST_F(Report, KeyRecordMissingOrOfAnotherKind) {
  EXPECT_EQ(report("--keys"), 2);
  EXPECT_NE(err_.find("there is no key record yet"), std::string::npos) << err_;
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before the command starts. Its header is not that of a key record, which counts as damage (3),
  // not as a missing file (2).
  std::ofstream(dir_ / "KEYSTATS.CSV") << "name,score\nann,3\n";
  EXPECT_EQ(report("--keys"), 3);
  EXPECT_NE(err_.find("this is no key record"), std::string::npos) << err_;
  // The right header with no keystrokes is a valid record: status 0 and zero counts.
  std::ofstream(dir_ / "KEYSTATS.CSV") << "date,time,selection,expected,typed,ms\n";
  EXPECT_EQ(report("--keys"), 0);
  EXPECT_EQ(out_.substr(0, 24), "0 keystrokes in 0 runs\n\n");
  EXPECT_NE(out_.find("No key was missed."), std::string::npos);
}

// --- The charts ------------------------------------------------------------------------------

TEST_F(Report, TextChartDrawsAColumnARun) {
  std::vector<history_data> runs = {run(20260301, 0, 1, 90, 10, 0, 0, 0, 0, 0),
                                    run(20260302, 0, 1, 95, 20, 0, 0, 0, 0, 0),
                                    run(20260303, 0, 1, 100, 40, 0, 0, 0, 0, 0)};
  std::istringstream chart(text_chart(runs, 64));
  std::vector<std::string> lines;
  for (std::string l; std::getline(chart, l);) lines.push_back(l);
  // An assertion that stops the test, because the checks below index into `lines` up to 23.
  ASSERT_EQ(lines.size(), 24u);
  EXPECT_EQ(lines[0], "Net WPM and accuracy of 3 runs, 2026-03-01 to 2026-03-03");
  // Net WPM up to 40 in eight rows: bars of 2, 4 and 8 rows.
  EXPECT_EQ(lines[3], "Net WPM");
  // Eight rows for 0 to 40 make 5 WPM a row. Only the third run, at 40, reaches the top row; the
  // second, at 20, begins at lines[8], and all three are present at lines[10].
  EXPECT_EQ(lines[4], "  40 |  #");
  EXPECT_EQ(lines[8], "  20 | ##");
  EXPECT_EQ(lines[10], "     |###");
  EXPECT_EQ(lines[12], "   0 +---");
  // Accuracy from the tens below the lowest run: 90 to 100.
  EXPECT_EQ(lines[14], "Accuracy %");
  EXPECT_EQ(lines[15], " 100 |  #");
  // Eight rows for 90 to 100 make 1.25 points a row, so 95 is a bar of four rows with its top
  // here.
  EXPECT_EQ(lines[19], "  95 | ##");
  EXPECT_EQ(lines[23], "  90 +---");

  // More runs than columns: a column is the mean of a group.
  std::vector<history_data> many(130, runs[0]);
  // Groups of two would need 65 columns, more than the whole width of 64. Groups of three need 44:
  // 43 full ones and a last one holding the single run left over, so the axis has 44 dashes.
  std::string wide = text_chart(many, 64);
  EXPECT_NE(wide.find("each column is the mean of 3 runs"), std::string::npos);
  EXPECT_NE(wide.find("   0 +" + std::string(44, '-') + "\n"), std::string::npos);
}

TEST_F(Report, PngChartIsWrittenInTheLineColours) {
  std::vector<history_data> runs;
  for (int i = 0; i < 20; ++i)
    runs.push_back(run(20260301 + i, 0, 1, uint8_t(80 + i), uint8_t(10 + 2 * i), 0, 0, 0, 0, 0));
  write_history(runs);
  EXPECT_EQ(report("--chart chart.png"), 0) << err_;
  EXPECT_EQ(out_, "");

  png_image image{};
  // libpng needs the version set before reading begins. The format is chosen after the header is
  // read and before PNG_IMAGE_SIZE, which works out the buffer from width, height and format; RGB
  // gives the 3 bytes a pixel that the loop below steps by.
  image.version = PNG_IMAGE_VERSION;
  ASSERT_NE(png_image_begin_read_from_file(&image, (dir_ / "chart.png").c_str()), 0);
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  ASSERT_NE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr), 0);
  EXPECT_EQ(image.width, 800u);
  EXPECT_EQ(image.height, 450u);
  int blue = 0, green = 0;
  for (size_t i = 0; i < pixels.size(); i += 3) {
    // Each comparison adds 0 or 1. Only the exact colour counts, so pixels blended with the
    // background are left out.
    blue += pixels[i] == 0 && pixels[i + 1] == 60 && pixels[i + 2] == 200;
    green += pixels[i] == 0 && pixels[i + 1] == 140 && pixels[i + 2] == 60;
  }
  EXPECT_GT(blue, 500);  // the net WPM line, its points and labels
  EXPECT_GT(green, 500);

  // The history is still good here; only the output folder is missing. A failed write has its own
  // status, 4, apart from missing data (2) and damaged data (3).
  EXPECT_EQ(report("--chart " + (dir_ / "no-such-folder" / "c.png").string()), 4);
  EXPECT_NE(err_.find("cannot write"), std::string::npos) << err_;
}

// --- The course table ------------------------------------------------------------------------

TEST_F(Report, TheCourseTableAndItsMissingOrForeignFile) {
  EXPECT_EQ(report("--course"), 2);
  EXPECT_NE(err_.find("COURSE.TXT does not exist yet"), std::string::npos) << err_;
  EXPECT_NE(err_.find("keystrelle --course"), std::string::npos) << err_;
  std::ofstream(dir_ / "COURSE.TXT") << "my lessons\n";
  EXPECT_EQ(report("--course"), 3);
  EXPECT_NE(err_.find("COURSE.TXT is damaged: its first line is not"), std::string::npos) << err_;
  EXPECT_EQ(out_, "");
  std::ofstream(dir_ / "COURSE.TXT")
      << "Keystrelle course 1\nlesson\tuk\t1\tHome keys a s d f j k l ;\t95\t20\t3\t96\t24\t"
         "2026-03-05\n";
  EXPECT_EQ(report("--course"), 0) << err_;
  EXPECT_EQ(out_,
            "Course on the uk keyboard: 1 of 1 lessons passed\n"
            "  #  Lesson                        Target       Best run      Passed on   Tries\n"
            "  1  Home keys a s d f j k l ;     95% 20 WPM   96% 24 WPM    2026-03-05      3\n");
}

}  // namespace
