#include "shell/access.h"

#include <algorithm>

namespace vorrel::shell {

std::string builtin_name(std::string_view group, std::string_view command) {
  return "shell:" + std::string(group) + "|" + std::string(command);
}

AccessDecision AccessAuthority::check(std::string_view command, std::string_view window_label,
                                      ExecutionContext context) const {
  bool known = false;
  for (const PermissionManifest& m : manifests_)
    for (const std::string& c : m.commands) known = known || builtin_name(m.group, c) == command;
  if (!known) return AccessDecision::unknown;
  for (const Grant& g : grants_)
    if (g.command == command && g.context == context && g.window.matches(window_label))
      return AccessDecision::allowed;
  return AccessDecision::refused;
}

std::vector<PermissionManifest> shell_manifests() {
  // The window group: the state queries and the maximize toggle are in the
  // default set; everything that changes the window from the page is not.
  PermissionManifest window{
      "window",
      {"scale_factor", "inner_position", "outer_position", "inner_size", "outer_size", "is_fullscreen",
       "is_minimized", "is_maximized", "is_focused", "is_decorated", "is_resizable", "is_visible", "title",
       "theme", "current_monitor", "available_monitors", "toggle_maximize", "close", "destroy", "set_title",
       "set_size", "set_min_size", "set_position", "set_resizable", "set_fullscreen", "minimize", "maximize",
       "unmaximize", "show", "hide", "set_focus"},
      {"scale_factor", "inner_position", "outer_position", "inner_size", "outer_size", "is_fullscreen",
       "is_minimized", "is_maximized", "is_focused", "is_decorated", "is_resizable", "is_visible", "title",
       "theme", "current_monitor", "available_monitors", "toggle_maximize"},
  };
  return {window};
}

std::optional<std::vector<Grant>> grant_default_set(const std::vector<PermissionManifest>& manifests,
                                                    std::string_view window_pattern, std::string* error) {
  std::vector<Grant> grants;
  for (const PermissionManifest& m : manifests) {
    for (const std::string& c : m.default_set) {
      std::optional<Glob> glob = Glob::compile(window_pattern, error);
      if (!glob) return std::nullopt;
      grants.push_back(Grant{builtin_name(m.group, c), ExecutionContext::local, std::move(*glob)});
    }
  }
  return grants;
}

}  // namespace vorrel::shell
