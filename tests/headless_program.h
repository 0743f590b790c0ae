// The built program run headless on a script, in a fresh folder that holds its data folder
// (data/), the script and what it writes (out/, stdout, stderr); the clock starts on
// 2026-03-05 at 14:00.
#pragma once
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "read_text.h"
#include "state/settings_record.h"

// The command line of a headless run from the current folder: the script file "script",
// the fixed clock unless `clock` is empty (then the real one), and `env`, further
// NAME=value words that may override those.
struct headless_options {
  std::string data = "data";  // KSSPEC
  std::string out = "out";    // KEYSTRELLE_OUT
  std::string arguments;
  std::string env;
  std::string clock = "2026-03-05 14:00:00";
  std::string program = KS_BIN_DIR "/keystrelle";
};
inline std::string headless_command(const headless_options& o) {
  std::string clock =
      o.clock.empty() ? "-u KEYSTRELLE_CLOCK " : "KEYSTRELLE_CLOCK='" + o.clock + "' ";
  return "env " + clock + "KSSPEC='" + o.data +
         "' KEYSTRELLE_DISPLAY=headless KEYSTRELLE_SCRIPT=script KEYSTRELLE_OUT=" + o.out + " " +
         o.env + " '" + o.program + "' " + o.arguments;
}

class HeadlessProgram : public testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "ks-program-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    data_ = dir_ / "data";
    out_ = dir_ / "out";
    std::filesystem::create_directories(data_);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  void write_settings(const settings_data& s) {
    std::ofstream(data_ / "SETTINGS.SAV", std::ios::binary)
        .write(reinterpret_cast<const char*>(&s), sizeof s);
  }
  // Options that save the settings at the exit (and the statistics, when asked), and the
  // settings the run saved.
  void save_settings_at_exit(bool statistics = false) {
    options_data o = default_options();
    o.save_settings_flag = 1;
    if (statistics) o.save_statistics_flag = 1;
    std::ofstream(data_ / "KEYSTREL.INI", std::ios::binary)
        .write(reinterpret_cast<const char*>(&o), sizeof o);
  }
  settings_data saved_settings() const {
    settings_data s{};
    std::ifstream(data_ / "SETTINGS.SAV", std::ios::binary)
        .read(reinterpret_cast<char*>(&s), sizeof s);
    return s;
  }
  // A drill of `count` characters whose every target is an f.
  static settings_data f_drill(int count) {
    settings_data s = default_settings();
    std::strcpy(s.drill_letters, "ff");
    s.drill_count = int16_t(count);
    return s;
  }

  // The program's exit status (-1 when it did not exit). `env` adds variables (NAME=value).
  int run(const std::string& script, const std::string& env = "",
          const std::string& arguments = "") {
    std::ofstream(dir_ / "script") << script;
    headless_options o;
    o.data = data_.string();
    o.env = env;
    o.arguments = arguments;
    std::string command = "cd '" + dir_.string() + "' && timeout 120 " + headless_command(o) +
                          " </dev/null >stdout 2>stderr";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string snap(const std::string& name) const { return read_text(out_ / (name + ".txt")); }
  // What the program wrote on its standard output and error, for a failure's message.
  std::string output() const { return read_text(dir_ / "stdout") + read_text(dir_ / "stderr"); }

  std::filesystem::path dir_, data_, out_;
};
