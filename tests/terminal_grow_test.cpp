// The terminal front end on a pseudo-terminal of 80x24, the size most terminal emulators
// open at, and of 80x23: one whose description speaks xterm's extensions is first asked to
// grow to 80x25, before anything asks the user; at 80x24 every one shows the title at once,
// at 80x23 one without them is asked in words only, and grown by hand shows the title.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr const char* grow_request = "\x1b[8;25;80t";
constexpr const char* asks_the_user = "Keystrelle needs a terminal";
constexpr const char* title_text = "K E Y S T R E L L E";

// Whether `bytes` hold a window-size request, CSI 8 ; rows ; columns t (a cursor position,
// CSI 8 ; column H, starts the same).
bool has_size_request(const std::string& bytes) {
  for (size_t at = bytes.find("\x1b[8;"); at != std::string::npos;
       at = bytes.find("\x1b[8;", at + 1)) {
    size_t end = bytes.find_first_not_of("0123456789;", at + 4);
    if (end != std::string::npos && bytes[end] == 't') return true;
  }
  return false;
}

class TerminalGrow : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "ks-grow-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // The program in the terminal front end on a new pseudo-terminal of 80 x `rows`.
  void start(const char* term, int rows) {
    winsize ws{};
    ws.ws_row = uint16_t(rows);
    ws.ws_col = 80;
    pid_ = forkpty(&master_, nullptr, nullptr, &ws);
    ASSERT_GE(pid_, 0);
    if (pid_ == 0) {
      unsetenv("DISPLAY");
      unsetenv("WAYLAND_DISPLAY");
      setenv("TERM", term, 1);
      setenv("LANG", "C.UTF-8", 1);
      setenv("KEYSTRELLE_DISPLAY", "terminal", 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      setenv("KSSPEC", (dir_ / "data").c_str(), 1);
      execl(KS_BIN_DIR "/keystrelle", "keystrelle", static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  // Reads what the program writes until `text` has come; false after a minute without it.
  bool read_until(const std::string& text) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (written_.find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() >= end) return false;
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      char buf[4096];
      ssize_t n = read(master_, buf, sizeof buf);
      if (n <= 0) return false;
      written_.append(buf, size_t(n));
    }
    return true;
  }
  void grow() {
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    ASSERT_EQ(ioctl(master_, TIOCSWINSZ, &ws), 0);  // the kernel sends SIGWINCH
  }

  fs::path dir_;
  pid_t pid_ = -1;
  int master_ = -1;
  std::string written_;
};

TEST_P(TerminalGrow, At80x24TheTitleShowsAndTheTerminalIsAskedToGrowWhereItCan) {
  bool xterm_like = std::string(GetParam()).rfind("xterm", 0) == 0;
  start(GetParam(), 24);
  if (xterm_like) {
    ASSERT_TRUE(read_until(grow_request)) << written_;
  }
  EXPECT_TRUE(read_until(title_text)) << written_.substr(written_.size() - 400);
  EXPECT_EQ(written_.find(asks_the_user), std::string::npos) << "asked the user";
  if (!xterm_like) {
    EXPECT_FALSE(has_size_request(written_)) << "asked a terminal that cannot";
  }
}

TEST_P(TerminalGrow, ATooSmallTerminalIsAskedToGrowWhereItsDescriptionAllows) {
  bool xterm_like = std::string(GetParam()).rfind("xterm", 0) == 0;
  start(GetParam(), 23);
  if (xterm_like) {
    ASSERT_TRUE(read_until(grow_request)) << written_;
    EXPECT_EQ(written_.find(asks_the_user), std::string::npos) << "asked the user first";
  } else {
    ASSERT_TRUE(read_until(asks_the_user)) << written_;
    EXPECT_FALSE(has_size_request(written_)) << "asked a terminal that cannot";
  }
  grow();
  EXPECT_TRUE(read_until(title_text)) << written_.substr(written_.size() - 400);
}

// A terminal whose description has no way to move the cursor cannot show the screen: the
// program says so and ends, rather than writing a screen that comes out as a jumble.
using TerminalRefused = TerminalGrow;
TEST_F(TerminalRefused, ATerminalThatCannotMoveItsCursorIsRefusedInWords) {
  bool described = false;
  for (const char* dir : {"/usr/share/terminfo/d/dumb", "/lib/terminfo/d/dumb"})
    described |= fs::exists(dir);
  if (!described) GTEST_SKIP() << "no description of the dumb terminal";
  start("dumb", 24);
  ASSERT_TRUE(read_until("this terminal cannot move its cursor")) << written_;
  int status = 0;
  ASSERT_EQ(waitpid(pid_, &status, 0), pid_);
  pid_ = -1;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << status;
  EXPECT_EQ(written_.find(asks_the_user), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Terms, TerminalGrow,
                         testing::Values("xterm-256color", "tmux-256color", "linux"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           return name.substr(0, name.find('-'));
                         });

}  // namespace
