// The headless front end on its own: when scripted keys fall due, how far a wait moves the
// virtual clock, what a key presses around itself, when snapshots and the end of the
// script take effect, and the speaker log. The test plays the program: it pumps, takes
// keys from the BIOS buffer and waits.
#include "platform/headless/headless_frontend.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/headless/snapshot.h"
#include "platform/machine.h"

namespace {

namespace fs = std::filesystem;

class TempDir {
 public:
  TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "ks-headless-XXXXXX").string();
    path_ = mkdtemp(tmpl.data()) ? tmpl : "";
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Taken {
  uint64_t ms;
  uint16_t word;
  uint8_t flags;  // the flag byte when the key was taken
};

class Headless : public testing::Test {
 protected:
  void start(const char* script, const std::string& out_dir = "") {
    HeadlessSetup setup;
    std::string error;
    ASSERT_TRUE(parse_script(script, setup.script, error)) << error;
    setup.out_dir = out_dir;
    front_.reset(make_headless_frontend(std::move(setup), error));
    ASSERT_NE(front_, nullptr) << error;
    machine = Machine{};
    machine.front = front_.get();
  }
  void TearDown() override { machine = Machine{}; }

  bool buffer_empty() const { return machine.kb.head == machine.kb.tail; }
  uint16_t pop() {
    uint16_t w = machine.kb.buffer[size_t(machine.kb.head)];
    machine.kb.head = (machine.kb.head + 1) % hw::key_buffer_slots;
    return w;
  }

  // Looks for a key as the program's read_key does, waiting in long steps; gives up (with
  // a zero word) when the script has asked to quit.
  Taken next_key() {
    for (int i = 0; i < 1000; ++i) {
      front_->pump();
      if (!buffer_empty()) {
        uint8_t flags = machine.kb.flags;
        return {front_->now_ms(), pop(), flags};
      }
      if (machine.quit_requested) break;
      front_->wait_until(front_->now_ms() + 100000);
    }
    return {front_->now_ms(), 0, 0};
  }

