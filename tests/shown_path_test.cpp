// A file's name as the error box shows it: the home folder as "~", a long path without its
// middle, the file's own name whole.
#include "services/shown_path.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(ShownPath, KeepsTheFilesOwnNameWhole) {
  const char* home = std::getenv("HOME");
  std::string saved = home ? home : "";
  setenv("HOME", "/home/alice", 1);
  struct Case {
    const char* path;
    const char* shown;
  } cases[] = {
      {"/home/alice/.local/share/keystrelle/HISTORY.HST", "~/.../keystrelle/HISTORY.HST"},
      {"/home/alice", "~"},
      {"/home/alicia/SETTINGS.SAV", "/home/alicia/SETTINGS.SAV"},
      {"/tmp/ks-program-Ab12Cd/data/KEYSTREL.INI", "/tmp/.../data/KEYSTREL.INI"},
      {"/srv/tutor/shared/students/class-7b/data/SETTINGS.SAV", "/srv/tutor/.../data/SETTINGS.SAV"},
      {"/data/a-file-name-that-is-longer-than-a-row.txt", "...-that-is-longer-than-a-row.txt"},
      {"ks33.typ", "ks33.typ"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shown_path(c.path, 33), c.shown) << c.path;
    EXPECT_LE(shown_path(c.path, 33).size(), 33u) << c.path;
  }
  if (home)
    setenv("HOME", saved.c_str(), 1);
  else
    unsetenv("HOME");
}

}  // namespace
