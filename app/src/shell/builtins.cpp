#include <optional>

#include "json/codec.h"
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

// A number member of the argument object the page's bridge sends.
std::optional<double> number_member(std::string_view payload, std::string_view key) {
  auto args = valving::json::parse(payload);
  if (!args) return std::nullopt;
  const valving::json::Value* member = args.value().find(key);
  double v = 0.0;
  valving::json::Error ignored;
  if (member == nullptr || !valving::json::Codec<double>::read(*member, v, ignored)) return std::nullopt;
  return v;
}

std::optional<InvokeReply> app_query(const Runtime& rt, std::string_view cmd) {
  const Context& c = rt.app.context();
  if (cmd == "version") return InvokeReply{true, json_quote(c.config.version)};
  if (cmd == "name") return InvokeReply{true, json_quote(c.config.product_name)};
  if (cmd == "identifier") return InvokeReply{true, json_quote(c.config.identifier)};
  return std::nullopt;
}

std::optional<InvokeReply> window_query(Runtime& rt, std::string_view cmd, std::string_view payload);

}  // namespace

// Sizes and positions are in physical pixels, with the scale factor beside them.
InvokeReply run_builtin(Runtime& rt, std::string_view name, std::string_view payload) {
  std::string_view rest = name.substr(name.find(':') + 1);
  std::size_t bar = rest.find('|');
  std::string_view group = rest.substr(0, bar);
  std::string_view cmd = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
  std::optional<InvokeReply> reply;
  if (group == "app") reply = app_query(rt, cmd);
  if (group == "window") {
    if (!rt.window) return InvokeReply{false, json_quote("window closed")};
    reply = window_query(rt, cmd, payload);
  }
  // Granted in the tables but with no implementation here.
  return reply ? std::move(*reply) : InvokeReply{false, json_quote(not_found_message(name))};
}

namespace {

std::optional<InvokeReply> window_query(Runtime& rt, std::string_view cmd, std::string_view payload) {
  GtkWindow* w = rt.window;
  GtkWidget* widget = GTK_WIDGET(w);
  int scale = gtk_widget_get_scale_factor(widget);
  GdkDisplay* display = gtk_widget_get_display(widget);

  if (cmd == "get_all_windows") return InvokeReply{true, "[" + json_quote(rt.window_label) + "]"};

  if (cmd == "scale_factor") return InvokeReply{true, std::to_string(scale)};
  if (cmd == "inner_size") {
    GtkAllocation a;
    gtk_widget_get_allocation(GTK_WIDGET(rt.view), &a);
    return InvokeReply{true, size_json(a.width * scale, a.height * scale)};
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
    return InvokeReply{true, size_json(width * scale, height * scale)};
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
    return InvokeReply{true, position_json(x * scale, y * scale)};
  }
  if (cmd == "is_fullscreen") return InvokeReply{true, boolean(has_state(w, GDK_WINDOW_STATE_FULLSCREEN))};
  if (cmd == "is_minimized") return InvokeReply{true, boolean(has_state(w, GDK_WINDOW_STATE_ICONIFIED))};
  if (cmd == "is_maximized") return InvokeReply{true, boolean(gtk_window_is_maximized(w))};
  if (cmd == "is_focused") return InvokeReply{true, boolean(gtk_window_is_active(w))};
  if (cmd == "is_decorated") return InvokeReply{true, boolean(gtk_window_get_decorated(w))};
  if (cmd == "is_resizable") return InvokeReply{true, boolean(gtk_window_get_resizable(w))};
  if (cmd == "is_visible") return InvokeReply{true, boolean(gtk_widget_get_visible(widget))};
  // GTK maximizes only resizable windows and always lets the user minimize.
  if (cmd == "is_maximizable") return InvokeReply{true, boolean(gtk_window_get_resizable(w))};
  if (cmd == "is_minimizable") return InvokeReply{true, "true"};
  if (cmd == "is_closable") return InvokeReply{true, boolean(gtk_window_get_deletable(w))};
  if (cmd == "is_enabled") return InvokeReply{true, boolean(gtk_widget_is_sensitive(widget))};
  if (cmd == "is_always_on_top") return InvokeReply{true, boolean(has_state(w, GDK_WINDOW_STATE_ABOVE))};
  if (cmd == "is_always_on_bottom") return InvokeReply{true, boolean(has_state(w, GDK_WINDOW_STATE_BELOW))};
  if (cmd == "is_skip_taskbar") return InvokeReply{true, boolean(gtk_window_get_skip_taskbar_hint(w))};
  if (cmd == "title") {
    const char* title = gtk_window_get_title(w);
    return InvokeReply{true, json_quote(title ? title : "")};
  }
  if (cmd == "theme") {
    gboolean dark = FALSE;
    g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &dark, nullptr);
    return InvokeReply{true, json_quote(dark ? "dark" : "light")};
  }
  if (cmd == "current_monitor") {
    GdkWindow* gdk = gtk_widget_get_window(widget);
    return InvokeReply{true, monitor_json(gdk ? gdk_display_get_monitor_at_window(display, gdk) : nullptr)};
  }
  if (cmd == "primary_monitor") return InvokeReply{true, monitor_json(gdk_display_get_primary_monitor(display))};
  if (cmd == "monitor_from_point") {
    std::optional<double> x = number_member(payload, "x"), y = number_member(payload, "y");
    if (!x || !y) return InvokeReply{false, json_quote("monitor_from_point needs the numbers x and y")};
    GdkMonitor* found = nullptr;
    for (int i = 0, n = gdk_display_get_n_monitors(display); i < n && !found; ++i) {
      GdkMonitor* m = gdk_display_get_monitor(display, i);
      GdkRectangle geo;
      gdk_monitor_get_geometry(m, &geo);
      int s = gdk_monitor_get_scale_factor(m);
      // The point is in physical pixels, like the geometry this shell reports.
      if (*x >= geo.x * s && *x < (geo.x + geo.width) * s && *y >= geo.y * s && *y < (geo.y + geo.height) * s)
        found = m;
    }
    return InvokeReply{true, monitor_json(found)};
  }
  if (cmd == "cursor_position") {
    int x = 0, y = 0;
    if (GdkSeat* seat = gdk_display_get_default_seat(display))
      if (GdkDevice* pointer = gdk_seat_get_pointer(seat)) gdk_device_get_position(pointer, nullptr, &x, &y);
    return InvokeReply{true, position_json(x * scale, y * scale)};
  }
  if (cmd == "available_monitors") {
    std::string out = "[";
    for (int i = 0, n = gdk_display_get_n_monitors(display); i < n; ++i)
      out += (i ? "," : "") + monitor_json(gdk_display_get_monitor(display, i));
    return InvokeReply{true, out + "]"};
  }
  if (cmd == "toggle_maximize") {
    if (gtk_window_is_maximized(w))
      gtk_window_unmaximize(w);
    else
      gtk_window_maximize(w);
    return InvokeReply{true, "null"};
  }
  return std::nullopt;
}

}  // namespace

}  // namespace vorrel::shell
