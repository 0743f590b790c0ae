// The installed tree: `cmake --install` into a fresh prefix gives a program that starts from
// any folder, finds its own files under the prefix and reaches its first screen; the report
// command, the manual pages, the icons, the desktop entry that names the program, and the
// licence with the console font's notice.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "headless_program.h"
#include "read_text.h"

namespace {

namespace fs = std::filesystem;

int shell(const std::string& command) {
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class Installed : public testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "ks-install-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    // A prefix with a space in it, as a user's own folder may have.
    prefix_ = dir_ / "my apps";
    fs::path build = fs::path(KS_BIN_DIR).parent_path();
    ASSERT_EQ(shell("cmake --install '" + build.string() + "' --prefix '" + prefix_.string() +
                    "' >'" + (dir_ / "install.log").string() + "' 2>&1"),
              0)
        << read_text(dir_ / "install.log");
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path dir_, prefix_;
};

TEST_F(Installed, ProgramStartsFromAnotherFolderAndShowsItsFirstScreen) {
  fs::path elsewhere = dir_ / "elsewhere";
  fs::create_directories(elsewhere);
  std::ofstream(elsewhere / "script") << "snap first\nquit\n";
  headless_options o;
  o.data = (dir_ / "data").string();
  o.program = (prefix_ / "bin" / "keystrelle").string();
  o.clock = "";
  std::string command = "cd '" + elsewhere.string() + "' && timeout 60 " + headless_command(o) +
                        " </dev/null >stdout 2>&1";
  EXPECT_EQ(shell(command), 0) << read_text(elsewhere / "stdout");
  std::string screen = read_text(elsewhere / "out" / "first.txt");
  // The title window, drawn from the installed message table.
  EXPECT_NE(screen.find("Keystrelle"), std::string::npos) << screen;
  EXPECT_TRUE(fs::exists(elsewhere / "out" / "first.png"));

  // The layouts are installed and chosen by name.
  for (const char* name : {"vgakybd", "uk", "dvorak", "colemak", "de", "fr", "es", "sv"})
    EXPECT_TRUE(fs::exists(prefix_ / "share" / "keystrelle" / (std::string(name) + ".fil")))
        << name;
  o.out = "out2";
  o.arguments = "-Kdvorak";
  std::string dvorak = "cd '" + elsewhere.string() + "' && timeout 60 " + headless_command(o) +
                       " </dev/null >stdout 2>&1";
  EXPECT_EQ(shell(dvorak), 0) << read_text(elsewhere / "stdout");
  EXPECT_EQ(read_text(elsewhere / "out2" / "first.txt"), screen);
}

// The window front end is a module beside the program: the installed program loads it (the
// error names the display, SDL's reason after it), and one moved away from it says what is
// missing.
TEST_F(Installed, WindowModuleIsFoundBesideTheProgram) {
  auto window_error = [&](const fs::path& program) {
    std::string out = (dir_ / "window.out").string();
    shell(
        "cd / && timeout 60 env SDL_VIDEODRIVER=x11 DISPLAY=:9999 KEYSTRELLE_DISPLAY=window "
        "KSSPEC='" +
        (dir_ / "data").string() + "' '" + program.string() + "' </dev/null >'" + out + "' 2>&1");
    return read_text(out);
  };
  std::string installed = window_error(prefix_ / "bin" / "keystrelle");
  EXPECT_EQ(installed.rfind("keystrelle: cannot open the window on DISPLAY=:9999 (", 0), 0u)
      << installed;
  EXPECT_EQ(installed.find("keystrelle_sdl.so"), std::string::npos) << installed;

  fs::create_directories(dir_ / "alone" / "bin");
  fs::copy_file(prefix_ / "bin" / "keystrelle", dir_ / "alone" / "bin" / "keystrelle");
  std::string alone = window_error(dir_ / "alone" / "bin" / "keystrelle");
  EXPECT_EQ(alone.rfind("keystrelle: cannot open the window: ", 0), 0u) << alone;
  EXPECT_NE(alone.find("keystrelle_sdl.so"), std::string::npos) << alone;
}

TEST_F(Installed, ReportManualIconAndDesktopEntryAreInPlace) {
  EXPECT_EQ(
      shell("cd / && '" + (prefix_ / "bin" / "keystrelle-report").string() + "' --help >/dev/null"),
      0);
  EXPECT_TRUE(fs::exists(prefix_ / "share" / "man" / "man6" / "keystrelle.6"));
  EXPECT_TRUE(fs::exists(prefix_ / "share" / "man" / "man1" / "keystrelle-report.1"));
  for (int size : {32, 48, 64, 128, 256}) {
    std::string n = std::to_string(size);
    fs::path icon =
        prefix_ / "share" / "icons" / "hicolor" / (n + "x" + n) / "apps" / "keystrelle.png";
    ASSERT_TRUE(fs::exists(icon)) << icon;
    EXPECT_EQ(read_text(icon).substr(1, 3), "PNG");
  }
  std::string entry = read_text(prefix_ / "share" / "applications" / "keystrelle.desktop");
  EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u) << entry;
  EXPECT_NE(entry.find("\nType=Application\n"), std::string::npos);
  EXPECT_NE(entry.find("\nName=Keystrelle\n"), std::string::npos);
  EXPECT_NE(entry.find("\nIcon=keystrelle\n"), std::string::npos);
  EXPECT_NE(entry.find("\nExec=\"" + (prefix_ / "bin" / "keystrelle").string() + "\"\n"),
            std::string::npos)
      << entry;
}

// The licence and the notices: GPL-2.0-or-later for Keystrelle, and the console font's
// notice as its package gives it, byte for byte after Keystrelle's own.
TEST_F(Installed, LicenceAndTheFontsNoticeAreInPlace) {
  fs::path doc = prefix_ / "share" / "doc" / "keystrelle";
  std::string licence = read_text(doc / "COPYING");
  EXPECT_EQ(licence, read_text(fs::path(KS_SOURCE_DIR) / "COPYING"));
  EXPECT_NE(licence.find("GNU GENERAL PUBLIC LICENSE\n                       Version 2, June 1991"),
            std::string::npos);
  std::string notice = read_text(doc / "copyright");
  std::string own = read_text(fs::path(KS_SOURCE_DIR) / "data" / "doc" / "copyright");
  std::string font = read_text(KS_FONT_COPYRIGHT);
  ASSERT_FALSE(font.empty());
  EXPECT_EQ(notice, own + "\n" + font);
  EXPECT_NE(own.find("either version\n2 of the License, or (at your option) any later version"),
            std::string::npos);
  EXPECT_TRUE(fs::exists(doc / "README.md"));
}

}  // namespace
