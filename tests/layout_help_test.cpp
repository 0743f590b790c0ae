// The help pages that name keys follow the loaded layout: under Dvorak and Colemak the
// touch-typing technique, ADD MORE LETTERS and ADD CAPITALS name that keyboard's home keys,
// groups and reaches; the US keyboard keeps its own pages.
#include <gtest/gtest.h>

#include <string>

#include "headless_program.h"

namespace {

#define TO_THE_MENUS "key Space\nkey Space\n"
#define TO_THE_END "key Esc\nkey y\nkey x\nkey x\n"

class LayoutHelp : public HeadlessProgram {};

TEST_F(LayoutHelp, PagesThatNameKeysFollowTheLayout) {
  // The topic reached by the keys, and a line its first page shows.
  const char* const technique = "key F1\nkey Down\nkey Enter\n";  // from the MAIN MENU's topic
  const char* const letters = "key F2\nkey F3\nkey F1\nkey Enter\n";
  const char* const capitals = "key F2\nkey F5\nkey F1\nkey Enter\n";
  const struct {
    const char* layout;
    const char* keys;
    const char* shown;
  } cases[] = {
      {"", technique, "left hand:   A   S   D   F         right hand:   J   K   L   ;"},
      {"", letters, "e i   ( + Enter Key)    the middle fingers reach up"},
      {"-Kdvorak", technique, "left hand:   A   O   E   U         right hand:   H   T   N   S"},
      {"-Kdvorak", letters, "i d   ( + Enter Key)    the first fingers reach in"},
      {"-Kdvorak", capitals, "A O E U H T N S   the home keys"},
      {"-Kcolemak", technique, "The T and N keys have a small bump"},
      {"-Kcolemak", letters, "w y q                   the ring fingers"},
      {"-Kcolemak", capitals, "D H               F P               L U"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.layout) + " " + c.shown);
    ASSERT_EQ(run(std::string(TO_THE_MENUS) + c.keys +
                      "snap page\nkey Esc\nkey Esc\nkey Esc\nkey Esc\n" TO_THE_END,
                  "", c.layout),
              0)
        << output();
    EXPECT_NE(snap("page").find(c.shown), std::string::npos) << snap("page");
  }
}

}  // namespace
