// The key record KEYSTATS.CSV: how characters are written, the CSV quoting both ways, and
// the append at the end of a saved run — a header for a new file, whole lines only, nothing
// while "Save Typing Statistics" is off, and a failure shown in the error box.
#include "stats/key_record.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "control_fixture.h"
#include "state/program_paths.h"
#include "stats/key_record_format.h"

namespace {

namespace fs = std::filesystem;

TEST(KeyRecordFormat, CharactersAreWrittenByTheirKeys) {
  const std::pair<uint8_t, const char*> cases[] = {
      {'a', "a"},    {'Z', "Z"},          {';', ";"},       {',', ","},
      {'"', "\""},   {' ', "Space"},      {'\r', "Enter"},  {'\n', "Enter"},
      {'\t', "Tab"}, {'\b', "Backspace"}, {0, "0x00"},      {31, "0x1F"},
      {27, "0x1B"},  {127, "0x7F"},       {0x9C, "\u00A3"}, {0x82, "\u00E9"},
  };
  for (auto [ch, text] : cases) EXPECT_EQ(key_field(ch), text) << int(ch);
}

TEST(KeyRecordFormat, CsvFieldsAreQuotedAndSplitBack) {
  const std::pair<const char*, const char*> quoted[] = {
      {"a", "a"}, {",", "\",\""}, {"\"", "\"\"\"\""}, {"Space", "Space"}, {"a\nb", "\"a\nb\""}};
  for (auto [text, field] : quoted) {
    EXPECT_EQ(csv_quote(text), field);
    std::vector<std::string> f;
    ASSERT_TRUE(csv_split("x," + csv_quote(text) + ",y", f));
    EXPECT_EQ(f, (std::vector<std::string>{"x", text, "y"}));
  }
  std::vector<std::string> f;
  EXPECT_TRUE(csv_split("", f));
  EXPECT_EQ(f, std::vector<std::string>{""});
  EXPECT_TRUE(csv_split("a,,b,", f));
  EXPECT_EQ(f, (std::vector<std::string>{"a", "", "b", ""}));
  EXPECT_FALSE(csv_split("a,\"b", f));
}

class KeyRecord : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    options_record.save_statistics_flag = 1;
    settings_record.selection_code = 4;
  }
  // A run: keys typed `gap` milliseconds apart.
  void type_run(const std::vector<std::pair<uint8_t, uint8_t>>& keys, uint64_t gap) {
    key_record_start();
    for (auto [expected, typed] : keys) {
      fe_.now += gap;
      key_record_note(expected, typed);
    }
  }
  std::string record() const { return read_bytes(file("KEYSTATS.CSV")); }
};

TEST_F(KeyRecord, RunsAreAppendedUnderOneHeader) {
  fe_.now = 5000;
  type_run({{'a', 'a'}, {'s', 'd'}, {'s', 's'}, {13, 13}, {',', ','}}, 250);
  EXPECT_EQ(append_key_record(), 0);
  const std::string first =
      "date,time,selection,expected,typed,ms\n"
      "2026-01-05,09:00:06,4,a,a,0\n"  // the first key starts the run's clock
      "2026-01-05,09:00:06,4,s,d,250\n"
      "2026-01-05,09:00:06,4,s,s,250\n"
      "2026-01-05,09:00:06,4,Enter,Enter,250\n"
      "2026-01-05,09:00:06,4,\",\",\",\",250\n";
  EXPECT_EQ(record(), first);
  // The keys are written once: a second append without a run adds nothing.
  EXPECT_EQ(append_key_record(), 0);
  EXPECT_EQ(record(), first);

  settings_record.selection_code = 10;
  fe_.now = 65000;
  type_run({{'T', 'T'}, {'T', 'R'}}, 1234);
  EXPECT_EQ(append_key_record(), 0);
  EXPECT_EQ(record(), first + "2026-01-05,09:01:07,10,T,T,0\n2026-01-05,09:01:07,10,T,R,1234\n");
  EXPECT_EQ(shown_error.last_error_message, "");
}

