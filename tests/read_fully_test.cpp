// Reading a whole block from a descriptor that hands it over in parts.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "datafiles/regular_file.h"

namespace {

TEST(ReadFully, GathersTheDataOfSeveralShortReadsUpToTheEnd) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // Three writes before the reader starts: a pipe hands each over as a read of its own.
  for (std::string part : {"first ", "second ", "third"})
    ASSERT_EQ(write(fds[1], part.data(), part.size()), ssize_t(part.size()));
  close(fds[1]);
  char buffer[64] = {};
  int err = -1;
  EXPECT_EQ(read_fully(fds[0], buffer, sizeof buffer, err), 18);
  EXPECT_EQ(err, 0);
  EXPECT_STREQ(buffer, "first second third");
  close(fds[0]);
}

TEST(ReadFully, StopsAtTheSizeAskedFor) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  ASSERT_EQ(write(fds[1], "abcdef", 6), 6);
  char buffer[8] = {};
  int err = -1;
  EXPECT_EQ(read_fully(fds[0], buffer, 4, err), 4);  // the writer is still open: no wait
  EXPECT_EQ(err, 0);
  EXPECT_STREQ(buffer, "abcd");
  close(fds[0]);
  close(fds[1]);
}

TEST(ReadFully, ReportsAFailedRead) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  close(fds[0]);
  char buffer[4];
  int err = 0;
  EXPECT_EQ(read_fully(fds[1], buffer, sizeof buffer, err), 0);  // the write end
  EXPECT_EQ(err, EBADF);
  close(fds[1]);
}

}  // namespace
