// A keyboard's own letters, on the German layout: code page 437's characters above 127 are
// prompted, typed, counted and recorded like any key; a character typed with AltGr is
// prompted with the AltGr key held, one made with a dead key as the dead key and then its
// base key, and either counts as one character.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "datafiles/text_file.h"
#include "engine/drill_set.h"
#include "engine/typing_dispatch.h"
#include "engine_fixture.h"
#include "headless_program.h"
#include "read_text.h"

namespace {

constexpr const char* to_the_menus = "key Space\nkey Space\n";

class GermanKeyboard : public HeadlessProgram {
 protected:
  void SetUp() override {
    HeadlessProgram::SetUp();
    save_settings_at_exit(true);
  }
  std::string report(const std::string& args) {
    std::string command = "env KSSPEC='" + data_.string() +
                          "' '" KS_BIN_DIR "/keystrelle-report' " + args + " >'" +
                          (dir_ / "report").string() + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return read_text(dir_ / "report");
  }
};

// A drill of ä typed once as ö and then right: the statistics count the error, the key record
// (written for a drill of ten keys or more) keeps both letters, and --keys names the key.
TEST_F(GermanKeyboard, OwnLettersAreDrilledRightAndWrong) {
  settings_data s = HeadlessProgram::f_drill(10);
  std::strcpy(s.drill_letters, "\x84\x84");  // ä
  write_settings(s);
  ASSERT_EQ(
      run(std::string(to_the_menus) +
              "key F10\nwait 3000\nkey ö\nkey ä ä ä ä ä ä ä ä ä ä\nwait 2000\nsnap statistics\n"
              "key Esc\nkey Esc\nkey y\nkey x\nkey x\n",
          "", "-Kde"),
      0)
      << output();
  const std::string screen = snap("statistics");
  EXPECT_NE(screen.find("Keystrokes .........   11"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Errors ..........    1"), std::string::npos) << screen;
  const std::string record = read_text(data_ / "KEYSTATS.CSV");
  EXPECT_NE(record.find(",ä,ö,"), std::string::npos) << record;
  EXPECT_NE(record.find(",ä,ä,"), std::string::npos) << record;
  const std::string keys = report("--keys");
  EXPECT_NE(keys.find("\nä             11     10       1     90.9%"), std::string::npos) << keys;
  EXPECT_NE(keys.find("\nä            1 time : ö 1\n"), std::string::npos) << keys;
}

// An own text in UTF-8 with umlauts and the sharp s keeps them, and typed as it stands it
// ends without an error.
TEST_F(GermanKeyboard, AnOwnTextWithUmlautsIsTypedToItsEnd) {
  settings_data s = default_settings();
  s.exercise_kind = 2;  // "Type YOUR Own Text..."
  s.selection_code = 15;
  std::strcpy(s.exercise_file, (dir_ / "eigen.txt").c_str());
  write_settings(s);
  std::ofstream(dir_ / "eigen.txt") << "Grüße aus Köln: Maß,\nÄrger und Öl.\n";
  ASSERT_EQ(run(std::string(to_the_menus) +
                    "key F10\nwait 3000\nsnap text\ntype Grüße aus Köln: Maß, Ärger und Öl.\n"
                    "key Enter\nwait 3000\nkey Space\nwait 1000\nsnap statistics\n"
                    "key Esc\nkey Esc\nkey y\nkey x\nkey x\n",
                "", "-Kde"),
            0)
      << output();
  EXPECT_NE(snap("text").find("Grüße aus Köln: Maß, Ärger und Öl."), std::string::npos)
      << snap("text");
  const std::string screen = snap("statistics");
  EXPECT_NE(screen.find("Completed ...   35 chars"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Errors ..........    0"), std::string::npos) << screen;
}

// The drill engine on the German layout, the typist waiting a few blinks before each key.
class GermanPrompts : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    std::strcpy(paths.keyboard_name, "de");
    ASSERT_EQ(load_keyboard_layout(), 0) << shown_error.last_error_message;
    for (auto& b : buffers_) b.assign(keyboard_layout.key_image_size, 0);
    key_drawing.prompt_key_image = buffers_[0].data();
    key_drawing.wrong_key_image = buffers_[1].data();
    key_drawing.shift_key_image = buffers_[2].data();
    key_drawing.caps_lock_key_image = buffers_[3].data();
    compute_screen_areas();
    build_typable_chars();
    caps_lock_indicator(2);
    after_run.statistics_screen = [] {};
  }
  // Drills `count` of character `c`; each is typed as `typed` after 3 seconds of blinks.
  // Returns the corners of the keys drawn pressed meanwhile.
  std::set<std::pair<int, int>> drill(uint8_t c, uint16_t typed, int count) {
    const char list[] = {char(c), char(c), 0};
    std::strcpy(settings_record.drill_letters, list);
    settings_record.drill_symbols[0] = settings_record.drill_numbers[0] = 0;
    settings_record.drill_capitals[0] = 0;
    settings_record.exercise_kind = 0;
    settings_record.drill_count = int16_t(count);
    std::set<std::pair<int, int>> pressed;
    uint64_t since = 0;
    int given = 0;
    fe_.next_key = [&]() -> std::optional<uint16_t> {
      if (given == count) return word_esc;
      if (since == 0) since = fe_.now;
      for (uint8_t code = 1; code != 0; ++code) {
        const key_shape& k = layout_key(code);
        if (k.character && key_pixel(k.x1 + 6, k.y1 + 6) == 14) pressed.insert({k.x1, k.y1});
      }
      if (const key_shape* d = layout_dead_stroke(c); d && key_pixel(d->x1 + 6, d->y1 + 6) == 14)
        pressed.insert({d->x1, d->y1});
      if (fe_.now < since + 3000) return std::nullopt;
      since = 0;
      ++given;
      return typed;
    };
    draw_keyboard_screen(1);
    drill_dispatch();
    return pressed;
  }
};

TEST_F(GermanPrompts, AltGrIsHeldForTheThirdCharacterOfAKey) {
  auto pressed = drill('@', word_for('@'), 3);
  const key_shape &q = layout_key('q'), &altgr = layout_key(right_alt_code);
  EXPECT_EQ(layout_key('@').shift_code, right_alt_code);
  EXPECT_EQ(pressed, (std::set<std::pair<int, int>>{{q.x1, q.y1}, {altgr.x1, altgr.y1}}));
  EXPECT_EQ(current_run.chars_done, 3);
  EXPECT_EQ(current_run.keystrokes, 3);
  EXPECT_EQ(current_run.error_count, 0);
}

// ê: the circumflex key left of 1 blinks, then the e key; the one character typed counts.
TEST_F(GermanPrompts, ADeadKeyCharacterIsPromptedAsTwoStrokesAndCountsAsOne) {
  const uint8_t e_circumflex = 0x88;
  const key_shape* dead = layout_dead_stroke(e_circumflex);
  ASSERT_NE(dead, nullptr);
  const key_shape& e = layout_key('e');
  EXPECT_EQ(dead->x1, layout_key(0xF8).x1);  // the key of ^ and °
  auto pressed = drill(e_circumflex, e_circumflex, 3);
  EXPECT_EQ(pressed, (std::set<std::pair<int, int>>{{dead->x1, dead->y1}, {e.x1, e.y1}}));
  EXPECT_EQ(current_run.chars_done, 3);
  EXPECT_EQ(current_run.keystrokes, 3);
  EXPECT_EQ(current_run.error_count, 0);
  // Typed as the plain e it is one error, as any wrong key.
  drill(e_circumflex, word_for('e'), 1);
  EXPECT_EQ(current_run.error_count, 1);
}

}  // namespace

namespace {

// Each layout's exercise files in its language: every character of their texts has a key on
// that layout and is in its character lists (else the exercise shows it as ^), the files are
// the program's own set, and the words exercise types them.
class LanguageTexts : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    reset_state();
    start_machine(nullptr);
    paths.program_dir = KS_SHARE_DIR "/";
  }
  void TearDown() override { machine_stop(); }
};

TEST_P(LanguageTexts, EveryCharacterHasItsKey) {
  std::strcpy(paths.keyboard_name, GetParam());
  ASSERT_EQ(load_keyboard_layout(), 0) << shown_error.last_error_message;
  build_typable_chars();
  EXPECT_EQ(paths.text_language, GetParam());
  for (int number : {32, 33, 34, 35, 36, 42, 43, 44, 45}) {
    std::string name = "ks" + std::to_string(number) + ".typ";
    SCOPED_TRACE(name);
    std::string text = read_text(std::string(KS_SHARE_DIR "/") + GetParam() + "/" + name);
    text.resize(text_mode_translate(text.data(), text.size()));
    size_t first = text.find("@TEXT@");
    ASSERT_NE(first, std::string::npos);
    int texts = 0;
    for (size_t i = first; i < text.size(); ++i) {
      if (text.compare(i, 6, "@TEXT@") == 0) {
        ++texts, i += 5;
        continue;
      }
      uint8_t c = uint8_t(text[i]);
      if (c == '\n' || c == paragraph_mark) continue;
      EXPECT_TRUE(has_key(c)) << "character " << int(c) << " at " << text.substr(i, 20);
      EXPECT_NE(std::strchr(drill_chars.typable_chars, c), nullptr)
          << "character " << int(c) << " is in no list, at " << text.substr(i, 20);
    }
    EXPECT_GE(texts, 2);
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, LanguageTexts, testing::Values("de", "fr", "es", "sv"));

// INTERMEDIATE's words on the German keyboard come from the German file, on the US keyboard
// from the program's own: the first line shown is a line of that file.
TEST_F(GermanKeyboard, TheExercisesTypeTheKeyboardsLanguage) {
  settings_data s = default_settings();
  s.exercise_kind = 1;
  s.selection_code = 8;  // More WORDS
  std::strcpy(s.exercise_file, "ks35.typ");
  write_settings(s);
  const std::string script = std::string(to_the_menus) +
                             "key F10\nwait 3000\nsnap words\nkey Esc\nkey Esc\nkey Esc\nkey y\n"
                             "key x\nkey x\n";
  auto first_line = [this] {
    std::istringstream screen(snap("words"));
    std::string line;
    for (int row = 0; row < 3; ++row) std::getline(screen, line);
    return line.substr(line.find_first_not_of(' '));
  };
  const std::string german = read_text(KS_SHARE_DIR "/de/ks35.typ"),
                    english = read_text(KS_SHARE_DIR "/ks35.typ");
  ASSERT_EQ(run(script, "", "-Kde"), 0) << output();
  std::string shown = first_line();
  EXPECT_NE(german.find("\n" + shown + "\n"), std::string::npos) << shown;
  ASSERT_EQ(run(script), 0) << output();
  shown = first_line();
  EXPECT_NE(english.find("\n" + shown + "\n"), std::string::npos) << shown;
}

}  // namespace