  std::unique_ptr<FrontEnd> front_;
};

TEST_F(Headless, KeysFallDuePaceAfterThePreviousKey) {
  start("key a b\npace 200\nkey c");
  EXPECT_EQ(front_->now_ms(), 0u);
  front_->pump();
  EXPECT_TRUE(buffer_empty());  // the first key is due at 50 ms
  Taken a = next_key();
  EXPECT_EQ(a.ms, 50u);
  EXPECT_EQ(a.word, 0x1E61);
  Taken b = next_key();
  EXPECT_EQ(b.ms, 100u);
  EXPECT_EQ(b.word, 0x3062);
  Taken c = next_key();
  EXPECT_EQ(c.ms, 300u);
  EXPECT_EQ(c.word, 0x2E63);
}

TEST_F(Headless, ABusyProgramGetsTheKeyLateAndTheNextOnePaceAfterThat) {
  start("key a b");
  front_->wait_until(400);  // the program is busy (a tone, a pause) past the first key's time
  EXPECT_EQ(front_->now_ms(), 50u);  // the wait ends where the key falls due
  front_->wait_until(400);
  EXPECT_EQ(front_->now_ms(), 400u);  // nothing more is due before the deadline
  EXPECT_EQ(next_key().ms, 400u);
  EXPECT_EQ(next_key().ms, 450u);
}

TEST_F(Headless, WaitLastsFromWhenItIsReached) {
  start("key a\nwait 40000\nkey b");
  EXPECT_EQ(next_key().ms, 50u);
  front_->wait_until(120);  // the program acts on the key for 70 ms before it looks again
  EXPECT_EQ(front_->now_ms(), 120u);
  front_->pump();  // the wait starts now
  front_->wait_until(100000);
  EXPECT_EQ(front_->now_ms(), 40120u);
  Taken b = next_key();
  EXPECT_EQ(b.ms, 40170u);
  EXPECT_EQ(b.word, 0x3062);
}

TEST_F(Headless, NothingMovesOnWhileKeysWait) {
  TempDir out;
  start("key a\nsnap s\nkey b", out.path());
  front_->wait_until(1000);
  front_->pump();
  ASSERT_FALSE(buffer_empty());
  front_->wait_until(5000);
  front_->pump();  // 'a' is still in the buffer: no snapshot, no 'b'
  EXPECT_EQ(front_->now_ms(), 5000u);
  EXPECT_FALSE(fs::exists(out.path() + "/s.txt"));
  EXPECT_EQ(pop(), 0x1E61);
  EXPECT_TRUE(buffer_empty());
  front_->pump();
  EXPECT_TRUE(fs::exists(out.path() + "/s.txt"));
  EXPECT_EQ(next_key().ms, 5000u);  // due 50 ms after 'a' was delivered, long ago
}

TEST_F(Headless, BurstFillsTheBufferAtOnce) {
  start("burst a B Enter\nkey c");
  front_->wait_until(1000);
  front_->pump();
  EXPECT_EQ(front_->now_ms(), 50u);
  EXPECT_EQ(pop(), 0x1E61);
  EXPECT_EQ(pop(), 0x3042);
  EXPECT_EQ(pop(), 0x1C0D);
  EXPECT_TRUE(buffer_empty());
  EXPECT_EQ(next_key().ms, 100u);
}

TEST_F(Headless, KeysPressTheirModifiersOnlyWhileTheyArrive) {
  start("key A Ctrl+Z Alt+F4 Ctrl+C Ctrl+Alt+Del ;");
  // The words show the modifiers were down as each key arrived.
  static constexpr uint16_t words[] = {0x1E41,          0x2C1A,          0x6B00,
                                       hw::neutral_key, hw::neutral_key, 0x273B};
  for (uint16_t word : words) {
    Taken k = next_key();
    EXPECT_EQ(k.word, word);
    EXPECT_EQ(k.flags, 0) << "modifiers are let go after the key";
  }
}

TEST_F(Headless, HeldModifiersAndCapsLock) {
  start(
      "hold LShift\nkey a\nrelease LShift\nhold RCtrl\nkey a\nrelease RCtrl\n"
      "caps on\nkey a A\ncaps off\nkey a");
  Taken shifted = next_key();
  EXPECT_EQ(shifted.word, 0x1E41);
  EXPECT_EQ(shifted.flags, hw::kf_left_shift);
  Taken ctrl = next_key();
  EXPECT_EQ(ctrl.word, 0x1E01);
  EXPECT_EQ(ctrl.flags, hw::kf_ctrl);
  EXPECT_EQ(machine.kb.flags_ext, hw::kx_right_ctrl);
  Taken caps_a = next_key();
  EXPECT_EQ(caps_a.word, 0x1E41);
  EXPECT_EQ(caps_a.flags, hw::kf_caps_lock);
  EXPECT_EQ(next_key().word, 0x1E61);  // Shift with Caps Lock gives the small letter
  Taken plain = next_key();
  EXPECT_EQ(plain.word, 0x1E61);
  EXPECT_EQ(plain.flags, 0);
}

TEST_F(Headless, TheEndAsksToQuitOnlyWhenEveryKeyIsTaken) {
  start("key a");
  front_->wait_until(1000);
  front_->pump();
  ASSERT_FALSE(buffer_empty());
  front_->pump();
  EXPECT_FALSE(machine.quit_requested);
  pop();
  front_->pump();
  EXPECT_TRUE(machine.quit_requested);
}

TEST_F(Headless, QuitSkipsTheRest) {
  TempDir out;
  start("quit\nsnap never", out.path());
  front_->pump();
  EXPECT_TRUE(machine.quit_requested);
  front_->pump();
  EXPECT_FALSE(fs::exists(out.path() + "/never.txt"));
}

TEST_F(Headless, WaitUntilWithNothingDueGoesToTheDeadlineAndNeverBack) {
  start("");
  front_->wait_until(250);
  EXPECT_EQ(front_->now_ms(), 250u);
  front_->wait_until(100);
  EXPECT_EQ(front_->now_ms(), 250u);
}

TEST_F(Headless, SpeakerLogHasTheTimeOfEachTone) {
  TempDir out;
  start("", out.path());
  front_->tone(1000, 1);
  front_->wait_until(1234);
  front_->tone(440, 9);
  front_->shutdown();
  EXPECT_EQ(read_text(out.path() + "/speaker.log"), "0 1000 1\n1234 440 9\n");
}

TEST(HeadlessSetupTest, SpeakerLogInAMissingFolderIsRefused) {
  HeadlessSetup setup;
  setup.out_dir = "/nonexistent-keystrelle-folder";
  std::string error;
  EXPECT_EQ(make_headless_frontend(std::move(setup), error), nullptr);
  EXPECT_NE(error.find("/nonexistent-keystrelle-folder/speaker.log"), std::string::npos);
}

TEST(HeadlessClock, Parses) {
  struct Case {
    const char* text;
    int64_t seconds;
  };
  static constexpr Case good[] = {{"1980-01-01 00:00:00", 315532800},
                                  {"2026-01-05 09:00:00", 1767603600},
                                  {"2024-02-29 23:59:59", 1709251199},
                                  {"2107-12-31 23:59:59", 4354819199}};
  for (const Case& c : good) {
    int64_t s = -1;
    EXPECT_TRUE(parse_clock(c.text, s)) << c.text;
    EXPECT_EQ(s, c.seconds) << c.text;
  }
  static constexpr const char* bad[] = {"2025-02-29 10:00:00",
                                        "2026-13-01 10:00:00",
                                        "2026-04-31 10:00:00",
                                        "2026-01-05 24:00:00",
                                        "2026-01-05 09:60:00",
                                        "2026-01-05 09:00:60",
                                        "1979-12-31 23:59:59",
                                        "2108-01-01 00:00:00",
                                        "2026-01-05T09:00:00",
                                        "2026-1-5 9:00:00",
                                        "2026-01-05 09:00",
                                        "2026-01-05 09:00:00 ",
                                        ""};
  for (const char* text : bad) {
    int64_t s = 0;
    EXPECT_FALSE(parse_clock(text, s)) << text;
  }
}

class Snapshot : public testing::Test {
 protected:
  void SetUp() override { machine = Machine{}; }
  void TearDown() override { machine = Machine{}; }
};

TEST_F(Snapshot, TextScreen) {
  machine.video_mode = hw::mode_text;
  machine.text.cells.fill(0x0720);
  auto put = [](int row, int col, uint8_t ch, uint8_t attr) {
    machine.text.cells[size_t(row * hw::text_cols + col)] = uint16_t(attr << 8 | ch);
  };
  put(0, 0, 0xC9, 0x1E);
  put(0, 1, 0xCD, 0x1E);
  put(0, 2, 'A', 0x9F);
  put(2, 79, 0x00, 0x70);  // a NUL cell shows blank and is cut off like a space
  put(3, 5, 0xFF, 0x07);   // the no-break space is not
  std::string text = snapshot_text();
  std::string expect = "\u2554\u2550A\n\n\n     \u00A0\n" + std::string(21, '\n');
  EXPECT_EQ(text, expect);

  std::string attr = snapshot_attributes();
  ASSERT_EQ(attr.size(), size_t(hw::text_rows * (hw::text_cols * 2 + 1)));
  EXPECT_EQ(attr.substr(0, 8), "1e1e9f07");
  EXPECT_EQ(attr.substr(2 * 161 + 158, 3), "70\n");
}

TEST_F(Snapshot, GraphicsTextLayer) {
  machine.video_mode = hw::mode_vga12;
  machine.gfx.text.colors.fill(0xFF);
  machine.gfx.text.chars.fill('x');  // characters under colour 0xFF were never written
  auto put = [](int row, int col, uint8_t ch, uint8_t color) {
    size_t i = size_t(row * hw::gfx_text_cols + col);
    machine.gfx.text.chars[i] = ch;
    machine.gfx.text.colors[i] = color;
  };
  put(1, 1, 'G', 14);
  put(1, 2, 0xFB, 2);
  put(29, 0, 'z', 0);
  std::string text = snapshot_text();
  EXPECT_EQ(text, "\n G\u221A\n" + std::string(27, '\n') + "z\n");
  std::string attr = snapshot_attributes();
  ASSERT_EQ(attr.size(), size_t(hw::gfx_text_rows * (hw::gfx_text_cols * 2 + 1)));
  EXPECT_EQ(attr.substr(161, 8), "..0e02..");
  EXPECT_EQ(attr.substr(29 * 161, 4), "00..");
}

}  // namespace
