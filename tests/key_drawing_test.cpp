// The keyboard picture: the three keyboard helpers and the order they are drawn in, the
// prompted key's record and blink, a wrong key's flash, the Caps Lock key, the figures, and
// the pauses by pace.
#include "keyboard/key_drawing.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine_fixture.h"
#include "platform/headless/snapshot.h"
#include "state/navigation.h"
#include "state/run_state.h"

namespace {

namespace fs = std::filesystem;

const key_shape& shape(int c) {
  return keyboard_layout.key_shapes[c];
}

// Prompts `c` as a run does: its key and shift key saved, then blinked from phase 0.
void present(uint8_t c) {
  fill_prompt_key(prompt_key, c);
  use_area(typing_screen.keyboard_area);
  get_image(prompt_key.x1, prompt_key.y1, prompt_key.x2, prompt_key.y2,
            key_drawing.prompt_key_image);
  if (prompt_key.shift_code) {
    const key_shape& s = shape(prompt_key.shift_code);
    get_image(s.x1, s.y1, s.x2, s.y2, key_drawing.shift_key_image);
  }
  key_drawing.shift_shown = 0;
  key_drawing.prompt_phase = 0;
}

class KeyDrawing : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    draw_keyboard_screen(1);
  }
  // Whether a key's legend area shows the blank patch of the layout.
  static bool legend_is_blank(int c) {
    const key_shape& k = shape(c);
    const key_shape& blank = shape(blank_patch_code);
    for (int y = 0; y < k.legend_height; ++y)
      for (int x = 0; x < k.legend_width; ++x)
        if (key_pixel(k.x1 + k.rest_offset.dx + x, k.y1 + k.rest_offset.dy + y) !=
            picture_pixel(blank.x1 + x, blank.y1 + y))
          return false;
    return true;
  }
  // Pixels of a rectangle of the picture that differ from the layout's picture.
  static int changed(int x1, int y1, int x2, int y2) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) n += key_pixel(x, y) != picture_pixel(x, y);
    return n;
  }
};

TEST_F(KeyDrawing, TheThreeHelpersAreDrawn) {
  settings_record.hidden_keys = settings_record.outline_home_keys = settings_record.finger_lines =
      1;
  draw_keyboard_screen(1);
  std::string error;
  fs::path out = fs::temp_directory_path() / ("ks-helpers-" + std::to_string(getpid()));
  fs::create_directories(out);
  ASSERT_TRUE(write_snapshot(out.string(), "helpers", error)) << error;
  EXPECT_TRUE(fs::file_size(out / "helpers.png") > 0);
  fs::remove_all(out);

  // Letters' legends are covered by the blank patch; Enter's and the shift keys' are not.
  int hidden_letters = 0;
  for (int c = 'a'; c <= 'z'; ++c) hidden_letters += legend_is_blank(c);
  EXPECT_EQ(hidden_letters, 26);
  EXPECT_FALSE(legend_is_blank(enter_code));
  EXPECT_FALSE(legend_is_blank(28));
  // The finger lines: seven copies of the segments, 1, 2, 3, 5, 7, 8 and 9 pitches right.
  int pitch = keyboard_layout.finger_pitch;
  for (int steps : {1, 2, 3, 5, 7, 8, 9})
    for (const pixel_box& s : keyboard_layout.finger_segments)
      for (int y = s.y1; y <= s.y2; ++y)
        for (int x = s.x1 + steps * pitch; x <= s.x2 + steps * pitch; ++x)
          ASSERT_EQ(key_pixel(x, y), 5) << x << "," << y;
  // The home-key frames: four pixels thick inside each box.
  for (const pixel_box& b : keyboard_layout.home_key_boxes)
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(key_pixel(b.x1 + i, (b.y1 + b.y2) / 2) == 5, i < 4) << i;
      EXPECT_EQ(key_pixel(b.x1 + 8, b.y2 - i) == 5, i < 4) << i;
    }
}

// The legends are covered before the lines are drawn: a line moved over a legend stays.
TEST_F(KeyDrawing, TheLinesGoOverTheCoveredLegends) {
  const key_shape& q = shape('q');
  int lx = q.x1 + q.rest_offset.dx + q.legend_width / 2, ly = q.y1 + q.rest_offset.dy;
  int pitch = keyboard_layout.finger_pitch;
  pixel_box& s = keyboard_layout.finger_segments[0];
  s = {int16_t(lx - pitch), int16_t(ly), int16_t(lx - pitch + 1),
       int16_t(ly + q.legend_height - 1)};
  settings_record.hidden_keys = settings_record.finger_lines = 1;
  draw_keyboard_screen(1);
  for (int y = ly; y < ly + q.legend_height; ++y) EXPECT_EQ(key_pixel(lx, y), 5) << y;
  EXPECT_TRUE(legend_is_blank('z'));
}

