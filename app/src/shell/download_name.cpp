#include "shell/download_name.h"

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

}  // namespace vorrel::shell
