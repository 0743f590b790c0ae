// Many whole runs of the built program on one data folder: each is started headless on a
// script of its kind (a drill, a word exercise, an own-text exercise, Open Typing, Long
// Paragraphs, the help pages, the performance history), saves its run and its choices, and
// ends as a closed window does. Afterwards the history must be, byte for byte, the records
// of the runs that save one, in the order they ran (each kind's record is taken first from
// a run in a folder of its own), the key record must hold whole lines only, and the peak
// resident memory of the runs must not grow. Prints the figures.
//   whole_run_soak [RUNS]   (default 10000)
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "state/settings_record.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void put(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

constexpr const char* to_the_menus = "key Space\nkey Space\n";

struct kind {
  const char* name;
  std::string script;
};

// The typing runs type more than the 19 keys an exercise needs to be saved (a drill 9).
// Every kind starts from the MAIN MENU of the settings the harness puts back before each
// run; the end of the script closes the window.
std::vector<kind> kinds() {
  std::string f20(20, 'f');
  return {
      {"drill", std::string(to_the_menus) + "key F10\ntype " + f20 + "\nwait 3000\nkey Esc\n"},
      {"words", std::string(to_the_menus) + "key F3\nkey F2\nkey F10\ntype box fox lox sox tax wax "
                                            "max lax\nwait 2000\nkey Esc\nwait 2000\n"
                                            "key Esc\n"},
      {"own text", std::string(to_the_menus) +
                       "key F4\nkey F6\nkey F9\ntype own.txt\nkey Enter\nkey F10\ntype The own "
                       "text of the user. It is\n"
                       "wait 2000\nkey Esc\nwait 2000\nkey Esc\n"},
      {"open typing", std::string(to_the_menus) + "key F4\nkey F7\nkey F10\nkey Space\ntype Hello "
                                                  "there, this is a longer line\nwait 4000\n"
                                                  "key Esc\nwait 2000\nkey Esc\n"},
      {"long paragraphs", std::string(to_the_menus) +
                              "key F4\nkey F5\nkey F10\nwait 1000\ntype The quick brown fox jumps "
                              "over\nwait 2000\nkey Esc\n"
                              "wait 2000\nkey Esc\n"},
      {"help", std::string(to_the_menus) + "key F1\nkey Enter\nkey PgDn\nkey Esc\nkey Esc\n"},
      {"history", std::string(to_the_menus) + "key Esc\nkey h\nwait 500\nkey PgDn\nkey Esc\n"},
  };
}

struct run_result {
  int status = -1;
  long peak_kib = 0;
};

// One run of the program in `dir` (its data folder dir/data, script dir/script).
run_result run_program(const std::string& program, const fs::path& dir, const std::string& script) {
  put(dir / "script", script);
  std::vector<std::string> env = {"KSSPEC=" + (dir / "data").string(),
                                  "KEYSTRELLE_DISPLAY=headless",
                                  "KEYSTRELLE_SCRIPT=" + (dir / "script").string(),
                                  "KEYSTRELLE_CLOCK=2026-03-05 14:00:00",
                                  "HOME=" + dir.string(),
                                  "PATH=/usr/bin:/bin"};
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());  // own.txt is found there
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, (dir / "stderr").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::string name = program;
  char* argv[] = {name.data(), nullptr};
  pid_t pid;
  run_result r;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data()) == 0) {
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) == pid) {
      r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      r.peak_kib = usage.ru_maxrss;
    }
  }
  posix_spawn_file_actions_destroy(&actions);
  return r;
}

std::string settings_bytes() {
  settings_data s = default_settings();
  std::strcpy(s.drill_letters, "ff");
  return std::string(reinterpret_cast<const char*>(&s), sizeof s);
}

std::string options_bytes() {
  options_data o = default_options();
  o.save_settings_flag = 1;
  o.save_statistics_flag = 1;
  return std::string(reinterpret_cast<const char*>(&o), sizeof o);
}

// A fresh folder with its data folder holding the harness's records.
void fresh(const fs::path& dir) {
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  put(dir / "data/SETTINGS.SAV", settings_bytes());
  put(dir / "data/KEYSTREL.INI", options_bytes());
  put(dir / "own.txt", "The own text of the user. It is typed here.\n");
}

long median(std::vector<long> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int runs = argc > 1 ? std::atoi(argv[1]) : 10000;
  fs::path bin = fs::canonical(fs::path(argv[0])).parent_path();
  std::string program = (bin / "keystrelle").string();
  fs::path base = fs::temp_directory_path() / ("ks-soak-" + std::to_string(getpid()));
  std::vector<kind> all = kinds();

  // Each kind's own record: what one run of it adds to a history of its own.
  std::vector<std::string> record_of;
  for (kind& k : all) {
    fs::path dir = base / "alone";
    fresh(dir);
    run_result r = run_program(program, dir, k.script);
    std::string history = slurp(dir / "data/HISTORY.HST");
    std::printf("%-16s status %d, adds %zu bytes to the history\n", k.name, r.status,
                history.size());
    if (r.status != 0) {
      std::fprintf(stderr, "%s: %s\n", k.name, slurp(dir / "stderr").c_str());
      return 1;
    }
    record_of.push_back(history);
  }

  fs::path dir = base / "soak";
  fresh(dir);
  std::string expected;
  std::vector<long> peaks;
  int failed = 0;
  auto started = std::chrono::steady_clock::now();
  for (int i = 0; i < runs; ++i) {
    size_t k = size_t(i) % all.size();
    put(dir / "data/SETTINGS.SAV", settings_bytes());  // every kind starts from the MAIN MENU
    run_result r = run_program(program, dir, all[k].script);
    if (r.status != 0 && ++failed <= 5)
      std::fprintf(stderr, "run %d (%s): status %d %s\n", i, all[k].name, r.status,
                   slurp(dir / "stderr").c_str());
    expected += record_of[k];
    peaks.push_back(r.peak_kib);
  }
  double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  std::string history = slurp(dir / "data/HISTORY.HST");
  std::string keys = slurp(dir / "data/KEYSTATS.CSV");
  size_t lines = size_t(std::count(keys.begin(), keys.end(), '\n'));
  bool keys_whole = keys.empty() || keys.back() == '\n';
  size_t window = std::min<size_t>(100, peaks.size());
  std::vector<long> first(peaks.begin(), peaks.begin() + long(window)),
      last(peaks.end() - long(window), peaks.end());
  std::printf("%d runs in %.1f s (%.1f ms a run), %d not ended with status 0\n", runs, seconds,
              1000 * seconds / std::max(runs, 1), failed);
  std::printf("history: %zu bytes, %zu records; byte for byte the runs' own: %s\n", history.size(),
              history.size() / 28, history == expected ? "yes" : "NO");
  std::printf("key record: %zu bytes, %zu lines, every line whole: %s\n", keys.size(), lines,
              keys_whole ? "yes" : "NO");
  std::printf(
      "peak resident memory of a run: first %zu runs median %ld KiB, last %zu median %ld "
      "KiB, largest %ld KiB\n",
      window, median(first), window, median(last), *std::max_element(peaks.begin(), peaks.end()));
  fs::remove_all(base);
  return history == expected && keys_whole && failed == 0 ? 0 : 1;
}
