// The help facility: help files cut into pages, the files refused, the topic menu and the
// page window, and the main loop's ways into help.
#include "help/help.h"

#include <gtest/gtest.h>

#include "control/main_loop.h"
#include "menus/menu_commands.h"
#include "state/navigation.h"
#include "state/program_paths.h"
#include "timed_fixture.h"

namespace {

class Help : public TimedTest {
 protected:
  void SetUp() override {
    TimedTest::SetUp();
    settings_record.quiet_mode = 0;
  }
  void TearDown() override {
    free_help_file();
    TimedTest::TearDown();
  }
  // The help files come from the test's folder.
  void use_own_help(const char* name, const std::string& text) {
    paths.program_dir = dir_.string() + "/";
    write_bytes(file(name), text);
  }
  static std::vector<std::string> pages() {
    std::vector<std::string> p;
    for (int i = 0; help_reading.help_pages[i]; ++i) p.push_back(help_reading.help_pages[i]);
    EXPECT_EQ(int(p.size()), help_reading.help_page_count);
    return p;
  }
  // Beeps heard after key `i`.
  int beeps_after(size_t i) const {
    int n = 0;
    for (int hz : tones_after_key(i)) n += hz == 1000;
    return n;
  }
};

TEST_F(Help, SplittingIntoPages) {
  struct {
    std::string text;
    std::vector<std::string> pages;
  } cases[] = {
      {"Not shown.\n@PAGE@\nA\n@PAGE@\nB\n", {"A\n", "B\n"}},
      {"no marker at all\n", {"ERROR"}},
      {"@PAGE@A@PAGE@\n\nB", {"A", "\nB"}},  // one line feed after a marker is skipped
      {"@PAGE@", {""}},
  };
  for (auto& c : cases) {
    std::vector<char> text(c.text.begin(), c.text.end());
    text.push_back(0);
    EXPECT_EQ(split_help_pages(text.data()), int(c.pages.size()));
    EXPECT_EQ(pages(), c.pages);
  }
}

TEST_F(Help, AtMost64Pages) {
  std::string text;
  for (int i = 1; i <= 70; ++i) text += "@PAGE@\npage " + std::to_string(i) + "\n";
  std::vector<char> buffer(text.begin(), text.end());
  buffer.push_back(0);
  EXPECT_EQ(split_help_pages(buffer.data()), 64);
  EXPECT_EQ(std::string(help_reading.help_pages[63]), "page 64\n");
  EXPECT_EQ(help_reading.help_pages[64], nullptr);
}

TEST_F(Help, FilesRefused) {
  struct {
    const char* name;
    std::string bytes;  // none: no file
    bool exists;
    std::string message;
  } cases[] = {
      {"h03.hlp", "abc", true, "The help file is empty:\n h03.hlp"},
      {"h04.hlp", "", true, "The help file is empty:\n h04.hlp"},
      {"h05.hlp", "", false, "Cannot open the help file\n h05.hlp"},
  };
  paths.program_dir = dir_.string() + "/";
  for (auto& c : cases) {
    if (c.exists) write_bytes(file(c.name), c.bytes);
    keys({{word_space}});  // for the error box
    shown_error.last_error_message.clear();
    EXPECT_EQ(load_help_file(c.name), nullptr);
    EXPECT_EQ(shown_error.last_error_message, c.message);
  }
}

TEST_F(Help, AFileIsReadAsText) {
  use_own_help("h02.hlp", "x\r\n@PAGE@\r\nline one\r\nline \xE2\x80\x9Ctwo\xE2\x80\x9D\r\n");
  ASSERT_NE(load_help_file("h02.hlp"), nullptr);
  EXPECT_EQ(pages(), std::vector<std::string>{"line one\nline \"two\"\n"});
}

TEST_F(Help, TheMainMenuTopicAndItsPages) {
  use_own_help("h01.hlp", "Title line\n@PAGE@\nA\n@PAGE@\nB\n");
  // Enter on the highlighted topic, then PgUp on page 1, a key to page 2, a key on the last
  // page, PgUp back, Esc to the topics, Esc out.
  keys({{word_enter}, {word_pgup}, {word_space}, {word_x}, {word_pgup}, {word_esc}, {word_esc}});
  EXPECT_EQ(show_help(1), 0);
  ASSERT_EQ(shots_.size(), 7u);

  // The topic menu: entry 2, "The Main Menu", highlighted with the colours swapped.
  const text_shot& menu = shots_[0];
  EXPECT_EQ(menu.row(6).substr(22, 15), "  The Main Menu");
  EXPECT_EQ(menu.attr(6, 23), 0x07);
  EXPECT_EQ(menu.attr(5, 23), 0x70);
  EXPECT_EQ(menu.row(3).substr(22, 28), "  HELP TOPICS   (Esc leaves)");

  // Page 1 shows A (the text before the first marker is not shown), with its title and
  // footer.
  const text_shot& page1 = shots_[1];
  EXPECT_NE(page1.row(0).find("\xB5 The Main Menu \xC6"), std::string::npos);
  EXPECT_EQ(page1.row(1), "\xBA  A" + std::string(75, ' ') + "\xBA");
  EXPECT_NE(page1.row(23).find("PgUp: previous page"), std::string::npos);
  EXPECT_EQ(page1.attr(23, 3), 0x1F);
  EXPECT_EQ(page1.attr(1, 3), 0x17);
  EXPECT_EQ(beeps_after(1), 1);  // PgUp on the first page
  EXPECT_EQ(shots_[2].row(1), page1.row(1));
  EXPECT_EQ(shots_[3].row(1).substr(0, 4), "\xBA  B");
  EXPECT_EQ(beeps_after(3), 1);  // a key on the last page
  EXPECT_EQ(shots_[4].row(1).substr(0, 4), "\xBA  B");
  EXPECT_EQ(shots_[5].row(1).substr(0, 4), "\xBA  A");  // PgUp went back
  // Esc: the topics again, the chosen entry highlighted.
  EXPECT_EQ(shots_[6].attr(6, 23), 0x07);
  EXPECT_EQ(screen_now().row(6), "");  // the screen before help is back
}

TEST_F(Help, TheTopicHighlightWrapsAndQuietModeDoesNotBeep) {
  use_own_help("h13.hlp", "@PAGE@\nonly page\n");
  settings_record.quiet_mode = 1;
  // From "Getting Started" (topic 0), Up wraps to the last topic.
  keys({{word_up}, {word_enter}, {word_pgup}, {word_esc}, {word_esc}});
  show_help(0);
  EXPECT_EQ(shots_[0].attr(5, 23), 0x07);   // entry 1: "Getting Started"
  EXPECT_EQ(shots_[1].attr(18, 23), 0x07);  // entry 14: "Files Keystrelle Keeps"
  EXPECT_EQ(shots_[2].row(1).substr(0, 12), "\xBA  only page");
  EXPECT_EQ(beeps_after(2), 0);
}

TEST_F(Help, LongLinesAndLongPages) {
  std::string text = "@PAGE@\n" + std::string(100, 'x') + "\n";
  for (int i = 2; i <= 30; ++i) text += "line " + std::to_string(i) + "\n";
  use_own_help("h01.hlp", text);
  keys({{word_enter}, {word_esc}, {word_esc}});
  show_help(1);
  const text_shot& s = shots_[1];
  EXPECT_EQ(s.row(1), "\xBA  " + std::string(76, 'x') + "\xBA");       // 76 columns are shown
  EXPECT_EQ(s.row(2).substr(0, 24), "\xBA  " + std::string(21, 'x'));  // the rest of 79
  EXPECT_EQ(s.row(3).substr(0, 9), "\xBA  line 2");
  EXPECT_EQ(s.row(22).substr(0, 10), "\xBA  line 21");  // row 21 of the window is the last
  EXPECT_NE(s.row(23).find("PgUp"), std::string::npos);
}

TEST_F(Help, AMissingFileEndsHelp) {
  paths.program_dir = dir_.string() + "/";
  keys({{word_enter}, {word_space}});
  EXPECT_EQ(show_help(1), 0);
  EXPECT_EQ(shown_error.last_error_message, "Cannot open the help file\n h01.hlp");
  EXPECT_EQ(screen_now().row(5), "");
}

class HelpFromTheLoop : public Help {
 protected:
  void SetUp() override {
    Help::SetUp();
    use_own_help("h01.hlp", "@PAGE@\nmain menu help\n");
    write_bytes(file("h10.hlp"), "@PAGE@\nkeys while you type\n");
    settings_record.exercise_kind = 2;
  }
};

TEST_F(HelpFromTheLoop, F1InTheMainMenuOpensTopic1) {
  loop_steps.menu_step = [] { quick_help(1, 1); };
  keys({{word_enter}, {word_esc}, {word_esc}});
  EXPECT_EQ(main_loop_pass(), 0);
  ASSERT_EQ(shots_.size(), 3u);
  EXPECT_EQ(shots_[0].attr(6, 23), 0x07);
  EXPECT_EQ(shots_[1].row(1).substr(0, 17), "\xBA  main menu help");
  EXPECT_EQ(settings_record.exercise_kind, 2);  // the selection is back
}

TEST_F(HelpFromTheLoop, F1OnATypingScreenOpensTopic10) {
  loop_steps.menu_step = [] { FAIL() << "no menus before help"; };
  navigation.menu_key = 0x3B;
  navigation.typing_help_flag = 0;
  keys({{word_enter}, {word_esc}, {word_esc}});
  EXPECT_EQ(main_loop_pass(), 0);
  ASSERT_EQ(shots_.size(), 3u);
  EXPECT_EQ(shots_[0].attr(15, 23), 0x07);  // entry 11: "Keys While You Type"
  EXPECT_EQ(shots_[1].row(1).substr(0, 22), "\xBA  keys while you type");
  EXPECT_EQ(settings_record.exercise_kind, 2);
}

}  // namespace
