// Damaged, missing and unreadable files of every kind, end to end: the built program runs
// headless on a copy of its own folders with one file spoiled, and the test checks the
// error box it shows, whether start-up ends with status 3 or the program goes on, and that
// the spoiled file the user owns is left as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "headless_program.h"
#include "read_text.h"
#include "state/settings_record.h"
#include "stats/history_file.h"

namespace {

namespace fs = std::filesystem;

std::string good_settings() {
  settings_data s = default_settings();
  std::strcpy(s.drill_letters, "asdfjkl; ");
  return bytes_of(s);
}

std::string good_options() {
  options_data o = default_options();
  std::strcpy(o.user_name, "Alice");
  return bytes_of(o);
}

std::string good_history() {
  std::string all;
  for (int i = 0; i < 30; ++i) {
    history_data r{history_tag, 40, 38, 42,  97,       1,         300,        300,
                   310,         3,  60, 130, 20260105, 93000 + i, history_end};
    all += bytes_of(r);
  }
  return all;
}

std::string good_own() {
  return "The own text of the user. It is typed here.\n";
}

// The file kinds: where the file stands (data/ is the user's folder, share/ the copy of the
// program's), a sound file of the kind, and a script that makes the program read it with a
// snapshot "a" of the moment after.
struct Kind {
  const char* name;
  const char* file;
  std::string (*good)();  // null: the shipped file
  const char* script;
  bool users;  // the user's own file, never to be changed by a failure
};

constexpr const char* to_the_end = "key Esc\nkey y\nkey x\n";

const Kind kinds[] = {
    {"settings", "data/SETTINGS.SAV", good_settings,
     "key Space\nkey Space\nwait 500\nsnap a\nkey Esc\nwait 500\n", true},
    {"options", "data/KEYSTREL.INI", good_options,
     "key Space\nkey Space\nwait 500\nsnap a\nkey Esc\nwait 500\n", true},
    {"history", "data/HISTORY.HST", good_history,
     "key Space\nkey Space\nkey Esc\nkey h\nwait 500\nsnap a\nkey Esc\nwait 500\nkey Esc\n", true},
    {"layout", "share/keystrelle/vgakybd.fil", nullptr,
     "wait 500\nsnap a\nkey Esc\nwait 500\nkey Space\nkey Space\n", false},
    {"message", "share/keystrelle/ks.msg", nullptr,
     "wait 500\nsnap a\nkey Esc\nwait 500\nkey Space\nkey Space\n", false},
    {"exercise", "share/keystrelle/ks33.typ", nullptr,
     "key Space\nkey Space\nkey F3\nkey F3\nkey F10\nwait 500\nsnap a\nkey Esc\nwait 500\n"
     "key Esc\n",
     false},
    {"own", "own.txt", good_own,
     "key Space\nkey Space\nkey F4\nkey F6\ntype own.txt\nkey Enter\nkey F10\nwait 500\n"
     "snap a\nkey Esc\nwait 500\nkey Esc\n",
     true},
    {"font", "share/keystrelle/font8x16.psf", nullptr, "wait 500\nsnap a\n", false},
    {"guide", "share/keystrelle/guide.txt", nullptr,
     "key Space\nkey Space\nkey Esc\nkey y\nkey P\nwait 500\nsnap a\n", false},
    {"help", "share/keystrelle/h01.hlp", nullptr,
     "key Space\nkey Space\nkey F1\nkey Enter\nwait 500\nsnap a\nkey Esc\nwait 500\nkey Esc\n"
     "key Esc\n",
     false},
};

enum Damage {
  missing,
  empty,
  one_byte,
  truncated,
  oversized,
  random_bytes,
  bad_signature,
  bad_end,
  directory,
  dangling_link,
  no_read,
  fifo,   // a named pipe that nothing writes to
  device  // a link to /dev/zero
};
const char* const damage_names[] = {
    "missing", "empty",     "one_byte",      "truncated", "oversized", "random", "bad_signature",
    "bad_end", "directory", "dangling_link", "no_read",   "fifo",      "device"};

struct Case {
  const char* kind;
  Damage damage;
  int status;       // 3: start-up ends; 0: the program goes on to its normal end
  const char* box;  // a text of the error box in snapshot "a"; "" when no box shows
};

// What the user sees. Files read leniently (settings, options: six bytes make a record),
// texts without a signature, and the history's records are taken as they come.
const Case cases[] = {
    {"settings", missing, 0, ""},
    {"settings", empty, 3, "File is empty! Please delete."},
    {"settings", one_byte, 3, "File is empty! Please delete."},
    {"settings", truncated, 0, ""},
    {"settings", oversized, 0, ""},
    {"settings", random_bytes, 3, "Settings File is corrupted"},
    {"settings", bad_signature, 3, "Settings File is corrupted"},
    {"settings", bad_end, 3, "Settings File is corrupted"},
    {"settings", directory, 0, ""},
    {"settings", dangling_link, 0, ""},
    {"options", missing, 0, ""},
    {"options", empty, 0, "File is empty! Please delete."},
    {"options", one_byte, 0, "File is empty! Please delete."},
    {"options", truncated, 0, ""},
    {"options", oversized, 0, ""},
    {"options", random_bytes, 0, ""},
    {"options", bad_signature, 0, ""},
    {"options", bad_end, 0, ""},
    {"options", directory, 0, ""},
    {"options", dangling_link, 0, ""},
    {"history", missing, 0, ""},
    {"history", empty, 0, ""},
    {"history", one_byte, 0, ""},
    {"history", truncated, 0, ""},
    {"history", oversized, 0, ""},
    {"history", random_bytes, 0, ""},
    {"history", directory, 0, "The history file could not"},
    {"history", dangling_link, 0, ""},
    {"layout", missing, 3, "Open for READ of KEYBOARD failed"},
    {"layout", empty, 3, "The file is shorter than its header"},
    {"layout", one_byte, 3, "The file is shorter than its header"},
    {"layout", truncated, 3, "vgakybd.fil is damaged:"},
    {"layout", oversized, 3, "vgakybd.fil is damaged:"},
    {"layout", random_bytes, 3, "vgakybd.fil is damaged:"},
    {"layout", bad_signature, 3, "Key record 0 names"},
    {"layout", directory, 3, "Open for READ of KEYBOARD failed"},
    {"layout", dangling_link, 3, "Open for READ of KEYBOARD failed"},
    {"message", missing, 3, "Path not found for READ,"},
    {"message", empty, 3, "File is empty! Please delete."},
    {"message", one_byte, 3, "File is empty! Please delete."},
    {"message", truncated, 3, "File is too short to use."},
    {"message", oversized, 0, ""},
    {"message", directory, 3, "PATH/SHARE error during READ for"},
    {"message", dangling_link, 3, "Path not found for READ,"},
    {"exercise", missing, 0, "Unable to OPEN file"},
    {"exercise", empty, 0, "File has been clobbered."},
    {"exercise", one_byte, 0, "File has been clobbered."},
    {"exercise", truncated, 0, ""},
    {"exercise", oversized, 0, "File is too large to type."},
    {"exercise", random_bytes, 0, ""},
    {"exercise", directory, 0, "PATH/SHARE error during READ for"},
    {"exercise", dangling_link, 0, "Unable to OPEN file"},
    {"settings", no_read, 0, ""},  // taken as missing: the defaults
    {"options", no_read, 0, ""},
    {"history", no_read, 0, "The history file cannot"},
    {"layout", no_read, 3, "Open for READ of KEYBOARD failed"},
    {"message", no_read, 3, "PATH/SHARE error during READ for"},
    {"exercise", no_read, 0, "PATH/SHARE error during READ for"},
    {"help", no_read, 0, "Cannot open the help file"},
    {"own", no_read, 0, ""},  // the file-name editor refuses the name
    {"own", missing, 0, ""},
    {"own", empty, 0, "File has been clobbered."},
    {"own", one_byte, 0, "File has been clobbered."},
    {"own", truncated, 0, ""},
    {"own", oversized, 0, "File is too large to type."},
    {"own", random_bytes, 0, ""},
    {"own", directory, 0, ""},
    {"own", dangling_link, 0, ""},
    {"help", missing, 0, "Cannot open the help file"},
    {"help", empty, 0, "The help file is empty:"},
    {"help", one_byte, 0, "The help file is empty:"},
    {"help", truncated, 0, ""},
    {"help", oversized, 0, "Not enough memory to read"},
    {"help", random_bytes, 0, ""},
    {"help", directory, 0, "Cannot find the length of"},
    {"help", dangling_link, 0, "Cannot open the help file"},
    // Only a regular file is a record or a text; a pipe or a device is a file that does
    // not open, and nothing waits on it.
    {"settings", fifo, 0, ""},
    {"settings", device, 0, ""},
    {"options", fifo, 0, ""},
    {"history", fifo, 0, ""},
    {"message", fifo, 3, "Path not found for READ,"},
    {"exercise", fifo, 0, "Unable to OPEN file"},
    {"own", fifo, 0, ""},  // the file-name editor refuses the name
    {"own", device, 0, ""},
    {"help", fifo, 0, "Cannot find the length of"},
    {"history", device, 0, ""},
    {"layout", fifo, 3, "Open for READ of KEYBOARD failed"},
    {"layout", device, 3, "Open for READ of KEYBOARD failed"},
    {"message", device, 3, "Path not found for READ,"},
    {"font", fifo, 3, ""},
    {"font", device, 3, ""},
    {"guide", fifo, 0, ""},
    {"guide", device, 0, ""},
    {"guide", empty, 0, ""},
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.kind << " " << damage_names[c.damage];
}

const Kind& kind_of(const char* name) {
  for (const Kind& k : kinds)
    if (std::strcmp(k.name, name) == 0) return k;
  throw std::runtime_error(name);
}

class BadFiles : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "ks-bad-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    fs::create_directories(dir_ / "bin");
    fs::create_directories(dir_ / "share");
    fs::copy_file(KS_BIN_DIR "/keystrelle", dir_ / "bin/keystrelle");
    fs::copy(KS_SHARE_DIR, dir_ / "share/keystrelle", fs::copy_options::recursive);
    fs::create_directories(dir_ / "data");
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }

  // Spoils `file`, starting from `good`; the bytes left there.
  std::string damage(const fs::path& file, const std::string& good, Damage d) {
    fs::remove_all(file);
    std::string bytes;
    std::mt19937 random(7);
    switch (d) {
      case missing:
        return "";
      case directory:
        fs::create_directory(file);
        return "";
      case dangling_link:
        fs::create_symlink(dir_ / "nowhere/at/all", file);
        return "";
      case fifo:
        mkfifo(file.c_str(), 0600);
        return "";
      case device:
        fs::create_symlink("/dev/zero", file);
        return "";
      case no_read:
        write_text(file, good);
        fs::permissions(file, fs::perms::none);
        return good;
      case empty:
        break;
      case one_byte:
        bytes = "K";
        break;
      case truncated:
        bytes = good.substr(0, good.size() / 2);
        break;
      case oversized:
        bytes = good + std::string(20 << 20, '\0');
        break;
      case random_bytes:
        bytes.resize(good.size());
        for (char& c : bytes) c = char(random());
        break;
      case bad_signature:
        bytes = "XXXX" + good.substr(4);
        break;
      case bad_end:
        bytes = good.substr(0, good.size() - 2) + std::string(2, '\0');
        break;
    }
    write_text(file, bytes);
    return bytes;
  }

  // `prefix` goes before the command (the program run without root's right to read
  // everything).
  int run(const std::string& script, const std::string& prefix = "") {
    write_text(dir_ / "script", script);
    headless_options o;
    o.data = (dir_ / "data").string();
    o.program = "bin/keystrelle";
    std::string command = "cd '" + dir_.string() + "' && " + prefix + "timeout 60 " +
                          headless_command(o) + " </dev/null >stdout 2>stderr";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path dir_;
};

