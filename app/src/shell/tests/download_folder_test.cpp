#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "shell/download_folder.h"
#include "shell/tests/scratch_dir.h"

// This test program is linked with --wrap=flock, so every flock of the code
// under test comes through here: while the gate below is closed, the
// sweep's thread waits at its first lock, a point of its own work, and the
// test looks at a sweep that is surely still running.
namespace {
struct SweepGate {
  std::mutex mutex;
  std::condition_variable changed;
  bool closed = false;
  bool reached = false;
} gate;
}  // namespace

extern "C" int __real_flock(int fd, int operation);
extern "C" int __wrap_flock(int fd, int operation) {
  char name[16] = {};
  if (pthread_getname_np(pthread_self(), name, sizeof name) == 0 &&
      std::string_view(name) == vorrel::shell::kSweepThreadName) {
    std::unique_lock lock(gate.mutex);
    gate.reached = true;
    gate.changed.notify_all();
    gate.changed.wait(lock, [] { return !gate.closed; });
  }
  return __real_flock(fd, operation);
}

namespace vorrel::shell {
namespace {

namespace fs = std::filesystem;

void write_file(const fs::path& p, const char* text) { std::ofstream(p) << text; }

bool there(const fs::path& p) { return fs::exists(fs::symlink_status(p)); }

// Holds the download folder open as an fd for a sweep.
struct DirFd {
  int fd;
  explicit DirFd(const fs::path& p) : fd(open(p.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
  ~DirFd() {
    if (fd >= 0) close(fd);
  }
};

TEST(DownloadFolder, SweepRemovesOnlyThePrivateFoldersNoDownloadHolds) {
  ScratchDir scratch;
  ASSERT_FALSE(scratch.path.empty());
  const fs::path downloads = scratch.path / "Downloads", elsewhere = scratch.path / "elsewhere";
  fs::create_directories(downloads);
  fs::create_directories(elsewhere);
  write_file(elsewhere / "linked.json", "a user's file");

  // Left by a download killed in flight, with a link put in it.
  const fs::path left = downloads / ".vorrel-download-Ab12Cd";
  fs::create_directory(left);
  write_file(left / "vorrel-calibration.json", "{\"complete\":true}");
  fs::create_symlink(elsewhere / "linked.json", left / "link.json");
  // In use: the lock held through an open file description of the test's own.
  const fs::path held = downloads / ".vorrel-download-Ef34Gh";
  fs::create_directory(held);
  write_file(held / "in-flight.json", "{");
  int held_fd = open(held.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_EQ(flock(held_fd, LOCK_EX | LOCK_NB), 0);
  // Named like ours, but no folder of ours.
  fs::create_directory(downloads / "vorrel-download-notes");
  write_file(downloads / "vorrel-download-notes" / "a.json", "{}");
  fs::create_directory_symlink(elsewhere, downloads / ".vorrel-download-link");
  write_file(downloads / ".vorrel-download-file", "a user's file");
  // Ours by name, but holding what no download leaves: all of it stays.
  const fs::path notes = downloads / ".vorrel-download-notes";
  fs::create_directories(notes / "sub");
  write_file(notes / "sub" / "inner.txt", "a user's note");
  write_file(notes / "top.txt", "a user's note");
  const fs::path piped = downloads / ".vorrel-download-fifo";
  fs::create_directory(piped);
  write_file(piped / "beside.json", "{}");
  ASSERT_EQ(mkfifo((piped / "pipe").c_str(), 0600), 0);

  struct Case {
    const char* label;
    fs::path path;
    bool kept;
  };
  std::vector<Case> cases = {
      {"a leftover folder is removed", left, false},
      {"the file its link named is not", elsewhere / "linked.json", true},
      {"a folder in use is kept", held / "in-flight.json", true},
      {"a folder of another name is kept", downloads / "vorrel-download-notes" / "a.json", true},
      {"a link to a folder is kept", downloads / ".vorrel-download-link", true},
      {"and so is the folder it names", elsewhere / "linked.json", true},
      {"a file of that name is kept", downloads / ".vorrel-download-file", true},
      {"a folder inside one is kept", notes / "sub" / "inner.txt", true},
      {"and so is the file beside it", notes / "top.txt", true},
      {"a pipe is kept", piped / "pipe", true},
      {"and so is the file beside it", piped / "beside.json", true},
  };
  // Root may give a folder away; anyone else may not.
  const fs::path foreign = downloads / ".vorrel-download-Ij56Kl";
  fs::create_directory(foreign);
  if (chown(foreign.c_str(), 65534, 65534) == 0) cases.push_back({"another user's folder is kept", foreign, true});

  sweep_private_dirs(DirFd(downloads).fd);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(there(c.path), c.kept);
  }
  close(held_fd);
  sweep_private_dirs(DirFd(downloads).fd);
  EXPECT_FALSE(there(held)) << "once given up";
}

TEST(DownloadFolder, AFolderMadeForADownloadIsPrivateAndKeptUntilGivenUp) {
  ScratchDir scratch;
  ASSERT_FALSE(scratch.path.empty());
  PrivateDir made;
  ASSERT_EQ(make_private_dir(scratch.path.string(), made), 0);
  EXPECT_EQ(fs::path(made.path).parent_path(), scratch.path);
  EXPECT_TRUE(fs::path(made.path).filename().string().starts_with(kPrivateDirPrefix));
  EXPECT_EQ(fs::status(made.path).permissions(), fs::perms::owner_all);
  write_file(fs::path(made.path) / "vorrel-calibration.json", "{");

  DirFd downloads(scratch.path);
  sweep_private_dirs(downloads.fd);
  EXPECT_TRUE(there(fs::path(made.path) / "vorrel-calibration.json"));
  close(made.lock);
  sweep_private_dirs(downloads.fd);
  EXPECT_FALSE(there(made.path));
}

// Waits, up to a minute, for the sweep start_sweep began to end.
bool sweep_ended() {
  for (int i = 0; i < 6000 && sweep_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return !sweep_running();
}

// Closes the gate for a scope; open again, it lets a waiting sweep go on.
struct GateClosed {
  GateClosed() {
    std::lock_guard lock(gate.mutex);
    gate.closed = true;
    gate.reached = false;
  }
  ~GateClosed() { open(); }
  // Whether the sweep's thread came to the gate, waiting up to a minute.
  bool reached() {
    std::unique_lock lock(gate.mutex);
    return gate.changed.wait_for(lock, std::chrono::minutes(1), [] { return gate.reached; });
  }
  void open() {
    std::lock_guard lock(gate.mutex);
    gate.closed = false;
    gate.changed.notify_all();
  }
};

TEST(DownloadFolder, ASweepRunsOnAThreadOfItsOwnAndOneAtATime) {
  ScratchDir scratch;
  ASSERT_FALSE(scratch.path.empty());
  // A folder full of leftovers, what the thread is for.
  constexpr int kLeftovers = 2000;
  for (int i = 0; i < kLeftovers; ++i) {
    const fs::path left = scratch.path / (kPrivateDirPrefix + std::to_string(i));
    fs::create_directory(left);
    write_file(left / "vorrel-calibration.json", "{");
  }
  GateClosed held;
  ASSERT_TRUE(start_sweep(scratch.path.string()));
  // Its caller did not wait for it: the sweep is at its first folder, with
  // none removed yet.
  ASSERT_TRUE(held.reached()) << "the sweep never came to its first lock";
  EXPECT_TRUE(sweep_running());
  EXPECT_EQ(std::distance(fs::directory_iterator(scratch.path), fs::directory_iterator()), kLeftovers);
  EXPECT_FALSE(start_sweep(scratch.path.string())) << "a second sweep while the first runs";
  held.open();
  ASSERT_TRUE(sweep_ended());
  EXPECT_TRUE(fs::is_empty(scratch.path));
  // Once it has ended, the next one may start.
  EXPECT_TRUE(start_sweep(scratch.path.string()));
  EXPECT_TRUE(sweep_ended());
}

}  // namespace
}  // namespace vorrel::shell
