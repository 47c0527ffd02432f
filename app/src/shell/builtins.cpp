#include "shell/runtime.h"

namespace vorrel::shell {
namespace {

std::string boolean(bool b) { return b ? "true" : "false"; }

std::string size_json(int w, int h) {
  return "{\"width\":" + std::to_string(w) + ",\"height\":" + std::to_string(h) + "}";
}

std::string position_json(int x, int y) { return "{\"x\":" + std::to_string(x) + ",\"y\":" + std::to_string(y) + "}"; }

std::string monitor_json(GdkMonitor* monitor) {
  if (!monitor) return "null";
  GdkRectangle geo;
  gdk_monitor_get_geometry(monitor, &geo);
  int scale = gdk_monitor_get_scale_factor(monitor);
  const char* model = gdk_monitor_get_model(monitor);
  return "{\"name\":" + (model ? json_quote(model) : std::string("null")) + ",\"size\":" +
         size_json(geo.width * scale, geo.height * scale) + ",\"position\":" + position_json(geo.x * scale, geo.y * scale) +
         ",\"scaleFactor\":" + std::to_string(scale) + "}";
}

bool has_state(GtkWindow* w, GdkWindowState flag) {
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(w));
  return gdk && (gdk_window_get_state(gdk) & flag);
}

}  // namespace

// Sizes and positions are in physical pixels, with the scale factor beside them.
InvokeReply run_builtin(Runtime& rt, std::string_view name, std::string_view) {
  GtkWindow* w = rt.window;
  if (!w) return InvokeReply{false, json_quote("window closed")};
  GtkWidget* widget = GTK_WIDGET(w);
  int scale = gtk_widget_get_scale_factor(widget);
  GdkDisplay* display = gtk_widget_get_display(widget);
  std::string_view cmd = name.substr(name.find('|') + 1);

  if (cmd == "scale_factor") return {true, std::to_string(scale)};
  if (cmd == "inner_size") {
    GtkAllocation a;
    gtk_widget_get_allocation(GTK_WIDGET(rt.view), &a);
    return {true, size_json(a.width * scale, a.height * scale)};
  }
  if (cmd == "outer_size") {
    int width = 0, height = 0;
    gtk_window_get_size(w, &width, &height);
    if (GdkWindow* gdk = gtk_widget_get_window(widget)) {
      GdkRectangle frame;
      gdk_window_get_frame_extents(gdk, &frame);
      width = frame.width;
      height = frame.height;
    }
    return {true, size_json(width * scale, height * scale)};
  }
  if (cmd == "inner_position" || cmd == "outer_position") {
    int x = 0, y = 0;
    if (GdkWindow* gdk = gtk_widget_get_window(widget)) {
      if (cmd == "inner_position") {
        gdk_window_get_origin(gdk, &x, &y);
      } else {
        GdkRectangle frame;
        gdk_window_get_frame_extents(gdk, &frame);
        x = frame.x;
        y = frame.y;
      }
    }
    return {true, position_json(x * scale, y * scale)};
  }
  if (cmd == "is_fullscreen") return {true, boolean(has_state(w, GDK_WINDOW_STATE_FULLSCREEN))};
  if (cmd == "is_minimized") return {true, boolean(has_state(w, GDK_WINDOW_STATE_ICONIFIED))};
  if (cmd == "is_maximized") return {true, boolean(gtk_window_is_maximized(w))};
  if (cmd == "is_focused") return {true, boolean(gtk_window_is_active(w))};
  if (cmd == "is_decorated") return {true, boolean(gtk_window_get_decorated(w))};
  if (cmd == "is_resizable") return {true, boolean(gtk_window_get_resizable(w))};
  if (cmd == "is_visible") return {true, boolean(gtk_widget_get_visible(widget))};
  if (cmd == "title") {
    const char* title = gtk_window_get_title(w);
    return {true, json_quote(title ? title : "")};
  }
  if (cmd == "theme") {
    gboolean dark = FALSE;
    g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &dark, nullptr);
    return {true, json_quote(dark ? "dark" : "light")};
  }
  if (cmd == "current_monitor") {
    GdkWindow* gdk = gtk_widget_get_window(widget);
    return {true, monitor_json(gdk ? gdk_display_get_monitor_at_window(display, gdk) : nullptr)};
  }
  if (cmd == "available_monitors") {
    std::string out = "[";
    for (int i = 0, n = gdk_display_get_n_monitors(display); i < n; ++i)
      out += (i ? "," : "") + monitor_json(gdk_display_get_monitor(display, i));
    return {true, out + "]"};
  }
  if (cmd == "toggle_maximize") {
    if (gtk_window_is_maximized(w))
      gtk_window_unmaximize(w);
    else
      gtk_window_maximize(w);
    return {true, "null"};
  }
  // Granted in the tables but with no implementation here.
  return {false, json_quote(not_found_message(name))};
}

}  // namespace vorrel::shell
