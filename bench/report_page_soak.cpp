// keystrelle-report --html over a large data folder: writes a history of RUNS runs (default
// 10,000, a few a day over some years, of every kind) and a key record of COUNT keystrokes
// (default 1,000,000: runs of 300 keys of ordinary text with r typed for e and m for n now and
// then, keys 100-400 ms apart) into a fresh data folder, then makes the page and prints its
// size, the wall time and the peak resident memory. Goal: under 1 s and under 2 MB of page.
//   report_page_soak [RUNS [COUNT]]
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "state/history_record.h"

namespace fs = std::filesystem;

namespace {

std::string key_text(char c) {
  return c == ' ' ? "Space" : std::string(1, c);
}

// The date `day` days after 2020-01-01, as YYYYMMDD, by whole months of 28 days (enough for
// a long history of sound dates).
int32_t date_after(long day) {
  long month = day / 28;
  return int32_t((2020 + month / 12) * 10000 + (1 + month % 12) * 100 + 1 + day % 28);
}

}  // namespace

int main(int argc, char** argv) {
  long runs = argc > 1 ? std::atol(argv[1]) : 10000;
  long count = argc > 2 ? std::atol(argv[2]) : 1000000;
  fs::path report = fs::canonical("/proc/self/exe").parent_path() / "keystrelle-report";
  std::string tmpl = (fs::temp_directory_path() / "ks-pagesoak-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) return 1;
  fs::path data = tmpl;

  unsigned seed = 12345;
  auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  {
    std::ofstream out(data / "HISTORY.HST", std::ios::binary);
    for (long i = 0; i < runs; ++i) {
      history_data r{};
      r.record_tag = history_tag, r.end_marker = history_end;
      r.run_date = date_after(i / 4);
      r.time_of_day = int32_t(80000 + i % 4 * 30000 + next() % 5000);
      r.selection_code = uint8_t(1 + next() % 15);
      r.net_wpm = uint8_t(10 + i * 50 / runs + next() % 10);
      r.gross_wpm = uint8_t(r.net_wpm + 3);
      r.accuracy = uint8_t(85 + next() % 16);
      r.chars_done = r.target_chars = r.keystrokes = 300;
      r.run_time = int16_t(100 + next() % 400 % 60 + 100 * (next() % 5));
      out.write(reinterpret_cast<const char*>(&r), sizeof r);
    }
  }
  const std::string text =
      "the quick brown fox jumps over the lazy dog while seven green men sent ten pens ";
  {
    std::ofstream out(data / "KEYSTATS.CSV", std::ios::binary);
    out << "date,time,selection,expected,typed,ms\n";
    for (long i = 0; i < count; ++i) {
      unsigned r = next();
      long run = i / 300;
      char stamp[64];
      std::snprintf(stamp, sizeof stamp, "2026-%02ld-%02ld,%02ld:%02ld:00,%ld,", 1 + run / 28 % 12,
                    1 + run % 28, run / 60 % 24, run % 60, 10 + run % 6);
      char c = text[size_t(i) % text.size()];
      char typed = c;
      if (r % 5 == 0 && (c == 'e' || c == 'n')) typed = c == 'e' ? 'r' : 'm';
      int ms = i % 300 == 0 ? 0 : 100 + int(r % 300);
      out << stamp << key_text(c) << ',' << key_text(typed) << ',' << ms << '\n';
    }
  }
  std::printf("history: %ld runs; key record: %ld keystrokes, %.1f MB\n", runs, count,
              double(fs::file_size(data / "KEYSTATS.CSV")) / 1e6);

  std::fflush(stdout);  // the child must not print it again
  auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    setenv("KSSPEC", data.c_str(), 1);
    std::freopen("/dev/null", "w", stdout);
    execl(report.c_str(), report.c_str(), "--html", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  bool ok = pid > 0 && wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status) &&
            WEXITSTATUS(status) == 0;
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (ok)
    std::printf("keystrelle-report --html  %6.3f s  peak %5.1f MiB  page %.2f MB\n", seconds,
                double(usage.ru_maxrss) / 1024, double(fs::file_size(data / "REPORT.html")) / 1e6);
  else
    std::printf("keystrelle-report --html failed\n");
  std::error_code ec;
  fs::remove_all(data, ec);
  return ok ? 0 : 1;
}
