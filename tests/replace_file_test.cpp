// Replacing a whole file through a temporary, renamed over the old one.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "datafiles/regular_file.h"
#include "read_text.h"

namespace fs = std::filesystem;

namespace {

class ReplaceFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "ks-replace-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { fs::remove_all(dir_); }
  void put(const fs::path& path, const std::string& bytes) { std::ofstream(path) << bytes; }
  int replace(const fs::path& path, const std::string& bytes) {
    return replace_file(path.string(), bytes.data(), long(bytes.size()));
  }
  // Only the named files are in the folder: no temporary is left behind.
  size_t entries() const { return size_t(std::distance(fs::directory_iterator(dir_), {})); }
  fs::path dir_;
};

TEST_F(ReplaceFile, WritesANewFileAndReplacesAnOldOneWhole) {
  fs::path file = dir_ / "SETTINGS.SAV";
  ASSERT_EQ(replace(file, "first"), 0);
  EXPECT_EQ(read_text(file), "first");
  ASSERT_EQ(replace(file, "2nd"), 0);
  EXPECT_EQ(read_text(file), "2nd");
  EXPECT_EQ(entries(), 1u);
}

TEST_F(ReplaceFile, KeepsTheOldFilesPermissionBits) {
  fs::path file = dir_ / "KEYSTREL.INI";
  put(file, "old");
  ASSERT_EQ(chmod(file.c_str(), 0640), 0);
  ASSERT_EQ(replace(file, "new"), 0);
  struct stat st;
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(ReplaceFile, ReplacesTheFileALinkNamesAndKeepsTheLink) {
  fs::path real = dir_ / "real.sav", link = dir_ / "SETTINGS.SAV";
  put(real, "old");
  fs::create_symlink("real.sav", link);
  ASSERT_EQ(replace(link, "new"), 0);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(read_text(real), "new");
  EXPECT_EQ(entries(), 2u);
}

TEST_F(ReplaceFile, RefusesWhatIsNotARegularFileAndLeavesIt) {
  fs::create_directory(dir_ / "folder");
  EXPECT_EQ(replace(dir_ / "folder", "x"), EISDIR);
  EXPECT_EQ(replace_file("/dev/null", "x", 1), not_a_regular_file);
  EXPECT_TRUE(fs::is_directory(dir_ / "folder"));
  EXPECT_EQ(entries(), 1u);
}

// A crash between making the temporary and renaming it leaves it behind: the next replace of
// that file removes it when the process that made it is gone, and leaves one that runs.
TEST_F(ReplaceFile, TemporariesOfProcessesGoneAreRemoved) {
  pid_t gone = fork();
  if (gone == 0) _exit(0);
  ASSERT_GT(gone, 0);
  waitpid(gone, nullptr, 0);
  fs::path file = dir_ / "SETTINGS.SAV";
  fs::path stale = dir_ / (".SETTINGS.SAV." + std::to_string(gone) + ".tmp");
  fs::path running = dir_ / (".SETTINGS.SAV." + std::to_string(getppid()) + ".tmp");
  fs::path other = dir_ / (".KEYSTREL.INI." + std::to_string(gone) + ".tmp");
  for (const fs::path& p : {stale, running, other}) put(p, "half");
  ASSERT_EQ(replace(file, "new"), 0);
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(running));
  EXPECT_TRUE(fs::exists(other));
  EXPECT_EQ(read_text(file), "new");
}

TEST_F(ReplaceFile, ReportsAFolderThatIsNotThere) {
  EXPECT_EQ(replace(dir_ / "missing" / "HISTORY.HST", "new"), ENOENT);
  EXPECT_EQ(entries(), 0u);
}

}  // namespace
