#include "shell/download_name.h"

namespace vorrel::shell {

std::string safe_download_name(std::string_view suggested) {
  std::string name(suggested);
  for (char& c : name)
    if (c == '/') c = '_';
  if (name.empty() || name == "." || name == "..") return "download";
  return name;
}

std::string numbered_name(std::string_view name, unsigned n) {
  std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) dot = name.size();
  std::string out(name.substr(0, dot));
  out += " (" + std::to_string(n) + ")";
  out += name.substr(dot);
  return out;
}

std::string free_download_path(std::string_view dir, std::string_view name,
                               const std::function<bool(const std::string&)>& taken) {
  std::string base(dir);
  if (base.empty() || base.back() != '/') base += '/';
  std::string path = base + std::string(name);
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
