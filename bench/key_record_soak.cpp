// keystrelle-report over a large key record: writes a KEYSTATS.CSV of COUNT keystrokes
// (default 1,000,000) into a fresh data folder — runs of 300 keys of ordinary text, with
// r typed for e and m for n now and then, and keys 100-400 ms apart — then runs
// `keystrelle-report --keys` and `keystrelle-report --practice` on it and prints each one's
// wall time and peak resident memory (the child's maximum RSS). Goal: under 1 s and 50 MB.
//   key_record_soak [COUNT]
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string key_text(char c) {
  return c == ' ' ? "Space" : std::string(1, c);
}

// Runs the report with `args`; its wall time in seconds and peak RSS in MiB.
bool measure(const fs::path& report, const fs::path& data, const char* arg, double& seconds,
             double& mib) {
  std::fflush(stdout);  // the child must not print it again
  auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    setenv("KSSPEC", data.c_str(), 1);
    std::freopen("/dev/null", "w", stdout);
    execl(report.c_str(), report.c_str(), arg, static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return false;
  seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  mib = double(usage.ru_maxrss) / 1024;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  long count = argc > 1 ? std::atol(argv[1]) : 1000000;
  fs::path report = fs::canonical("/proc/self/exe").parent_path() / "keystrelle-report";
  std::string tmpl = (fs::temp_directory_path() / "ks-keysoak-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) return 1;
  fs::path data = tmpl;

  const std::string text =
      "the quick brown fox jumps over the lazy dog while seven green men sent ten pens ";
  {
    std::ofstream out(data / "KEYSTATS.CSV", std::ios::binary);
    out << "date,time,selection,expected,typed,ms\n";
    unsigned seed = 12345;
    for (long i = 0; i < count; ++i) {
      seed = seed * 1103515245u + 12345u;
      long run = i / 300;
      char stamp[64];
      std::snprintf(stamp, sizeof stamp, "2026-%02ld-%02ld,%02ld:%02ld:00,%ld,", 1 + run / 28 % 12,
                    1 + run % 28, run / 60 % 24, run % 60, 10 + run % 6);
      char c = text[size_t(i) % text.size()];
      char typed = c;
      if ((seed >> 16) % 5 == 0 && (c == 'e' || c == 'n')) typed = c == 'e' ? 'r' : 'm';
      int ms = i % 300 == 0 ? 0 : 100 + int((seed >> 8) % 300);
      out << stamp << key_text(c) << ',' << key_text(typed) << ',' << ms << '\n';
    }
  }
  std::printf("key record: %ld keystrokes, %.1f MB\n", count,
              double(fs::file_size(data / "KEYSTATS.CSV")) / 1e6);
  int status = 0;
  for (const char* arg : {"--keys", "--practice"}) {
    double seconds = 0, mib = 0;
    if (!measure(report, data, arg, seconds, mib)) {
      std::printf("keystrelle-report %s failed\n", arg);
      status = 1;
      continue;
    }
    std::printf("keystrelle-report %-10s %6.3f s  peak %5.1f MiB\n", arg, seconds, mib);
  }
  std::error_code ec;
  fs::remove_all(data, ec);
  return status;
}
