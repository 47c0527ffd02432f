#include "shell/download_name.h"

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

// The name of a download that has none of its own.
constexpr std::string_view kUnnamed = "download";

}  // namespace

std::string safe_download_name(std::string_view suggested) {
  std::string name(suggested);
  for (char& c : name)
    if (c == '/') c = '_';
  if (name.empty() || name == "." || name == "..") return std::string(kUnnamed);
  return name;
}

namespace {

bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The longest prefix of text of at most max bytes that ends at a character
// boundary: a cut before a UTF-8 continuation byte would split a character,
// so a first character wider than max leaves nothing. A character has at
// most three continuation bytes; more in a row is no UTF-8, cut at max.
std::string_view utf8_prefix(std::string_view text, std::size_t max) {
  if (text.size() <= max) return text;
  std::size_t cut = max;
  while (cut > 0 && max - cut < 3 && is_continuation(text[cut])) --cut;
  return text.substr(0, is_continuation(text[cut]) ? max : cut);
}

// stem + suffix + extension in kMaxDownloadNameBytes; only the stem is cut.
// An extension too long to leave room for the stem is cut as part of it.
std::string fit(std::string_view name, std::string_view suffix) {
  std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) dot = name.size();
  std::string_view stem = name.substr(0, dot), ext = name.substr(dot);
  if (ext.size() + suffix.size() >= kMaxDownloadNameBytes) {
    stem = name;
    ext = {};
  }
  std::string out(utf8_prefix(stem, kMaxDownloadNameBytes - suffix.size() - ext.size()));
  if (out.empty() && !stem.empty()) {
    // The extension alone would be a hidden file the user cannot find: the
    // name part is the one an unnamed download gets, and the extension,
    // being long, gives up the room for it.
    out = kUnnamed;
    ext = utf8_prefix(ext, kMaxDownloadNameBytes - suffix.size() - out.size());
  }
  out += suffix;
  out += ext;
  return out;
}

}  // namespace

std::string fitted_name(std::string_view name) { return fit(name, ""); }

std::string numbered_name(std::string_view name, unsigned n) {
  return fit(name, " (" + std::to_string(n) + ")");
}

std::string free_download_path(std::string_view dir, std::string_view name,
                               const std::function<bool(const std::string&)>& taken) {
  std::string base(dir);
  if (base.empty() || base.back() != '/') base += '/';
  std::string path = base + fitted_name(name);
  for (unsigned n = 1; taken(path); ++n) path = base + numbered_name(name, n);
  return path;
}

std::string download_dir(const char* special_download_dir, std::string_view home) {
  if (special_download_dir && *special_download_dir) {
    std::string dir(special_download_dir);
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
  }
  std::string dir(home);
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir + "Downloads";
}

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
