#pragma once
// Everything the shell is told about an application that is not code: its
// identity, windows, settings, access tables and embedded front-end.
#include <glib.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "shell/access.h"
#include "shell/assets.h"
#include "shell/semver.h"

namespace vorrel::shell {

struct WindowConfig {
  std::string label;
  std::string url;  // relative to the application's own scheme
  std::string title;
  int width = 800;  // inner size, logical pixels
  int height = 600;
  std::optional<int> min_width;
  std::optional<int> min_height;
  bool resizable = true;
};

struct Config {
  std::string product_name;
  std::string version;
  std::string identifier;  // reverse-DNS; names the per-user data directory
  std::vector<WindowConfig> windows;
  std::string frontend_dist;  // the build folder the assets come from
  // The development server's address, used only by development tooling;
  // GLib's URIs are immutable, so copies share one.
  std::shared_ptr<GUri> dev_url;
  std::vector<std::string> bundle_icons;
  std::string macos_minimum_system_version;
  std::optional<std::string> csp;  // none: no policy header is sent
};

struct PackageInfo {
  std::string name;
  SemVer version;
  std::string authors;
  std::string description;
  std::string package_name;
};

struct Icon {
  std::span<const std::uint8_t> rgba;
  int width = 0;
  int height = 0;
};

struct Context {
  Config config;
  PackageInfo package;
  Icon default_window_icon;
  std::optional<Icon> app_icon;
  AccessAuthority access;
  AssetTable assets;
};

}  // namespace vorrel::shell
