#include "shell/access.h"

namespace vorrel::shell {
namespace {

using Names = std::vector<std::string>;

// A group's commands: those of its "default" set first, then the rest.
PermissionManifest group(const char* name, Names defaults, Names others) {
  Names commands = defaults;
  commands.insert(commands.end(), others.begin(), others.end());
  return PermissionManifest{name, std::move(commands), std::move(defaults), {}};
}

}  // namespace

// The built-in commands this shell answers (builtins.cpp), by group, and
// the core group whose default set gathers the groups' own. Reading about
// the application and its window is in the default sets, and so is
// toggling the maximized state, which the user may do anyway; changing the
// window from the page is not. The event, image, menu, path, resource,
// tray and view groups are empty: this shell has no commands of theirs.
std::vector<PermissionManifest> shell_manifests() {
  std::vector<PermissionManifest> m;
  m.push_back(group("application", {"name", "version", "identifier"}, {}));
  m.push_back(group("event", {}, {}));
  m.push_back(group("image", {}, {}));
  m.push_back(group("menu", {}, {}));
  m.push_back(group("path", {}, {}));
  m.push_back(group("resource", {}, {}));
  m.push_back(group("tray", {}, {}));
  m.push_back(group("view", {}, {}));
  m.push_back(group("window",
                    // Its labels and title, sizes and positions, state
                    // flags, monitors and colour scheme; toggling maximized.
                    {"labels", "title", "scale", "content_size", "frame_size", "content_origin", "frame_origin",
                     "pointer_position", "fullscreen", "minimized", "maximized", "focused", "decorated",
                     "resizable", "maximizable", "minimizable", "closable", "visible", "enabled", "above_others",
                     "below_others", "hidden_from_taskbar", "color_scheme", "monitor", "main_monitor", "monitors",
                     "monitor_at", "toggle_maximized"},
                    {"close", "move", "resize", "retitle", "maximize"}));

  PermissionManifest core{"core", {}, {}, {}};
  for (const PermissionManifest& g : m) core.default_includes.push_back(g.group);
  m.push_back(std::move(core));
  return m;
}

}  // namespace vorrel::shell
