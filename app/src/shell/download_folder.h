#pragma once
// The private folders downloads are written in, without GTK, so that they
// can be checked on their own.
#include <string>

namespace vorrel::shell {

// The web view writes a download in a private folder of ours (0700) in the
// download directory. The download using one holds an exclusive flock on
// it, so that a folder left by one that was killed or could not remove it
// is told apart from one in use, in this or another running instance.
inline constexpr char kPrivateDirPrefix[] = ".vorrel-download-";

struct PrivateDir {
  std::string path;  // dir/kPrivateDirPrefix and six random characters
  int lock = -1;     // an fd of it holding the flock; closing it gives the folder up
};

// Makes a private folder in dir, locked; 0 or the errno. A sweep may run
// beside it, in this or another instance.
[[nodiscard]] int make_private_dir(const std::string& dir, PrivateDir& made);

// Removes, from the directory open as dir_fd, the private folders of ours
// that no download holds, each one whole or not at all: only a folder on
// the directory's own mount that holds nothing but files and links goes.
// Nothing else is touched: no link is followed, and a folder of another
// user, one in use, one with a folder, a device or a pipe in it and a mount
// point are left. Failures are silent: what is left now is tried again by
// the next download.
void sweep_private_dirs(int dir_fd);

// Sweeps dir on a thread of its own, so that neither the window nor the
// download waits for a folder full of leftovers. At most one sweep runs at
// a time: false, and nothing started, while one does.
bool start_sweep(std::string dir);

// The name of the sweep's thread, as the system lists it.
inline constexpr char kSweepThreadName[] = "vorrel-sweep";

// Whether a sweep started by start_sweep still runs.
bool sweep_running();

}  // namespace vorrel::shell
