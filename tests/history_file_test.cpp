// The history file: whole 28-byte records appended only while the switch is on, the newest
// 1000 records read back, partial records ignored, and the read-back failures.
#include "stats/history_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "file_modes.h"
#include "state/program_paths.h"
#include "timed_fixture.h"

namespace {

// Builds HISTORY.HST directly from record bytes and reads it back raw, so append_history and
// load_history can each be checked without relying on the other.
class HistoryFile : public TimedTest {
 protected:
  // A record whose fields tell it apart: its number in keystrokes and run_time.
  static history_data numbered(int n) {
    // Starting from the shared record carries its tag and end marker into every copy; only the two
    // numbers differ.
    history_data r = history_record;
    r.keystrokes = int16_t(n);
    r.run_time = int16_t(n % 10000);
    return r;
  }
  // A file of records 1 to n, and `extra` bytes after them.
  void write_records(int n, size_t extra = 0) {
    std::string bytes;
    for (int i = 1; i <= n; ++i) {
      history_data r = numbered(i);
      bytes.append(reinterpret_cast<const char*>(&r), sizeof r);
    }
    // Fewer than 28 extra bytes stand for a record that was cut short.
    bytes.append(extra, 'x');
    write_bytes(file("HISTORY.HST"), bytes);
  }
  std::string history() const { return read_bytes(file("HISTORY.HST")); }
};

TEST_F(HistoryFile, TheRecordKeepsItsTagAndEndMarker) {
  EXPECT_EQ(history_record.record_tag, 0x56);
  EXPECT_EQ(history_record.end_marker, -1);
}

TEST_F(HistoryFile, NothingIsWrittenWithTheSwitchOff) {
  options_record.save_statistics_flag = 0;
  EXPECT_EQ(append_history(), 0);
  EXPECT_FALSE(std::filesystem::exists(file("HISTORY.HST")));
}

TEST_F(HistoryFile, EachAppendAddsOneRecordAtTheEnd) {
  options_record.save_statistics_flag = 1;
  history_record.keystrokes = 11;
  EXPECT_EQ(append_history(), 0);
  EXPECT_EQ(saved_history.history_path, file("HISTORY.HST"));
  std::string first = history();
  ASSERT_EQ(first.size(), 28u);
  EXPECT_EQ(uint8_t(first[0]), 0x56);
  EXPECT_EQ(first.substr(26), "\xFF\xFF");
  history_record.keystrokes = 12;
  EXPECT_EQ(append_history(), 0);
  std::string both = history();
  ASSERT_EQ(both.size(), 56u);
  EXPECT_EQ(both.substr(0, 28), first);
  EXPECT_EQ(both[28 + 10], 12);
}

TEST_F(HistoryFile, ADeepDataFolderIsMadeByTheFirstAppend) {
  // Far longer than the 65 characters a DOS path could hold.
  std::string deep = "not/made/yet/" + std::string(60, 'd') + "/keystrelle";
  paths.data_dir = file(deep.c_str());
  saved_history.history_path.clear();
  options_record.save_statistics_flag = 1;
  EXPECT_EQ(append_history(), 0);
  EXPECT_GT(saved_history.history_path.size(), 100u);
  EXPECT_EQ(read_bytes(file((deep + "/HISTORY.HST").c_str())).size(), 28u);
  EXPECT_TRUE(load_history());
  EXPECT_EQ(saved_history.history_count, 1);
}

TEST_F(HistoryFile, APartialRecordLeftAtTheEndIsDroppedBeforeTheNextAppend) {
  write_records(2, 5);
  options_record.save_statistics_flag = 1;
  EXPECT_EQ(append_history(), 0);
  EXPECT_EQ(history().size(), 84u);
  ASSERT_TRUE(load_history());
  ASSERT_EQ(saved_history.history_count, 3);
  EXPECT_EQ(+saved_history.history_records[1].keystrokes, 2);
  EXPECT_EQ(+saved_history.history_records[2].end_marker, -1);
}

TEST_F(HistoryFile, AFailedAppendWritesNothingAndIsReported) {
  std::filesystem::create_directory(file("HISTORY.HST"));  // cannot be opened for writing
  options_record.save_statistics_flag = 1;
  keys({{word_space}});  // for the error box
  EXPECT_EQ(append_history(), 3);
  EXPECT_NE(shown_error.last_error_message.find("HISTORY.HST"), std::string::npos);
}

TEST_F(HistoryFile, ReadingBack) {
  struct {
    int records;
    size_t extra;
    bool loaded;
    int count, oldest;
  } cases[] = {
      {0, 0, false, 0, 0},         {0, 27, false, 0, 0},     {1, 2, true, 1, 1},
      {40, 0, true, 40, 1},        {1000, 0, true, 1000, 1}, {1500, 0, true, 1000, 501},
      {1500, 20, true, 1000, 501},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.records << " records and " << c.extra << " bytes");
    write_records(c.records, c.extra);
    shown_error.last_error_message.clear();
    EXPECT_EQ(load_history(), c.loaded);
    EXPECT_EQ(saved_history.history_count, c.count);
    EXPECT_EQ(shown_error.last_error_message, "");
    if (c.loaded) {
      EXPECT_EQ(+saved_history.history_records[0].keystrokes, c.oldest);
      EXPECT_EQ(+saved_history.history_records[c.count - 1].keystrokes, c.records);
    }
    free_history();
    EXPECT_EQ(saved_history.history_records, nullptr);
    EXPECT_EQ(saved_history.history_count, 0);
  }
}

TEST_F(HistoryFile, NoFileIsNoHistoryWithoutAMessage) {
  EXPECT_FALSE(load_history());
  EXPECT_EQ(shown_error.last_error_message, "");
  free_history();  // nothing held
  free_history();
}

TEST_F(HistoryFile, AFileThatCannotBeReadIsReported) {
  FileModesApply modes;
  if (!modes.apply()) GTEST_SKIP() << "root reads every file, and cannot be made not to here";
  write_records(3);
  chmod(file("HISTORY.HST").c_str(), 0);
  keys({{word_space}});
  EXPECT_FALSE(load_history());
  EXPECT_NE(shown_error.last_error_message.find("cannot"), std::string::npos);
  EXPECT_NE(shown_error.last_error_message.find(file("HISTORY.HST")), std::string::npos);
}

}  // namespace
