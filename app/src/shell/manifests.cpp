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

// The shell's nine groups of built-in commands and the core group whose
// default set gathers theirs. What a page may read about the application
// and its window is in the default sets; whatever changes the window, opens
// another one or touches the system (dock, data stores) is not.
std::vector<PermissionManifest> shell_manifests() {
  std::vector<PermissionManifest> m;
  m.push_back(group("app",
                    {"version", "name", "shell_version", "identifier", "bundle_type", "default_window_icon",
                     "register_listener", "remove_listener"},
                    {"app_show", "app_hide", "set_app_theme", "set_dock_visibility", "fetch_data_store_identifiers",
                     "remove_data_store"}));
  m.push_back(group("event", {"listen", "unlisten", "emit", "emit_to"}, {}));
  m.push_back(group("image", {"new", "from_bytes", "from_path", "rgba", "size"}, {}));
  m.push_back(group("menu",
                    {"new",
                     "append",
                     "prepend",
                     "insert",
                     "remove",
                     "remove_at",
                     "items",
                     "get",
                     "popup",
                     "create_default",
                     "set_as_app_menu",
                     "set_as_window_menu",
                     "text",
                     "set_text",
                     "is_enabled",
                     "set_enabled",
                     "set_accelerator",
                     "set_as_windows_menu_for_nsapp",
                     "set_as_help_menu_for_nsapp",
                     "is_checked",
                     "set_checked",
                     "set_icon"},
                    {}));
  m.push_back(group("path",
                    {"resolve_directory", "resolve", "normalize", "join", "dirname", "extname", "basename",
                     "is_absolute"},
                    {}));
  m.push_back(group("resources", {"close"}, {}));
  m.push_back(group("tray",
                    {"new", "get_by_id", "remove_by_id", "set_icon", "set_menu", "set_tooltip", "set_title",
                     "set_visible", "set_temp_dir_path", "set_icon_as_template", "set_icon_with_as_template",
                     "set_show_menu_on_left_click"},
                    {}));
  m.push_back(group("webview", {"get_all_webviews", "webview_position", "webview_size", "internal_toggle_devtools"},
                    {"create_webview", "create_webview_window", "webview_close", "set_webview_size",
                     "set_webview_position", "set_webview_focus", "set_webview_zoom", "webview_hide", "webview_show",
                     "print", "reparent", "clear_all_browsing_data", "set_webview_background_color"}));
  m.push_back(group(
      "window",
      // Queries of sizes, positions, the title, state flags, monitors, the
      // theme and the scale factor, and the toggling of the maximized state.
      {"get_all_windows", "scale_factor",   "inner_position",     "outer_position",     "inner_size",
       "outer_size",      "is_fullscreen",  "is_minimized",       "is_maximized",       "is_focused",
       "is_decorated",    "is_resizable",   "is_maximizable",     "is_minimizable",     "is_closable",
       "is_visible",      "is_enabled",     "is_always_on_top",   "is_always_on_bottom", "is_skip_taskbar",
       "title",           "current_monitor", "primary_monitor",   "monitor_from_point", "available_monitors",
       "cursor_position", "theme",          "toggle_maximize"},
      {"create",
       "center",
       "request_user_attention",
       "set_enabled",
       "set_resizable",
       "set_maximizable",
       "set_minimizable",
       "set_closable",
       "set_title",
       "maximize",
       "unmaximize",
       "minimize",
       "unminimize",
       "show",
       "hide",
       "close",
       "destroy",
       "set_decorations",
       "set_shadow",
       "set_effects",
       "set_always_on_top",
       "set_always_on_bottom",
       "set_visible_on_all_workspaces",
       "set_content_protected",
       "set_size",
       "set_min_size",
       "set_max_size",
       "set_size_constraints",
       "set_position",
       "set_fullscreen",
       "unfullscreen",
       "set_simple_fullscreen",
       "set_focus",
       "set_focusable",
       "set_skip_taskbar",
       "set_cursor_grab",
       "set_cursor_visible",
       "set_cursor_icon",
       "set_cursor_position",
       "set_ignore_cursor_events",
       "start_dragging",
       "start_resize_dragging",
       "set_progress_bar",
       "set_badge_count",
       "set_badge_label",
       "set_overlay_icon",
       "set_icon",
       "set_title_bar_style",
       "set_theme",
       "set_background_color",
       "set_opacity",
       "set_window_menu"}));

  PermissionManifest core{"core", {}, {}, {}};
  for (const PermissionManifest& g : m) core.default_includes.push_back(g.group);
  m.push_back(std::move(core));
  return m;
}

}  // namespace vorrel::shell
