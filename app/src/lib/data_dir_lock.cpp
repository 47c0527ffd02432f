#include "lib/data_dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace vorrel {

DataDirLock DataDirLock::take(const std::string& dir) {
  const std::string path = (std::filesystem::path(dir) / kDataDirLockFile).string();
  // Close-on-exec: the web view's helper processes must not inherit the
  // descriptor, or they would keep the lock after the application ends.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return DataDirLock(State::failed, -1, std::strerror(errno) + (" (" + path + ")"));
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc == 0) return DataDirLock(State::held, fd, {});
  const int err = errno;
  ::close(fd);
  if (err == EWOULDBLOCK) return DataDirLock(State::in_use, -1, {});
  return DataDirLock(State::failed, -1, std::strerror(err) + (" (" + path + ")"));
}

DataDirLock::DataDirLock(DataDirLock&& other) noexcept
    : state_(other.state_), fd_(other.fd_), error_(std::move(other.error_)) {
  other.fd_ = -1;
}

DataDirLock::~DataDirLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace vorrel
