// A display that takes the connection and never answers: the window is given up within a
// few seconds, and a quit signal that comes meanwhile ends the program at once with status
// 128 + the signal's number. The display is a listening socket of the test on the port of
// an X display over TCP.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "read_text.h"

namespace {

namespace fs = std::filesystem;

class DisplayWait : public testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(KS_BIN_DIR "/../lib/keystrelle/keystrelle_sdl.so"))
      GTEST_SKIP() << "no window module in this build";
    std::string tmpl = (fs::temp_directory_path() / "ks-display-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    // The first free X display number over TCP (port 6000 + number).
    for (display_ = 90; display_ < 140; ++display_) {
      server_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_port = htons(uint16_t(6000 + display_));
      a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      if (bind(server_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && listen(server_, 4) == 0)
        return;
      close(server_);
      server_ = -1;
    }
    GTEST_SKIP() << "no free port for a display";
  }
  void TearDown() override {
    if (server_ >= 0) close(server_);
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  // The program started on the silent display, standard input and output no terminal.
  pid_t start(const char* display_choice) {
    pid_t pid = fork();
    if (pid == 0) {
      std::string out = (dir_ / "stderr").string();
      freopen("/dev/null", "r", stdin);
      freopen("/dev/null", "w", stdout);
      freopen(out.c_str(), "w", stderr);
      setenv("DISPLAY", ("127.0.0.1:" + std::to_string(display_)).c_str(), 1);
      unsetenv("WAYLAND_DISPLAY");
      setenv("KSSPEC", (dir_ / "data").c_str(), 1);
      if (*display_choice)
        setenv("KEYSTRELLE_DISPLAY", display_choice, 1);
      else
        unsetenv("KEYSTRELLE_DISPLAY");
      execl(KS_BIN_DIR "/keystrelle", "keystrelle", nullptr);
      _exit(127);
    }
    return pid;
  }
  // Waits until the program has connected to the display; the connection is kept open.
  bool connected() {
    pollfd p{server_, POLLIN, 0};
    if (poll(&p, 1, 60000) != 1) return false;
    client_ = accept(server_, nullptr, nullptr);
    return client_ >= 0;
  }
  // The exit status, as a shell gives it; -1 when the program has not ended within a minute
  // (it is killed then).
  static int status_of(pid_t pid) {
    int status = 0;
    for (int i = 0; i < 6000; ++i) {
      if (waitpid(pid, &status, WNOHANG) == pid)
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      poll(nullptr, 0, 10);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
  }
  fs::path dir_;
  int display_ = 0, server_ = -1, client_ = -1;
};

TEST_F(DisplayWait, ADisplayThatNeverAnswersIsGivenUp) {
  for (const char* choice : {"", "window"}) {
    SCOPED_TRACE(*choice ? choice : "by default");
    pid_t pid = start(choice);
    ASSERT_TRUE(connected());
    EXPECT_EQ(status_of(pid), 3);
    std::string said = read_text(dir_ / "stderr");
    EXPECT_NE(said.find("the display did not answer within 4 seconds"), std::string::npos) << said;
    close(client_);
  }
}

TEST_F(DisplayWait, AQuitSignalWhileWaitingEndsAtOnce) {
  for (int signal : {SIGTERM, SIGINT}) {
    pid_t pid = start("window");
    ASSERT_TRUE(connected());
    kill(pid, signal);
    EXPECT_EQ(status_of(pid), 128 + signal);
    close(client_);
  }
}

}  // namespace
