#include <cinttypes>
#include <cstdio>

#include "shell/runtime.h"
#include "shell/theme.h"

namespace vorrel::shell {
namespace {

void on_view_close(WebKitWebView*, gpointer data) {
  // A driver ending its session closes the view; the window goes with it.
  Runtime& rt = *static_cast<Runtime*>(data);
  if (rt.window) gtk_widget_destroy(GTK_WIDGET(rt.window));
}

void on_window_destroy(GtkWidget*, gpointer data) {
  Runtime& rt = *static_cast<Runtime*>(data);
  rt.window = nullptr;
  gtk_main_quit();
}

// Gives a widget of the shell's own the look of the page beside it.
void style(GtkWidget* widget, const char* css) {
  GtkCssProvider* provider = gtk_css_provider_new();
  gtk_css_provider_load_from_data(provider, css, -1, nullptr);
  gtk_style_context_add_provider(gtk_widget_get_style_context(widget), GTK_STYLE_PROVIDER(provider),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(provider);
}

const char* ending_of(WebKitWebProcessTerminationReason reason) {
  switch (reason) {
    case WEBKIT_WEB_PROCESS_CRASHED:
      return "crashed";
    case WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT:
      return "exceeded its memory limit";
    case WEBKIT_WEB_PROCESS_TERMINATED_BY_API:
      return "was ended by the application";
  }
  return "ended";
}

// In the place of a page that keeps ending: a few words in the page's own
// colours, drawn by GTK, since the web view can show nothing without its process.
void show_page_stopped(Runtime& rt) {
  if (!rt.window || !rt.view) return;
  // The view stays alive (the rest of the shell still refers to it), out of the window.
  g_object_ref(rt.view);
  gtk_container_remove(GTK_CONTAINER(rt.window), GTK_WIDGET(rt.view));
  GtkWidget* label = gtk_label_new(
      "The page stopped several times within a minute, so Vorrel no longer loads it again.\n"
      "Everything saved is kept: close this window and start Vorrel again.");
  gtk_label_set_justify(GTK_LABEL(label), GTK_JUSTIFY_CENTER);
  gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
  gtk_label_set_selectable(GTK_LABEL(label), TRUE);
  char* css = g_strdup_printf("label { color: #%02x%02x%02x; font-size: 13pt; padding: 40px; }", kPageText.r,
                              kPageText.g, kPageText.b);
  style(label, css);
  g_free(css);
  gtk_container_add(GTK_CONTAINER(rt.window), label);
  gtk_widget_show(label);
}

// Without this the window keeps the dead page's last frame and answers
// nothing. The page starts again as at start-up; every record it showed is
// stored already, since each command stores before it answers. What it held
// and had not saved is gone: loaded with the mark, it says so.
void on_web_process_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer data) {
  Runtime& rt = *static_cast<Runtime*>(data);
  if (rt.reloads.allow(g_get_monotonic_time() / 1000)) {
    std::fprintf(stderr, "web process %s: loading the page again\n", ending_of(reason));
    webkit_web_view_load_uri(view, reloaded_uri(rt.page_uri).c_str());
    return;
  }
  std::fprintf(stderr, "web process %s, %d times within %" PRId64 " s: not loading the page again\n", ending_of(reason),
               rt.reloads.recent(), rt.reloads.window_ms() / 1000);
  show_page_stopped(rt);
}

// The page is the application, not a site: the web view's Back, Forward,
// Stop and Reload would leave it or throw unsaved edits away unasked.
// Text keeps its editing items.
gboolean on_context_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*, gpointer) {
  return keep_editing_items(menu) ? FALSE : TRUE;  // TRUE: no menu at all rather than an empty one
}

void set_default_icon(const Icon& icon) {
  if (icon.rgba.empty()) return;
  GBytes* bytes = g_bytes_new_static(icon.rgba.data(), icon.rgba.size());
  GdkPixbuf* pixbuf =
      gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, icon.width, icon.height, icon.width * 4);
  gtk_window_set_default_icon(pixbuf);
  g_object_unref(pixbuf);
  g_bytes_unref(bytes);
}

// The window and the view show the page's background from the first frame:
// GTK's theme and WebKit's default white would otherwise flash before the
// dark page paints.
void paint_page_background(GtkWidget* window, WebKitWebView* view) {
  const GdkRGBA bg{kPageBackground.r / 255.0, kPageBackground.g / 255.0, kPageBackground.b / 255.0, 1.0};
  webkit_web_view_set_background_color(view, &bg);
  char* css = g_strdup_printf("window { background-color: #%02x%02x%02x; }", kPageBackground.r, kPageBackground.g,
                              kPageBackground.b);
  style(window, css);
  g_free(css);
}

}  // namespace

void create_window(Runtime& rt, const WindowConfig& config) {
  set_default_icon(rt.app.context().default_window_icon);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), config.title.c_str());
  gtk_window_set_default_size(GTK_WINDOW(window), config.width, config.height);
  gtk_window_set_resizable(GTK_WINDOW(window), config.resizable);
  if (config.min_width || config.min_height) {
    GdkGeometry hints{};
    hints.min_width = config.min_width.value_or(0);
    hints.min_height = config.min_height.value_or(0);
    gtk_window_set_geometry_hints(GTK_WINDOW(window), nullptr, &hints, GDK_HINT_MIN_SIZE);
  }

  WebKitUserContentManager* ucm = make_bridge(rt);
  prepare_drawing(rt, ucm);
  GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", rt.web_context,
                                            "user-content-manager", ucm, "is-controlled-by-automation",
                                            rt.automation ? TRUE : FALSE, nullptr));
  g_object_unref(ucm);
  WebKitSettings* settings = webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view));
  if (rt.automation) {
    // The test harness reads the page's console in the app's output.
    webkit_settings_set_enable_write_console_messages_to_stdout(settings, TRUE);
  }
  apply_drawing(rt, settings);
  paint_page_background(window, WEBKIT_WEB_VIEW(view));
  gtk_container_add(GTK_CONTAINER(window), view);

  rt.window = GTK_WINDOW(window);
  rt.view = WEBKIT_WEB_VIEW(view);
  rt.window_label = config.label;
  rt.page_uri = std::string(kScheme) + "://localhost/" + config.url;
  guard_navigation(rt);
  g_signal_connect(view, "close", G_CALLBACK(on_view_close), &rt);
  g_signal_connect(view, "web-process-terminated", G_CALLBACK(on_web_process_terminated), &rt);
  g_signal_connect(view, "context-menu", G_CALLBACK(on_context_menu), nullptr);
  g_signal_connect(window, "destroy", G_CALLBACK(on_window_destroy), &rt);

  gtk_widget_show_all(window);
  gtk_window_present(GTK_WINDOW(window));
  webkit_web_view_load_uri(rt.view, rt.page_uri.c_str());
}

}  // namespace vorrel::shell