TEST_F(KeyDrawing, WithoutHelpersThePictureIsAsTheLayoutHasIt) {
  EXPECT_EQ(changed(0, 0, keyboard_layout.picture_width - 1, keyboard_layout.picture_height - 1),
            0);
  EXPECT_EQ(settings_record.screen_mode, 2);
  EXPECT_EQ(navigation.typing_help_flag, 0);
}

TEST_F(KeyDrawing, FiguresByStyle) {
  struct Case {
    const char* style;
    int edge, inside;  // colours expected on the edge and inside of (10,10)-(20,20)
  } cases[] = {{"B", 5, 0}, {"b", 5, 0}, {"BF", 5, 5}, {"bF", 5, 5}, {"Bx", 0, 0}, {"X", 0, 0}};
  for (const Case& c : cases) {
    use_area(typing_screen.top_area);
    clear_screen(clear_viewport);
    draw_figure(10, 10, 20, 20, 5, c.style);
    EXPECT_EQ(get_pixel(10, 15), c.edge) << c.style;
    EXPECT_EQ(get_pixel(15, 15), c.inside) << c.style;
    EXPECT_EQ(get_color(), 5) << c.style;
  }
  clear_screen(clear_viewport);
  draw_figure(10, 10, 20, 20, 4, "");
  EXPECT_EQ(get_pixel(15, 15), 4);
  EXPECT_EQ(get_pixel(10, 20), 0);
}

TEST_F(KeyDrawing, ThePromptRecordCopiesTheKeyAndItsShiftKey) {
  fill_prompt_key(prompt_key, 'a');
  EXPECT_EQ(prompt_key.character, 'a');
  EXPECT_EQ(prompt_key.x1, shape('a').x1);
  EXPECT_EQ(prompt_key.shift_code, 0);
  EXPECT_EQ(prompt_key.shift_x1, -1);
  EXPECT_EQ(prompt_key.shift_y2, -1);
  EXPECT_EQ(key_drawing.prompt_phase, 1);

  fill_prompt_key(prompt_key, 'A');
  ASSERT_NE(prompt_key.shift_code, 0);
  EXPECT_EQ(prompt_key.shift_x1, shape(prompt_key.shift_code).x1);
  EXPECT_EQ(prompt_key.shift_cap_class, shape(prompt_key.shift_code).cap_class);

  prompt_key_record before = prompt_key;
  key_drawing.prompt_phase = 0;
  fill_prompt_key(prompt_key, 27);  // Esc changes nothing, not even the phase
  EXPECT_EQ(std::memcmp(&before, &prompt_key, sizeof before), 0);
  EXPECT_EQ(key_drawing.prompt_phase, 0);
}

TEST_F(KeyDrawing, ABlinkPressesThenReleasesWithAClick) {
  present('g');
  prompt_step();
  EXPECT_EQ(key_drawing.prompt_phase, 1);
  EXPECT_GT(changed_pixels('g'), 0);  // drawn pressed
  fe_.tones.clear();
  prompt_step();
  EXPECT_EQ(key_drawing.prompt_phase, 0);
  EXPECT_EQ(changed_pixels('g'), 0);  // back as it was
  EXPECT_EQ(fe_.tones, std::vector<int>{25});
  settings_record.quiet_mode = 1;
  fe_.tones.clear();
  prompt_step();
  prompt_step();
  EXPECT_TRUE(fe_.tones.empty());
}

TEST_F(KeyDrawing, AShiftedCharacterHoldsItsShiftKeyUntilRestored) {
  present('G');
  int shift = prompt_key.shift_code;
  prompt_step();
  EXPECT_EQ(key_drawing.shift_shown, 1);
  EXPECT_GT(changed_pixels(shift), 0);
  prompt_step();
  EXPECT_GT(changed_pixels(shift), 0);  // it stays pressed through the blink
  restore_prompt(1);
  EXPECT_EQ(changed_pixels(shift), 0);
  EXPECT_EQ(changed_pixels('g'), 0);
}

TEST_F(KeyDrawing, KapsForKidsBlinksWithoutTheShiftKey) {
  settings_record.caps_for_kids = 1;
  present('G');
  prompt_step();
  EXPECT_EQ(key_drawing.shift_shown, 0);
  EXPECT_EQ(changed_pixels(prompt_key.shift_code), 0);
}

