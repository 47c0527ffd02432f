// One running application per data directory: the lock a start takes
// before it opens the database.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "lib/data_dir_lock.h"
#include "test_support.h"

namespace vorrel::testing {
namespace {

using State = DataDirLock::State;

TEST(DataDirLock, OneHolderAtATime) {
  TempDir dir;
  const std::string path = dir.file("");
  {
    DataDirLock first = DataDirLock::take(path);
    ASSERT_EQ(first.state(), State::held) << first.error();
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.file("vorrel.lock")));
    EXPECT_EQ(DataDirLock::take(path).state(), State::in_use);
  }
  EXPECT_EQ(DataDirLock::take(path).state(), State::held);

  const DataDirLock missing = DataDirLock::take(dir.file("no/such/dir"));
  EXPECT_EQ(missing.state(), State::failed);
  EXPECT_NE(missing.error().find("No such file or directory"), std::string::npos) << missing.error();
  EXPECT_NE(missing.error().find(dir.file("no/such/dir/vorrel.lock")), std::string::npos) << missing.error();
}

// A process holding the lock, killed: the kernel gives the lock up.
TEST(DataDirLock, AKilledHolderLeavesNoStaleLock) {
  TempDir dir;
  const std::string path = dir.file("");
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t holder = fork();
  if (holder == 0) {
    DataDirLock lock = DataDirLock::take(path);
    const char state = lock.state() == State::held ? 'h' : 'x';
    if (write(ready[1], &state, 1) != 1) _exit(1);
    for (;;) pause();
  }
  close(ready[1]);
  char state = 0;
  ASSERT_EQ(read(ready[0], &state, 1), 1);
  close(ready[0]);
  EXPECT_EQ(state, 'h');
  EXPECT_EQ(DataDirLock::take(path).state(), State::in_use);
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  EXPECT_EQ(DataDirLock::take(path).state(), State::held);
}

// The application starts helper processes (the web view's); a helper that
// outlives it must not keep the lock.
TEST(DataDirLock, StartedProgramsDoNotInheritIt) {
  TempDir dir;
  const std::string path = dir.file("");
  pid_t helper = -1;
  {
    DataDirLock lock = DataDirLock::take(path);
    ASSERT_EQ(lock.state(), State::held);
    // The pipe's end closes on exec: its end of file says the helper runs.
    int execd[2];
    ASSERT_EQ(pipe2(execd, O_CLOEXEC), 0);
    helper = fork();
    if (helper == 0) {
      execl("/bin/sleep", "sleep", "30", static_cast<char*>(nullptr));
      _exit(127);
    }
    ASSERT_GT(helper, 0);
    close(execd[1]);
    char ignored;
    EXPECT_EQ(read(execd[0], &ignored, 1), 0);
    close(execd[0]);
  }
  EXPECT_EQ(DataDirLock::take(path).state(), State::held);
  kill(helper, SIGKILL);
  waitpid(helper, nullptr, 0);
}

}  // namespace
}  // namespace vorrel::testing
