// The built program on the headless front end, driven by scripts: snapshots taken after
// the program acted on the keys before them, the three files of a snapshot agreeing with
// each other, runs that repeat byte for byte, the end of a script, and unusable scripts
// or settings refused with exit status 2.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "golden_files.h"
#include "headless_program.h"
#include "platform/hardware.h"
#include "platform/render.h"
#include "read_text.h"

namespace {

namespace fs = std::filesystem;

bool is_hex_pair(const std::string& s) {
  auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); };
  return s.size() == 2 && hex(s[0]) && hex(s[1]);
}

// "<ms> <frequency> <ticks>": three decimal numbers.
bool is_tone_line(const std::string& line) {
  std::istringstream in(line);
  unsigned long long ms, hz, ticks;
  char rest;
  return line.find_first_not_of("0123456789 ") == std::string::npos && (in >> ms >> hz >> ticks) &&
         !(in >> rest);
}

// NAME.txt, NAME.attr and NAME.png describe one screen: the same number of rows (25 for
// text mode, 30 for the graphics text layer), a picture of that many 16-pixel rows,
// every cell of .attr two hex digits or "..", a ".." cell blank in .txt, and in text
// mode every cell drawn in its attribute's two colours only.
void check_snapshot(const fs::path& out, const std::string& name) {
  SCOPED_TRACE("snapshot " + name);
  std::vector<std::string> text = lines_of(read_text(out / (name + ".txt")));
  std::vector<std::string> attr = lines_of(read_text(out / (name + ".attr")));
  Picture pic;
  ASSERT_TRUE(read_png(out / (name + ".png"), pic));
  bool graphics = text.size() == size_t(hw::gfx_text_rows);
  ASSERT_TRUE(graphics || text.size() == size_t(hw::text_rows)) << text.size() << " rows";
  ASSERT_EQ(attr.size(), text.size());
  EXPECT_EQ(pic.width, 640);
  EXPECT_EQ(pic.height, int(text.size()) * hw::glyph_height);

  int off_colour_cells = 0;
  for (size_t row = 0; row < text.size(); ++row) {
    ASSERT_EQ(attr[row].size(), 160u) << "row " << row;
    std::u32string cells = cells_of(text[row]);
    ASSERT_LE(cells.size(), 80u) << "row " << row;
    EXPECT_TRUE(cells.empty() || cells.back() != U' ') << "trailing space in row " << row;
    for (size_t col = 0; col < 80; ++col) {
      std::string a = attr[row].substr(col * 2, 2);
      char32_t ch = col < cells.size() ? cells[col] : U' ';
      ASSERT_TRUE(is_hex_pair(a) || (graphics && a == "..")) << "row " << row << ": " << attr[row];
      if (a == "..") {
        EXPECT_EQ(ch, U' ') << "row " << row << " col " << col;
        continue;
      }
      if (graphics) continue;
      int v = std::stoi(a, nullptr, 16);
      uint32_t fg = vga_default_rgb[v & 15], bg = vga_default_rgb[v >> 4 & 7];
      bool off = false;
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x) {
          uint32_t px = pic.rgb_at(int(col) * 8 + x, int(row) * 16 + y);
          off |= px != bg && !(px == fg && ch != U' ');
        }
      off_colour_cells += off;
    }
  }
  EXPECT_LE(off_colour_cells, 1) << "cells not drawn in their attribute (the cursor may be one)";
}

class HeadlessRun : public testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "ks-run-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Runs the program with `script` (output to `out`, its own data folder beside it) and
  // `env` as further VAR=value words; returns the exit status and keeps standard error.
  int run(const std::string& script, const std::string& out = "out", const std::string& env = "") {
    std::ofstream(dir_ / "script") << script;
    fs::create_directories(dir_ / ("data-" + out));
    headless_options o;
    o.data = "data-" + out;
    o.out = out;
    o.env = env;
    o.clock = "";
    std::string command = "cd '" + dir_.string() + "' && timeout 60 " + headless_command(o) +
                          " </dev/null >stdout 2>stderr";
    int status = std::system(command.c_str());
    stderr_ = read_text(dir_ / "stderr");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path dir_;
  std::string stderr_;
};

const char* const two_keys_script =
    "# the first screen, then after a key, then after another\n"
    "snap first\n"
    "key Enter\n"
    "snap second\n"
    "wait 2000\n"
    "key Esc\n"
    "snap third\n";

TEST_F(HeadlessRun, SnapshotsShowTheScreenAfterTheKeysBeforeThem) {
  ASSERT_EQ(run(two_keys_script), 0) << stderr_;
  fs::path out = dir_ / "out";
  for (const char* name : {"first", "second", "third"}) check_snapshot(out, name);
  std::string first = read_text(out / "first.txt"), second = read_text(out / "second.txt");
  EXPECT_NE(first.find_first_not_of('\n'), std::string::npos) << "the first screen is blank";
  EXPECT_NE(first, second) << "the key had not been acted on when the snapshot was taken";

  for (const std::string& line : lines_of(read_text(out / "speaker.log")))
    EXPECT_TRUE(is_tone_line(line)) << line;
}

TEST_F(HeadlessRun, TheSameScriptGivesTheSameFiles) {
  ASSERT_EQ(run(two_keys_script, "a"), 0) << stderr_;
  ASSERT_EQ(run(two_keys_script, "b"), 0) << stderr_;
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir_ / "a"))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names.size(), 10u);  // three snapshots of three files, and the speaker log
  for (const std::string& name : names)
    EXPECT_EQ(read_text(dir_ / "a" / name), read_text(dir_ / "b" / name)) << name;
}

TEST_F(HeadlessRun, EndOfScriptEndsTheProgram) {
  EXPECT_EQ(run("snap only\n"), 0) << stderr_;
  EXPECT_TRUE(fs::exists(dir_ / "out" / "only.txt"));
  EXPECT_TRUE(fs::exists(dir_ / "out" / "speaker.log"));
}

TEST_F(HeadlessRun, QuitLeavesBeforeTheRest) {
  EXPECT_EQ(run("quit\nsnap never\n"), 0) << stderr_;
  EXPECT_FALSE(fs::exists(dir_ / "out" / "never.txt"));
}

TEST_F(HeadlessRun, UnusableScriptOrSettingsAreRefused) {
  struct Case {
    const char* script;
    const char* env;
    const char* message;
  };
  static constexpr Case cases[] = {
      {"key a\nkey Ctrl+Bogus\n", "", "line 2: unknown key \"Ctrl+Bogus\": key Ctrl+Bogus"},
      {"snap s\n", "KEYSTRELLE_CLOCK='2026-02-30 10:00:00'",
       "KEYSTRELLE_CLOCK \"2026-02-30 10:00:00\""},
      {"snap s\n", "KEYSTRELLE_SCRIPT=missing", "cannot read missing"},
      {"snap s\n", "KEYSTRELLE_SCRIPT=/dev/zero", "cannot read /dev/zero: not a regular file"},
      {"snap s\n", "KEYSTRELLE_OUT=", "line 1: snap needs KEYSTRELLE_OUT"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(c.script, "out", c.env), 2) << c.script;
    EXPECT_NE(stderr_.find(c.message), std::string::npos) << stderr_;
    EXPECT_FALSE(fs::exists(dir_ / "out")) << "nothing is written when refused";
  }
}

}  // namespace
