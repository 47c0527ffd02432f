#include "shell/runtime.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace vorrel::shell {
namespace {

bool has_flag(int argc, char** argv, std::string_view flag) {
  for (int i = 1; i < argc; ++i)
    if (argv[i] && argv[i] == flag) return true;
  return false;
}

WebKitWebView* on_create_web_view(WebKitAutomationSession*, gpointer data) {
  return static_cast<Runtime*>(data)->view;
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  Runtime& rt = *static_cast<Runtime*>(data);
  WebKitApplicationInfo* info = webkit_application_info_new();
  // A driver session matches this name against its browserName capability.
  webkit_application_info_set_name(info, rt.app.context().package.package_name.c_str());
  const SemVer& v = rt.app.context().package.version;
  webkit_application_info_set_version(info, static_cast<guint64>(v.major), static_cast<guint64>(v.minor),
                                      static_cast<guint64>(v.patch));
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view), &rt);
}

gboolean on_loop_ready(gpointer data) {
  Runtime& rt = *static_cast<Runtime*>(data);
  rt.web_context = webkit_web_context_get_default();
  // Number entries follow the web context's languages, which default to the
  // system's: in German or French "912,5" would store 912.5 and "1.000" 1,
  // and an entry would show "912,5" beside figures printed "912.5". The
  // page has one notation on every system, its own language's.
  const gchar* const languages[] = {kPageLanguage, nullptr};
  webkit_web_context_set_preferred_languages(rt.web_context, languages);
  if (rt.automation) {
    webkit_web_context_set_automation_allowed(rt.web_context, TRUE);
    g_signal_connect(rt.web_context, "automation-started", G_CALLBACK(on_automation_started), &rt);
  }
  register_asset_scheme(rt);
  handle_downloads(rt);
  for (const WindowConfig& w : rt.app.context().config.windows) create_window(rt, w);
  // Commands are handled on this thread, so none is served before this returns.
  if (rt.setup) {
    if (std::optional<std::string> error = rt.setup(rt.app)) {
      std::fprintf(stderr, "error while running %s: %s\n", rt.app.context().config.product_name.c_str(),
                   error->c_str());
      std::exit(101);
    }
  }
  return G_SOURCE_REMOVE;
}

}  // namespace

bool is_app_uri(const char* uri) {
  return uri && g_str_has_prefix(uri, kScheme) && uri[sizeof kScheme - 1] == ':';
}

std::string Builder::run(Context context, int argc, char** argv) {
  std::optional<Drawing> asked = drawing_from_args(argc, argv);
  if (!asked) return "unknown --drawing: software or gl";
  DrawingPlan drawing = plan_drawing(*asked, has_render_node());
  // Read by WebKit's web process, which takes this process's environment;
  // one set by the user stays.
  if (drawing.paint_on_cpu) g_setenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING", "1", FALSE);
  // The desktop finds the window's entry, and with it the icon and the menu
  // item the window is grouped under, by the entry's file name: the Wayland
  // app id is the program's name, read when GTK starts, and the X11 WM_CLASS
  // that name and the program's class, which GTK's start sets to the name
  // with a capital. The name a user reads stays the product's.
  const Config& config = context.config;
  g_set_prgname(config.identifier.c_str());
  if (!gtk_init_check(nullptr, nullptr)) {
    const char* display = std::getenv("DISPLAY");
    return std::string("cannot open display ") + (display ? display : "(DISPLAY not set)");
  }
  gdk_set_program_class(config.identifier.c_str());
  g_set_application_name(config.product_name.c_str());
  // Lives until the process ends: the loop does not come back.
  auto* rt = new Runtime(std::move(context), setup_, handler_, has_flag(argc, argv, "--automation"));
  rt->drawing = drawing;
  g_idle_add_full(G_PRIORITY_HIGH, on_loop_ready, rt, nullptr);
  gtk_main();
  std::exit(0);
}

}  // namespace vorrel::shell
