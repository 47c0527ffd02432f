#include "shell/download_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace vorrel::shell {

namespace {

// The names in the directory open as dir_fd, but "." and "..". Read
// through an open of its own: fdopendir takes its fd over.
std::vector<std::string> entries(int dir_fd) {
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
    if (name != "." && name != "..") names.emplace_back(name);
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
  for (const std::string& name : entries(dir_fd)) {
    if (!name.starts_with(kPrivateDirPrefix)) continue;
    // Not followed if a link, and refused if no folder.
    int fd = openat(dir_fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st;
    if (fstat(fd, &st) == 0 && st.st_uid == geteuid() && flock(fd, LOCK_EX | LOCK_NB) == 0) {
      // unlinkat removes a link, never what it names; a folder inside
      // (none of ours makes one) is refused, and so this one stays.
      for (const std::string& entry : entries(fd)) unlinkat(fd, entry.c_str(), 0);
      unlinkat(dir_fd, name.c_str(), AT_REMOVEDIR);
    }
    close(fd);
  }
}

}  // namespace vorrel::shell
