// Whole-record file access: what is read and written, and the message the error box shows
// for each kind of failure.
#include "datafiles/record_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "file_modes.h"
#include "platform/dos.h"
#include "services/error_box.h"
#include "services/shown_path.h"
#include "state/program_paths.h"

namespace fs = std::filesystem;

namespace {

// Codes handed to the device error handler. The vector stands outside the fixture because the
// handler is a plain function without access to it; SetUp empties it before each test.
std::vector<int> device_errors;
void record_device_error(int code) {
  device_errors.push_back(code);
}

std::string message(const char* format, const std::string& path) {
  char buf[200];
  std::snprintf(buf, sizeof buf, format, shown_path(path).c_str());
  return buf;
}

class RecordIoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/ks_record_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    shown_error.last_error_message.clear();
    device_errors.clear();
    set_device_error_handler(record_device_error);
  }
  void TearDown() override {
    set_device_error_handler(nullptr);
    std::error_code ec;
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir, ec);
  }
  std::string file(const std::string& name) const { return dir + "/" + name; }
  void write_bytes(const std::string& path, const std::string& bytes) const {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  std::string read_bytes(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::string dir;
};

TEST_F(RecordIoTest, MissingSettingsAndOptionsFilesAreReadSilently) {
  char buf[562];
  EXPECT_EQ(record_io(record_settings, record_read, file("SETTINGS.SAV"), buf, 562), 99);
  EXPECT_EQ(record_io(record_options, record_read, file("KEYSTREL.INI"), buf, 44), 99);
  EXPECT_EQ(shown_error.last_error_message, "");
}

TEST_F(RecordIoTest, MissingTableOrHistoryIsReported) {
  char buf[28];
  for (int kind : {record_messages, record_history}) {
    shown_error.last_error_message.clear();
    EXPECT_EQ(record_io(kind, record_read, file("none"), buf, 28), 3);
    EXPECT_EQ(shown_error.last_error_message,
              message("Path not found for READ,\nUnable to open\n  %s", file("none")));
  }
}

// How much of a record must arrive: six bytes for the settings and options files, the whole
// record for every other kind.
TEST_F(RecordIoTest, ReadsAcceptOrRefuseByLength) {
  struct Case {
    int kind;
    int file_bytes;
    int record_bytes;
    int result;
    const char* message;  // null: none
  } cases[] = {
      {record_settings, 0, 562, 3, "File is empty! Please delete.\n %s"},
      {record_settings, 5, 562, 3, "File is empty! Please delete.\n %s"},
      {record_settings, 6, 562, 0, nullptr},
      {record_options, 44, 44, 0, nullptr},
      {record_options, 60, 44, 0, nullptr},
      {record_messages, 3, 12014, 3, "File is empty! Please delete.\n %s"},
      {record_messages, 12013, 12014, 3, "File is too short to use.\n %s"},
      {record_messages, 12014, 12014, 0, nullptr},
      {record_history, 27, 28, 3, "File is too short to use.\n %s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", " << c.file_bytes << " bytes");
    std::string path = file("record");
    std::string bytes(size_t(c.file_bytes), '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char('A' + i % 26);
    write_bytes(path, bytes);
    std::vector<char> buf(size_t(c.record_bytes), '#');
    shown_error.last_error_message.clear();
    EXPECT_EQ(record_io(c.kind, record_read, path, buf.data(), c.record_bytes), c.result);
    EXPECT_EQ(shown_error.last_error_message, c.message ? message(c.message, path) : "");
    if (c.result == 0) {
      size_t got = std::min(bytes.size(), buf.size());
      EXPECT_EQ(std::string(buf.data(), got), bytes.substr(0, got));
      EXPECT_EQ(std::string(buf.begin() + long(got), buf.end()),
                std::string(buf.size() - got, '#'));  // the rest keeps what it held
    }
  }
}

TEST_F(RecordIoTest, WriteCreatesAndNeverTruncates) {
  std::string path = file("SETTINGS.SAV");
  EXPECT_EQ(record_io(record_settings, record_write, path, (void*)"abcdef", 6), 0);
  EXPECT_EQ(read_bytes(path), "abcdef");
  write_bytes(path, "0123456789");
  EXPECT_EQ(record_io(record_settings, record_write, path, (void*)"abcdef", 6), 0);
  EXPECT_EQ(read_bytes(path), "abcdef6789");  // the old file's tail stays
  EXPECT_EQ(shown_error.last_error_message, "");
}

TEST_F(RecordIoTest, AppendCreatesThenAddsAtTheEnd) {
  std::string path = file("HISTORY.HST");
  // The first append finds no file and makes it; the second must land at offset 6.
  EXPECT_EQ(record_io(record_history, record_append, path, (void*)"first.", 6), 0);
  EXPECT_EQ(record_io(record_history, record_append, path, (void*)"second", 6), 0);
  EXPECT_EQ(read_bytes(path), "first.second");
}

// The data folder is made when it is missing, but never a folder above it: its base (here
// the folder above KSSPEC) must be there.
TEST_F(RecordIoTest, TheDataFolderIsMadeButNoFolderAboveIt) {
  const char* ksspec = std::getenv("KSSPEC");
  std::string saved_env = ksspec ? ksspec : "", saved_dir = paths.data_dir;
  struct Case {
    const char* folder;
    int result;
  } cases[] = {{"data", 0}, {"missing/data", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    paths.data_dir = file(c.folder);
    setenv("KSSPEC", paths.data_dir.c_str(), 1);
    std::string path = paths.data_dir + "/KEYSTREL.INI";
    EXPECT_EQ(record_io(record_options, record_write, path, (void*)"option", 6), c.result);
    EXPECT_EQ(read_bytes(path), c.result == 0 ? "option" : "");
    EXPECT_EQ(shown_error.last_error_message,
              c.result == 0 ? "" : message("Path not found,\nUnable to CREATE\n  %s", path));
  }
  EXPECT_FALSE(fs::exists(file("missing")));
  paths.data_dir = saved_dir;
  if (ksspec)
    setenv("KSSPEC", saved_env.c_str(), 1);
  else
    unsetenv("KSSPEC");
}

TEST_F(RecordIoTest, FailuresChooseTheirMessage) {
  fs::create_directory(file("folder"));
  write_bytes(file("plain"), "plain file");
  struct Case {
    int kind, operation;
    std::string path;
    int result;
    const char* message;
  } cases[] = {
      // A directory in place of the file: DOS refuses to open it.
      {record_messages, record_read, file("folder"), 3, "PATH/SHARE error during READ for\n %s"},
      {record_settings, record_read, file("folder"), 99, nullptr},
      {record_settings, record_write, file("folder"), 3, "PATH/SHARE error during CREATE for\n %s"},
      // A path through a plain file.
      {record_settings, record_write, file("plain/SETTINGS.SAV"), 3,
       "Path not found,\nUnable to CREATE\n  %s"},
      {record_messages, record_read, file("plain/ks.msg"), 3,
       "Path not found for READ,\nUnable to open\n  %s"},
      // Only a regular file holds a record: a pipe or a device is refused at once, as a file
      // that does not open (a pipe without a writer would otherwise wait for ever).
      {record_settings, record_read, file("pipe"), 99, nullptr},
      {record_options, record_read, file("pipe"), 99, nullptr},
      {record_history, record_read, file("pipe"), 3,
       "Path not found for READ,\nUnable to open\n  %s"},
      {record_settings, record_write, file("pipe"), 3, "Path not found,\nUnable to CREATE\n  %s"},
      {record_history, record_append, file("pipe"), 3, "Path not found,\nUnable to CREATE\n  %s"},
      {record_settings, record_read, "/dev/zero", 99, nullptr},
      {record_options, record_write, "/dev/null", 3, "Path not found,\nUnable to CREATE\n  %s"},
  };
  ASSERT_EQ(mkfifo(file("pipe").c_str(), 0600), 0);
  char buf[562] = "record";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    shown_error.last_error_message.clear();
    EXPECT_EQ(record_io(c.kind, c.operation, c.path, buf, 562), c.result);
    EXPECT_EQ(shown_error.last_error_message, c.message ? message(c.message, c.path) : "");
  }
  EXPECT_TRUE(device_errors.empty());  // none of these is a device error
}

// A disk that fills during the write: the file size limit stands in for it.
TEST_F(RecordIoTest, AFullDiskFailsTheWrite) {
  struct sigaction ignore {
  }, before{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &before);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  small.rlim_cur = 100;
  setrlimit(RLIMIT_FSIZE, &small);
  char buf[562] = "record";
  int write_result = record_io(record_settings, record_write, file("SETTINGS.SAV"), buf, 562);
  std::string write_message = shown_error.last_error_message;
  int append_result = record_io(record_history, record_append, file("HISTORY.HST"), buf, 562);
  setrlimit(RLIMIT_FSIZE, &saved);
  sigaction(SIGXFSZ, &before, nullptr);
  EXPECT_EQ(write_result, 3);
  EXPECT_EQ(write_message,
            message("No SPACE left on disk,\nUnable to open\n  %s", file("SETTINGS.SAV")));
  EXPECT_EQ(append_result, 3);
  EXPECT_EQ(shown_error.last_error_message,
            message("No SPACE left on disk,\nUnable to open\n  %s", file("HISTORY.HST")));
  EXPECT_FALSE(fs::exists(file("SETTINGS.SAV")));  // made by the failed write: gone again
}

TEST_F(RecordIoTest, AccessDeniedIsAPathOrShareError) {
  FileModesApply modes;
  if (!modes.apply()) GTEST_SKIP() << "permission bits do not stop root, who cannot lose that here";
  std::string locked = file("locked");
  fs::create_directory(locked);
  write_bytes(locked + "/ks.msg", std::string(12014, 'x'));
  fs::permissions(locked + "/ks.msg", fs::perms::none);
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  char buf[12014];
  EXPECT_EQ(record_io(record_messages, record_read, locked + "/ks.msg", buf, 12014), 3);
  EXPECT_EQ(shown_error.last_error_message,
            message("PATH/SHARE error during READ for\n %s", locked + "/ks.msg"));
  EXPECT_EQ(record_io(record_settings, record_write, locked + "/SETTINGS.SAV", buf, 562), 3);
  EXPECT_EQ(shown_error.last_error_message,
            message("PATH/SHARE error during CREATE for\n %s", locked + "/SETTINGS.SAV"));
}

TEST_F(RecordIoTest, NoFileHandlesLeft) {
  std::string path = file("ks.msg");
  write_bytes(path, std::string(12014, 'x'));
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &old), 0);
  rlimit low = old;
  low.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
  int base = open("/dev/null", O_RDONLY);
  ASSERT_GE(base, 0);
  std::vector<int> held{base};
  for (int fd; (fd = dup(base)) >= 0;) held.push_back(fd);

  char buf[12014];
  int read_result = record_io(record_messages, record_read, path, buf, 12014);
  std::string read_message = shown_error.last_error_message;
  int write_result = record_io(record_history, record_append, file("HISTORY.HST"), buf, 28);
  std::string write_message = shown_error.last_error_message;

  for (int fd : held) close(fd);
  setrlimit(RLIMIT_NOFILE, &old);
  EXPECT_EQ(read_result, 3);
  EXPECT_EQ(read_message, message("No FILE handles for READ,\nUnable to open\n  %s", path));
  EXPECT_EQ(write_result, 3);
  EXPECT_EQ(write_message,
            message("No FILE handles,\nUnable to CREATE\n  %s", file("HISTORY.HST")));
}

}  // namespace