TEST_F(KeyDrawing, AHiddenKeyShowsItsLetterOnceReleased) {
  settings_record.hidden_keys = 1;
  draw_keyboard_screen(1);
  const key_shape& k = shape('h');
  int lx = k.x1 + k.rest_offset.dx, ly = k.y1 + k.rest_offset.dy;
  int hidden = changed(lx, ly, lx + k.legend_width - 1, ly + k.legend_height - 1);
  present('h');
  prompt_step();
  prompt_step();
  int shown = changed(lx, ly, lx + k.legend_width - 1, ly + k.legend_height - 1);
  EXPECT_GT(hidden, 0);
  EXPECT_LT(shown, hidden);
  restore_prompt(1);  // the character is finished
  restore_prompt(1);  // the next one begins: the legend is covered again
  EXPECT_EQ(changed(lx, ly, lx + k.legend_width - 1, ly + k.legend_height - 1), hidden);
}

TEST_F(KeyDrawing, AWrongKeyIsMarkedThenRestored) {
  int marked = 0;
  fe_.on_tone = [&](int hz) {
    if (hz == 750) marked = changed_pixels('x');
  };
  flash_wrong_key('x');
  EXPECT_GT(marked, 0);
  EXPECT_EQ(changed_pixels('x'), 0);
  EXPECT_EQ(fe_.tones, (std::vector<int>{750, 550, 650}));
  fe_.tones.clear();
  settings_record.beep_errors = 0;
  uint64_t start = fe_.now;
  flash_wrong_key('x');
  EXPECT_TRUE(fe_.tones.empty());
  EXPECT_GE(fe_.now - start, 360u);  // 36 hundredths marked instead
}

TEST_F(KeyDrawing, TheCapsLockKeyIsDrawnPressedAndRestored) {
  key_event.caps_lock_on = 1;
  caps_lock_indicator(1);
  EXPECT_EQ(key_drawing.caps_shown, 1);
  EXPECT_EQ(key_event.caps_lock_on, 0);
  EXPECT_GT(changed_pixels(caps_lock_code), 0);
  caps_lock_indicator(0);
  EXPECT_EQ(key_drawing.caps_shown, 0);
  EXPECT_EQ(changed_pixels(caps_lock_code), 0);
  caps_lock_indicator(7);  // does nothing
  EXPECT_EQ(key_drawing.caps_shown, 0);
}

TEST_F(KeyDrawing, ACapitalsOnlyScreenFlashesCapsLockAndSwitchesItOff) {
  settings_record.capitals_only = 1;
  machine_set_caps_lock(true);
  key_event.caps_lock_on = 1;
  draw_keyboard_screen(1);
  EXPECT_EQ(read_keyboard_flags() & hw::kf_caps_lock, 0);
  EXPECT_EQ(key_drawing.caps_shown, 0);
  EXPECT_EQ(fe_.tones, (std::vector<int>{750, 550, 650}));
  EXPECT_EQ(changed_pixels(caps_lock_code), 0);
}

TEST_F(KeyDrawing, TheRemainingCountStandsAtColumn23) {
  show_remaining(7);
  EXPECT_EQ(gfx_row(1), std::string(22, ' ') + "  7");
  EXPECT_EQ(gfx_colour(1, 25), 13);
}

// A release in quiet mode pauses 4 / P, 3 / P and 12 / P hundredths; the waits read the
// DOS clock into last_clock_reading, so the prompting timer does not count them: after a
// step the timer sees at most the clock step in which it ended.
TEST_F(KeyDrawing, PausesScaleWithThePace) {
  settings_record.quiet_mode = 1;
  struct Case {
    int pace, hundredths;
  } cases[] = {{1, 4 + 3 + 12}, {2, 2 + 1 + 6}, {3, 1 + 1 + 4}};
  std::vector<uint64_t> took;
  for (const Case& c : cases) {
    settings_record.pace_level = int16_t(c.pace);
    present('k');
    prompt_step();
    uint64_t start = fe_.now;
    prompt_step();
    took.push_back(fe_.now - start);
    EXPECT_GE(took.back(), uint64_t(c.hundredths) * 10) << c.pace;
    uint64_t ticks = hw::ms_to_ticks(uint64_t(machine.clock.start_ms_of_day) + fe_.now);
    int hundredths = int(ticks * hw::pit_ticks_per_bios_tick * 100 / hw::pit_clock_hz % 100);
    EXPECT_LE((hundredths - run_clock.last_clock_reading.hundredths + 100) % 100, 6) << c.pace;
  }
  EXPECT_GT(took[0], took[2]);
}

}  // namespace