TEST_F(KeyRecord, NothingIsWrittenWhileSavingIsOff) {
  options_record.save_statistics_flag = 0;
  type_run({{'a', 'a'}}, 100);
  EXPECT_EQ(append_key_record(), 0);
  EXPECT_FALSE(fs::exists(file("KEYSTATS.CSV")));
  options_record.save_statistics_flag = 1;
  EXPECT_EQ(append_key_record(), 0);  // the keys of a run not saved are not kept for later
  key_record_start();
  EXPECT_EQ(append_key_record(), 0);  // nor is a header written for a run without keys
  EXPECT_FALSE(fs::exists(file("KEYSTATS.CSV")));
}

TEST_F(KeyRecord, KeysLeftFromADrillAreNotWrittenForATimedExercise) {
  type_run({{'a', 'a'}}, 100);  // a drill too short to be saved
  for (int16_t timed_kind : {3, 4}) {
    settings_record.exercise_kind = timed_kind;
    EXPECT_EQ(append_key_record(), 0);
  }
  EXPECT_FALSE(fs::exists(file("KEYSTATS.CSV")));
  settings_record.exercise_kind = 2;
  type_run({{'a', 'a'}}, 100);
  EXPECT_EQ(append_key_record(), 0);
  EXPECT_TRUE(fs::exists(file("KEYSTATS.CSV")));
}

TEST_F(KeyRecord, ALastLineACrashCutShortGoesBeforeTheRunIsAdded) {
  const std::string header = "date,time,selection,expected,typed,ms\n";
  const std::string line = "2026-01-04,08:00:00,4,f,f,0\n";
  const std::string run = "2026-01-05,09:00:00,4,a,a,0\n";
  struct Case {
    std::string before, after;
  } cases[] = {
      {header + "2026-01-04,1", header + run},
      {header + line + "2026-01-04,08:0", header + line + run},
      {"date,ti", header + run},
      {header + line, header + line + run},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    write_bytes(file("KEYSTATS.CSV"), c.before.data(), c.before.size());
    type_run({{'a', 'a'}}, 100);
    EXPECT_EQ(append_key_record(), 0);
    EXPECT_EQ(record(), c.after);
  }
}

TEST_F(KeyRecord, ARecordThatIsNoRegularFileIsReportedAndNotWaitedOn) {
  namespace fs = std::filesystem;
  fs::path path = file("KEYSTATS.CSV");
  const std::pair<const char*, void (*)(const fs::path&)> cases[] = {
      {"pipe", [](const fs::path& p) { mkfifo(p.c_str(), 0600); }},
      {"folder", [](const fs::path& p) { fs::create_directory(p); }},
      {"device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
  };
  for (auto [name, make] : cases) {
    SCOPED_TRACE(name);
    fs::remove_all(path);
    make(path);
    type_run({{'a', 'a'}}, 100);
    fe_.pending_keys = {key_esc};
    EXPECT_EQ(append_key_record(), 3);
    EXPECT_NE(shown_error.last_error_message.find("KEYSTATS.CSV\ncould not be written"),
              std::string::npos)
        << shown_error.last_error_message;
    EXPECT_FALSE(fs::is_regular_file(path));
  }
}

TEST_F(KeyRecord, AFolderThatCannotBeWrittenIsReported) {
  paths.data_dir = (dir_ / "SETTINGS.SAV").string() + "/sub";  // a file stands where a folder must
  write_bytes(file("SETTINGS.SAV"), "x", 1);
  type_run({{'a', 'a'}}, 100);
  fe_.pending_keys = {key_esc};
  EXPECT_EQ(append_key_record(), 3);
  EXPECT_NE(shown_error.last_error_message.find("KEYSTATS.CSV\ncould not be written"),
            std::string::npos)
      << shown_error.last_error_message;
}

}  // namespace
