/*
 * Built-in commands the page can call: a static table pairs each group and command with a function
 * that answers in JSON text, either by reading the GTK window, its display or the application's
 * config, or by changing the window and answering null. run_builtin finds an entry by its built-in
 * name, refuses window commands once the window is gone, and passes the payload on.
 * implemented_builtins lists the names from the same table. Arguments arrive as one JSON object;
 * geometry read from GTK is multiplied by a scale factor on the way out, and arguments are divided
 * by the window's scale on the way in.
 */
#include "shell/builtins.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "json/codec.h"
#include "shell/access.h"
#include "shell/runtime.h"

namespace vorrel::shell {
namespace {

// Sizes and positions are in physical pixels, with the scale factor beside
// them; the page's arguments are read in the same pixels.

InvokeReply ok(std::string json) { return InvokeReply{true, std::move(json)}; }
// A refusal carries its message as a quoted JSON string, with the flag set to false.
InvokeReply rejected(std::string_view message) { return InvokeReply{false, json_quote(message)}; }
InvokeReply flag(bool b) { return ok(b ? "true" : "false"); }

std::string size_json(int w, int h) {
  return "{\"width\":" + std::to_string(w) + ",\"height\":" + std::to_string(h) + "}";
}

std::string position_json(int x, int y) { return "{\"x\":" + std::to_string(x) + ",\"y\":" + std::to_string(y) + "}"; }

// A null monitor answers JSON null, and so does a null model for the name. GDK gives geometry in
// logical pixels, which are multiplied by that monitor's own scale: 1920x1080 at (1920,0) on a
// scale-2 monitor answers 3840x2160 at (3840,0).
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

// A member of the argument object the page's bridge sends.
template <class T>
std::optional<T> member(std::string_view payload, std::string_view key) {
  // The whole payload is parsed on every call, so a command that reads two members parses it
  // twice. A payload that does not parse, a missing key and a value of the wrong type all give
  // nullopt alike, and the codec's error is dropped.
  auto args = valving::json::parse(payload);
  if (!args) return std::nullopt;
  const valving::json::Value* found = args.value().find(key);
  T v{};
  valving::json::Error ignored;
  if (found == nullptr || !valving::json::Codec<T>::read(*found, v, ignored)) return std::nullopt;
  return v;
}

// A pixel count or coordinate the page gives: a finite number within int.
std::optional<int> pixels(std::string_view payload, std::string_view key) {
  std::optional<double> v = member<double>(payload, key);
  // The bound of a million keeps the rounded value well inside int. lround rounds halves away from
  // zero, so 12.5 gives 13 and -2.5 gives -3, and NaN or infinity is refused before it is rounded.
  if (!v || !std::isfinite(*v) || std::fabs(*v) > 1e6) return std::nullopt;
  return static_cast<int>(std::lround(*v));
}

// These helpers assume rt.window is set; run_builtin checks this only for the "window" group.
GtkWidget* widget(Runtime& rt) { return GTK_WIDGET(rt.window); }
int scale(Runtime& rt) { return gtk_widget_get_scale_factor(widget(rt)); }
GdkDisplay* display(Runtime& rt) { return gtk_widget_get_display(widget(rt)); }

// This is false while the widget has no GdkWindow, before it is realized.
bool has_state(Runtime& rt, GdkWindowState state) {
  GdkWindow* gdk = gtk_widget_get_window(widget(rt));
  return gdk && (gdk_window_get_state(gdk) & state);
}

// Once realized, the window answers its frame extents, position included. Before that, only the
// inner size is known, so x and y stay 0 and no decorations are counted.
GdkRectangle frame(Runtime& rt) {
  GdkRectangle r{};
  if (GdkWindow* gdk = gtk_widget_get_window(widget(rt))) {
    gdk_window_get_frame_extents(gdk, &r);
  } else {
    gtk_window_get_size(rt.window, &r.width, &r.height);
  }
  return r;
}

// The application's identity.

InvokeReply app_name(Runtime& rt, std::string_view) { return ok(json_quote(rt.app.context().config.product_name)); }
InvokeReply app_version(Runtime& rt, std::string_view) { return ok(json_quote(rt.app.context().config.version)); }
InvokeReply app_identifier(Runtime& rt, std::string_view) {
  return ok(json_quote(rt.app.context().config.identifier));
}

// Queries of the window.

InvokeReply labels(Runtime& rt, std::string_view) { return ok("[" + json_quote(rt.window_label) + "]"); }

InvokeReply title(Runtime& rt, std::string_view) {
  const char* t = gtk_window_get_title(rt.window);
  // A window without a title answers the empty string rather than null.
  return ok(json_quote(t ? t : ""));
}

InvokeReply scale_factor(Runtime& rt, std::string_view) { return ok(std::to_string(scale(rt))); }

InvokeReply content_size(Runtime& rt, std::string_view) {
  GtkAllocation a;
  // The size is the web view's allocation, the area the page draws in, not the whole window.
  gtk_widget_get_allocation(GTK_WIDGET(rt.view), &a);
  return ok(size_json(a.width * scale(rt), a.height * scale(rt)));
}

InvokeReply frame_size(Runtime& rt, std::string_view) {
  GdkRectangle f = frame(rt);
  return ok(size_json(f.width * scale(rt), f.height * scale(rt)));
}

InvokeReply content_origin(Runtime& rt, std::string_view) {
  int x = 0, y = 0;
  // Before the window is realized, the origin stays (0,0).
  if (GdkWindow* gdk = gtk_widget_get_window(widget(rt))) gdk_window_get_origin(gdk, &x, &y);
  return ok(position_json(x * scale(rt), y * scale(rt)));
}

InvokeReply frame_origin(Runtime& rt, std::string_view) {
  GdkRectangle f = frame(rt);
  return ok(position_json(f.x * scale(rt), f.y * scale(rt)));
}

InvokeReply pointer_position(Runtime& rt, std::string_view) {
  int x = 0, y = 0;
  // With no seat or pointer the position stays (0,0). The coordinates are scaled by the window's
  // factor, not by the factor of the monitor under the pointer.
  if (GdkSeat* seat = gdk_display_get_default_seat(display(rt)))
    if (GdkDevice* pointer = gdk_seat_get_pointer(seat)) gdk_device_get_position(pointer, nullptr, &x, &y);
  return ok(position_json(x * scale(rt), y * scale(rt)));
}

InvokeReply fullscreen(Runtime& rt, std::string_view) { return flag(has_state(rt, GDK_WINDOW_STATE_FULLSCREEN)); }
InvokeReply minimized(Runtime& rt, std::string_view) { return flag(has_state(rt, GDK_WINDOW_STATE_ICONIFIED)); }
InvokeReply maximized(Runtime& rt, std::string_view) { return flag(gtk_window_is_maximized(rt.window)); }
InvokeReply focused(Runtime& rt, std::string_view) { return flag(gtk_window_is_active(rt.window)); }
InvokeReply decorated(Runtime& rt, std::string_view) { return flag(gtk_window_get_decorated(rt.window)); }
InvokeReply resizable(Runtime& rt, std::string_view) { return flag(gtk_window_get_resizable(rt.window)); }
// GTK maximizes only resizable windows and always lets the user minimize.
InvokeReply maximizable(Runtime& rt, std::string_view) { return flag(gtk_window_get_resizable(rt.window)); }
// This always answers true, without looking at the window.
InvokeReply minimizable(Runtime&, std::string_view) { return flag(true); }
InvokeReply closable(Runtime& rt, std::string_view) { return flag(gtk_window_get_deletable(rt.window)); }
InvokeReply visible(Runtime& rt, std::string_view) { return flag(gtk_widget_get_visible(widget(rt))); }
InvokeReply enabled(Runtime& rt, std::string_view) { return flag(gtk_widget_is_sensitive(widget(rt))); }
InvokeReply above_others(Runtime& rt, std::string_view) { return flag(has_state(rt, GDK_WINDOW_STATE_ABOVE)); }
InvokeReply below_others(Runtime& rt, std::string_view) { return flag(has_state(rt, GDK_WINDOW_STATE_BELOW)); }
InvokeReply hidden_from_taskbar(Runtime& rt, std::string_view) {
  return flag(gtk_window_get_skip_taskbar_hint(rt.window));
}

InvokeReply color_scheme(Runtime&, std::string_view) {
  gboolean dark = FALSE;
  // Only the GTK setting that prefers a dark theme is read, so the answer is the same for every
  // window.
  g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &dark, nullptr);
  return ok(json_quote(dark ? "dark" : "light"));
}

InvokeReply monitor(Runtime& rt, std::string_view) {
  GdkWindow* gdk = gtk_widget_get_window(widget(rt));
  // An unrealized window has no monitor and answers null.
  return ok(monitor_json(gdk ? gdk_display_get_monitor_at_window(display(rt), gdk) : nullptr));
}

// A display that names no primary monitor answers null.
InvokeReply main_monitor(Runtime& rt, std::string_view) {
  return ok(monitor_json(gdk_display_get_primary_monitor(display(rt))));
}

InvokeReply monitors(Runtime& rt, std::string_view) {
  std::string out = "[";
  for (int i = 0, n = gdk_display_get_n_monitors(display(rt)); i < n; ++i)
    out += (i ? "," : "") + monitor_json(gdk_display_get_monitor(display(rt), i));
  return ok(out + "]");
}

InvokeReply monitor_at(Runtime& rt, std::string_view payload) {
  // Unlike move and resize, the point is not rounded or bounded; a non-finite value matches no
  // monitor.
  std::optional<double> x = member<double>(payload, "x"), y = member<double>(payload, "y");
  if (!x || !y) return rejected("monitor_at needs the numbers x and y");
  GdkMonitor* found = nullptr;
  for (int i = 0, n = gdk_display_get_n_monitors(display(rt)); i < n && !found; ++i) {
    GdkMonitor* m = gdk_display_get_monitor(display(rt), i);
    GdkRectangle geo;
    gdk_monitor_get_geometry(m, &geo);
    int s = gdk_monitor_get_scale_factor(m);
    // Each rectangle is scaled by that monitor's own factor and is half-open, and the first match
    // wins. With a scale-1 monitor of width 1920 at x=0 and another at x=1920, x=1920 falls on the
    // second. A point on no monitor answers null.
    if (*x >= geo.x * s && *x < (geo.x + geo.width) * s && *y >= geo.y * s && *y < (geo.y + geo.height) * s)
      found = m;
  }
  return ok(monitor_json(found));
}

InvokeReply toggle_maximized(Runtime& rt, std::string_view) {
  // This asks GTK to change the state and answers at once; the state may change later, so
  // maximized can still report the old value right after.
  if (gtk_window_is_maximized(rt.window))
    gtk_window_unmaximize(rt.window);
  else
    gtk_window_maximize(rt.window);
  return ok("null");
}

// Changes of the window, outside the default sets.

InvokeReply close_window(Runtime& rt, std::string_view) {
  // This asks the window to close as its close button would; the answer does not wait for the
  // close.
  gtk_window_close(rt.window);
  return ok("null");
}

InvokeReply move_window(Runtime& rt, std::string_view payload) {
  std::optional<int> x = pixels(payload, "x"), y = pixels(payload, "y");
  if (!x || !y) return rejected("move needs the numbers x and y");
  // Integer division truncates toward zero: x=301 at scale 2 moves the window to logical 150.
  gtk_window_move(rt.window, *x / scale(rt), *y / scale(rt));
  return ok("null");
}

InvokeReply resize_window(Runtime& rt, std::string_view payload) {
  std::optional<int> w = pixels(payload, "width"), h = pixels(payload, "height");
  // Both sizes must be at least 1. After division, width 1 at scale 2 becomes 0, which std::max
  // raises back to 1.
  if (!w || !h || *w < 1 || *h < 1) return rejected("resize needs the positive numbers width and height");
  gtk_window_resize(rt.window, std::max(1, *w / scale(rt)), std::max(1, *h / scale(rt)));
  return ok("null");
}

InvokeReply retitle_window(Runtime& rt, std::string_view payload) {
  std::optional<std::string> t = member<std::string>(payload, "title");
  if (!t) return rejected("retitle needs the string title");
  // An empty string is accepted and clears the visible title.
  gtk_window_set_title(rt.window, t->c_str());
  return ok("null");
}

InvokeReply maximize_window(Runtime& rt, std::string_view) {
  gtk_window_maximize(rt.window);
  return ok("null");
}

// group and command are joined by builtin_name into the name that run_builtin matches against.
struct Builtin {
  std::string_view group;
  std::string_view command;
  InvokeReply (*run)(Runtime& rt, std::string_view payload);
};

// Every command here is in the access tables (manifests.cpp), and only these.
constexpr Builtin kBuiltins[] = {
    {"application", "name", app_name},
    {"application", "version", app_version},
    {"application", "identifier", app_identifier},
    {"window", "labels", labels},
    {"window", "title", title},
    {"window", "scale", scale_factor},
    {"window", "content_size", content_size},
    {"window", "frame_size", frame_size},
    {"window", "content_origin", content_origin},
    {"window", "frame_origin", frame_origin},
    {"window", "pointer_position", pointer_position},
    {"window", "fullscreen", fullscreen},
    {"window", "minimized", minimized},
    {"window", "maximized", maximized},
    {"window", "focused", focused},
    {"window", "decorated", decorated},
    {"window", "resizable", resizable},
    {"window", "maximizable", maximizable},
    {"window", "minimizable", minimizable},
    {"window", "closable", closable},
    {"window", "visible", visible},
    {"window", "enabled", enabled},
    {"window", "above_others", above_others},
    {"window", "below_others", below_others},
    {"window", "hidden_from_taskbar", hidden_from_taskbar},
    {"window", "color_scheme", color_scheme},
    {"window", "monitor", monitor},
    {"window", "main_monitor", main_monitor},
    {"window", "monitors", monitors},
    {"window", "monitor_at", monitor_at},
    {"window", "toggle_maximized", toggle_maximized},
    {"window", "close", close_window},
    {"window", "move", move_window},
    {"window", "resize", resize_window},
    {"window", "retitle", retitle_window},
    {"window", "maximize", maximize_window},
};

}  // namespace

std::vector<std::string> implemented_builtins() {
  std::vector<std::string> out;
  // The names come in the table's order, one for each entry.
  for (const Builtin& b : kBuiltins) out.push_back(builtin_name(b.group, b.command));
  return out;
}

InvokeReply run_builtin(Runtime& rt, std::string_view name, std::string_view payload) {
  for (const Builtin& b : kBuiltins) {
    // This is a linear scan that builds each entry's name for the comparison; the first entry with
    // the same name runs.
    if (builtin_name(b.group, b.command) != name) continue;
    // Only "window" commands need the window; the application's identity is still answered after
    // the window has closed.
    if (b.group == "window" && !rt.window) return rejected("window closed");
    return b.run(rt, payload);
  }
  // A name that is not in the table is refused with not_found_message rather than run.
  return rejected(not_found_message(name));
}

}  // namespace vorrel::shell
