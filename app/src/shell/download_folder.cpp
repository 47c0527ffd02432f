#include "shell/download_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace vorrel::shell {

namespace {

// The names in the directory open as dir_fd, but "." and "..", that keep(name,
// type) takes; the type is a dirent's d_type, DT_UNKNOWN where the file
// system gives none. Read through an open of its own: fdopendir takes its
// fd over.
template <typename Keep>
std::vector<std::string> entries(int dir_fd, Keep keep) {
  std::vector<std::string> names;
  int fd = openat(dir_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return names;
  DIR* dir = fdopendir(fd);
  if (!dir) {
    close(fd);
    return names;
  }
  while (const dirent* e = readdir(dir)) {
    std::string_view name = e->d_name;
    if (name != "." && name != ".." && keep(name, e->d_type)) names.emplace_back(name);
  }
  closedir(dir);
  return names;
}

// Whether the folder open as fd is still the one at path: a sweep in
// another instance may have removed it between its making and its lock.
bool still_at(int fd, const std::string& path) {
  struct stat held, at;
  return fstat(fd, &held) == 0 && held.st_nlink > 0 && lstat(path.c_str(), &at) == 0 &&
         held.st_dev == at.st_dev && held.st_ino == at.st_ino;
}

// What a sweep asks of a file: its type, owner and the mount it is on.
std::optional<struct statx> look(int dir_fd, const char* name) {
  struct statx st;
  int flags = (*name ? 0 : AT_EMPTY_PATH) | AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT;
  if (statx(dir_fd, name, flags, STATX_TYPE | STATX_UID | STATX_MNT_ID, &st) != 0) return std::nullopt;
  return st;
}

// Whether a is on the mount b is on. The device alone misses a bind mount
// of a folder of the same file system; a kernel that gives no mount id
// (before 5.8) is left with the device.
bool same_mount(const struct statx& a, const struct statx& b) {
  if (a.stx_dev_major != b.stx_dev_major || a.stx_dev_minor != b.stx_dev_minor) return false;
  if ((a.stx_mask & b.stx_mask & STATX_MNT_ID) && a.stx_mnt_id != b.stx_mnt_id) return false;
  return !(a.stx_attributes_mask & a.stx_attributes & STATX_ATTR_MOUNT_ROOT);
}

// The entries of the locked folder open as fd, if it may go whole: all of
// them files or links on home's mount. A download leaves nothing else; a
// folder or a mounted file in it could not be removed, and would leave the
// folder half emptied.
std::optional<std::vector<std::string>> removable_entries(int fd, const struct statx& home) {
  std::vector<std::string> names = entries(fd, [](std::string_view, unsigned char) { return true; });
  bool plain = std::all_of(names.begin(), names.end(), [&](const std::string& name) {
    std::optional<struct statx> st = look(fd, name.c_str());
    return st && (S_ISREG(st->stx_mode) || S_ISLNK(st->stx_mode)) && same_mount(*st, home);
  });
  if (!plain) return std::nullopt;
  return names;
}

std::atomic<bool> sweeping{false};

}  // namespace

int make_private_dir(const std::string& dir, PrivateDir& made) {
  int err = 0;
  // Only a sweep that comes between the making and the lock takes a new
  // folder, so a few tries are plenty.
  for (int attempt = 0; attempt < 8; ++attempt) {
    std::string path = dir + "/" + kPrivateDirPrefix + "XXXXXX";
    if (!mkdtemp(path.data())) return errno;
    int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
      err = errno;
      if (err == ENOENT) continue;
      rmdir(path.c_str());
      return err;
    }
    // A file system that refuses the lock (NFS may: it emulates flock with
    // locks that want a file open for writing) keeps its folders unlocked;
    // a sweep, refused as well, removes none there.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
      // A sweep has it, and removes it.
      err = errno;
    } else if (still_at(fd, path)) {
      made = {std::move(path), fd};
      return 0;
    } else {
      err = ENOENT;
    }
    close(fd);
  }
  return err;
}

void sweep_private_dirs(int dir_fd) {
  std::optional<struct statx> home = look(dir_fd, "");
  if (!home) return;
  // A folder or, where the file system does not say, anything of our name.
  std::vector<std::string> candidates = entries(dir_fd, [](std::string_view name, unsigned char type) {
    return (type == DT_DIR || type == DT_UNKNOWN) && name.starts_with(kPrivateDirPrefix);
  });
  for (const std::string& name : candidates) {
    // Not followed if a link, and refused if no folder.
    int fd = openat(dir_fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    // Opened through a mount point, fd is the mounted folder: another mount.
    std::optional<struct statx> st = look(fd, "");
    if (st && st->stx_uid == geteuid() && same_mount(*st, *home) && flock(fd, LOCK_EX | LOCK_NB) == 0) {
      // Checked whole before anything goes; unlinkat removes a link, never
      // what it names.
      if (std::optional<std::vector<std::string>> inside = removable_entries(fd, *home)) {
        for (const std::string& entry : *inside) unlinkat(fd, entry.c_str(), 0);
        unlinkat(dir_fd, name.c_str(), AT_REMOVEDIR);
      }
    }
    close(fd);
  }
}

bool start_sweep(std::string dir) {
  if (sweeping.exchange(true)) return false;
  try {
    std::thread([dir = std::move(dir)] {
      // Named, so that it can be told apart in a process list.
      pthread_setname_np(pthread_self(), kSweepThreadName);
      int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (fd >= 0) {
        sweep_private_dirs(fd);
        close(fd);
      }
      sweeping = false;
    }).detach();
  } catch (const std::system_error&) {
    // No thread to be had now: the next download tries again.
    sweeping = false;
    return false;
  }
  return true;
}

bool sweep_running() { return sweeping; }

}  // namespace vorrel::shell
