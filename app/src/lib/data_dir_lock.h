#pragma once
// One running application per data directory: an exclusive advisory lock
// (flock) on a file in that directory, held until it is given up or the
// process ends. The kernel drops it however the process ends, so a crash
// never leaves a stale lock behind.
#include <string>

namespace vorrel {

// The lock file's name inside the data directory; it holds nothing.
inline constexpr const char* kDataDirLockFile = "vorrel.lock";

class DataDirLock {
 public:
  enum class State { held, in_use, failed };

  // Tries once, without waiting; the directory must exist.
  static DataDirLock take(const std::string& dir);

  DataDirLock(DataDirLock&& other) noexcept;
  DataDirLock& operator=(DataDirLock&&) = delete;
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;
  ~DataDirLock();  // gives the lock up

  State state() const { return state_; }
  // Why it failed (with the lock file's path), for State::failed.
  const std::string& error() const { return error_; }

 private:
  DataDirLock(State state, int fd, std::string error) : state_(state), fd_(fd), error_(std::move(error)) {}

  State state_;
  int fd_;  // open only while held
  std::string error_;
};

}  // namespace vorrel