class BadFilesQuit : public BadFiles {};

TEST_P(BadFiles, ShowsItsBoxAndGoesOnOrStops) {
  const Case& c = GetParam();
  const Kind& k = kind_of(c.kind);
  fs::path file = dir_ / k.file;
  std::string good = k.good ? k.good() : read_text(file);
  // Root reads any file whatever its mode: the program then runs without that right.
  std::string prefix;
  if (c.damage == no_read && geteuid() == 0) {
    if (std::system("setpriv --help >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "running as root without setpriv: a file mode does not refuse root";
    prefix =
        "setpriv --inh-caps=-dac_override,-dac_read_search "
        "--bounding-set=-dac_override,-dac_read_search ";
  }
  std::string left = damage(file, good, c.damage);

  int status = run(std::string(k.script) + to_the_end, prefix);
  std::string screen = read_text(dir_ / "out/a.txt");
  EXPECT_EQ(status, c.status) << screen << read_text(dir_ / "stderr");
  if (*c.box) {
    EXPECT_NE(screen.find(c.box), std::string::npos) << screen;
  } else {
    EXPECT_EQ(screen.find("Error:"), std::string::npos) << screen;
  }
  if (c.damage == no_read) fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  if (k.users) {  // the damaged file is as it was
    switch (c.damage) {
      case missing:
        break;  // the normal end may make it
      case directory:
        EXPECT_TRUE(fs::is_directory(file));
        break;
      case dangling_link:
      case device:
        EXPECT_TRUE(fs::is_symlink(file));
        break;
      case fifo:
        EXPECT_TRUE(fs::is_fifo(file));
        break;
      default:
        if (c.status == 3 || *c.box) {
          EXPECT_EQ(read_text(file), left) << "the file was changed";
        }
    }
  }
}

// Closing the window (the end of the script) while a box that ends start-up is up ends the
// program as the key would have.
TEST_F(BadFilesQuit, AQuitDuringAFatalBoxEndsAsTheKeyWould) {
  struct {
    const char* kind;
    Damage damage;
    const char* box;
    const char* keys;  // to the box
  } fatal[] = {
      {"layout", missing, "Open for READ of KEYBOARD failed", ""},
      {"message", missing, "Path not found for READ,", ""},
      {"settings", bad_signature, "Settings File is corrupted", "key Space\nkey Space\n"},
  };
  for (auto c : fatal) {
    SCOPED_TRACE(c.kind);
    const Kind& k = kind_of(c.kind);
    fs::path file = dir_ / k.file;
    std::string good = k.good ? k.good() : read_text(file);
    damage(file, good, c.damage);
    EXPECT_EQ(run(std::string(c.keys) + "wait 500\nsnap a\n"), 3);
    EXPECT_NE(read_text(dir_ / "out/a.txt").find(c.box), std::string::npos)
        << read_text(dir_ / "out/a.txt");
    EXPECT_NE(read_text(dir_ / "stderr").find("abnormal program termination"), std::string::npos);
    write_text(file, good);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, BadFiles, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.kind) + "_" +
                                  damage_names[info.param.damage];
                         });

}  // namespace
