// Choosing the layout: the one that matches the system's keyboard when the command line names
// none, -K over it, --list-layouts, and an unknown -K that names the file it looked for.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "control/system_layout.h"
#include "headless_program.h"
#include "keyboard/layout_names.h"
#include "read_text.h"
#include "state/program_paths.h"
#include "state/reset.h"

namespace {

struct keyboard_case {
  const char* file;    // the keyboard file's text; nullptr: there is no file
  const char* chosen;  // the layout taken; "" leaves the default
};

class SystemKeyboard : public testing::TestWithParam<keyboard_case> {};

TEST_P(SystemKeyboard, ChoosesTheMatchingLayout) {
  reset_state();
  std::string path = testing::TempDir() + "ks-keyboard-" + std::to_string(getpid());
  std::remove(path.c_str());
  if (GetParam().file) std::ofstream(path) << GetParam().file;
  std::string chosen = GetParam().chosen;
  EXPECT_EQ(choose_system_layout(path, false, KS_SHARE_DIR "/"), !chosen.empty());
  EXPECT_STREQ(paths.keyboard_name, chosen.empty() ? "vgakybd" : chosen.c_str());
  std::remove(path.c_str());
}

INSTANTIATE_TEST_SUITE_P(
    Files, SystemKeyboard,
    testing::Values(keyboard_case{"XKBMODEL=\"pc105\"\nXKBLAYOUT=\"de\"\nXKBVARIANT=\"\"\n", "de"},
                    keyboard_case{"XKBLAYOUT=fr\nXKBVARIANT=oss\n", "fr"},
                    keyboard_case{"XKBLAYOUT=\"es,us\"\nXKBVARIANT=\",\"\n", "es"},
                    keyboard_case{"XKBLAYOUT=\"se\"\n", "sv"},
                    keyboard_case{"XKBLAYOUT=fi\n", "sv"},
                    keyboard_case{"XKBLAYOUT=\"gb\"\n", "uk"},
                    keyboard_case{"XKBLAYOUT=\"us\"\nXKBVARIANT=\"dvorak\"\n", "dvorak"},
                    keyboard_case{"XKBLAYOUT=\"us\"\nXKBVARIANT=\"\"\n", ""},
                    keyboard_case{"XKBLAYOUT=\"us\"\nXKBVARIANT=\"intl\"\n", ""},
                    keyboard_case{"XKBLAYOUT=\"ru\"\n", ""}, keyboard_case{"", ""},
                    keyboard_case{nullptr, ""}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

class ChosenOnStart : public HeadlessProgram {
 protected:
  // The letters of the home-keys drill that Begin Typing starts.
  std::string drilled(const std::string& env, const std::string& arguments) {
    EXPECT_EQ(run("key Space\nkey Space\nkey F10\nwait 500\nsnap drill\nquit\n", env, arguments), 0)
        << output();
    std::string screen = snap("drill");
    size_t at = screen.find("Letters:  ");
    return at == std::string::npos ? screen
                                   : screen.substr(at + 10, screen.find('\n', at) - at - 10);
  }
};

TEST_F(ChosenOnStart, TheSystemsKeyboardUnlessMinusKSaysOtherwise) {
  std::ofstream(dir_ / "keyboard") << "XKBLAYOUT=\"de\"\n";
  const std::string system = "KEYSTRELLE_SYSTEM_KEYBOARD=" + (dir_ / "keyboard").string();
  EXPECT_EQ(drilled(system, ""), "asdfjklö");
  EXPECT_EQ(drilled(system, "-Kvgakybd"), "asdfjkl;");
  EXPECT_EQ(drilled(system, "-Kfr"), "qsdfjklm");
  EXPECT_EQ(drilled("", ""), "asdfjkl;");  // a headless run reads no system keyboard
}

TEST_F(ChosenOnStart, TheLayoutsAreListed) {
  EXPECT_EQ(run("", "", "--list-layouts"), 0);
  EXPECT_EQ(read_text(dir_ / "stdout"),
            "  vgakybd   US, the default\n  uk        United Kingdom\n  dvorak    Dvorak\n"
            "  colemak   Colemak\n  de        German QWERTZ\n  fr        French AZERTY\n"
            "  es        Spanish\n  sv        Swedish and Finnish\n");
}

TEST_F(ChosenOnStart, AnUnknownNameNamesTheFileAndTheLayouts) {
  EXPECT_EQ(run("snap box\nkey x\n", "", "-Kxx"), 3);
  EXPECT_NE(snap("box").find("Open for READ of KEYBOARD failed"), std::string::npos) << snap("box");
  EXPECT_NE(output().find("there is no keyboard layout " KS_SHARE_DIR "/xx.fil\n"
                          "The layouts are: vgakybd, uk, dvorak, colemak, de, fr, es, sv "),
            std::string::npos)
      << output();
}

}  // namespace
