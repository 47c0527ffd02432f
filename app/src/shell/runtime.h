#pragma once
// The GTK + WebKitGTK side of the shell; only the shell's own sources see it.
#include <webkit2/webkit2.h>

#include <string>

#include "shell/app.h"
#include "shell/drawing.h"
#include "shell/reload_budget.h"

namespace vorrel::shell {

// The application's own address scheme for its embedded pages.
inline constexpr char kScheme[] = "vorrel";
// The language the page is written in (its <html lang>), which also fixes
// how its number entries read and show numbers.
inline constexpr char kPageLanguage[] = "en";

struct Runtime {
  Runtime(Context context, SetupHook setup_hook, CommandHandler command_handler, bool automation_flag)
      : app(std::move(context)),
        setup(std::move(setup_hook)),
        handler(std::move(command_handler)),
        automation(automation_flag) {}

  App app;
  SetupHook setup;
  CommandHandler handler;
  bool automation = false;
  DrawingPlan drawing;
  bool gl_switched = false;  // the view has turned to GL compositing (drawing_mode.cpp)
  WebKitWebContext* web_context = nullptr;
  GtkWindow* window = nullptr;
  WebKitWebView* view = nullptr;
  GtkWidget* download_failure = nullptr;  // the open "Download failed" dialog, if any
  std::string window_label;
  std::string page_uri;  // the page the window loads at start, and again (reloaded_uri) after its web process ended
  ReloadBudget reloads{3, 60000};
};

// scheme.cpp: serves the asset table under the application's scheme.
void register_asset_scheme(Runtime& rt);
// bridge.cpp: the page's command bridge and the navigation guard.
WebKitUserContentManager* make_bridge(Runtime& rt);
void guard_navigation(Runtime& rt);
// downloads.cpp: where the page's downloads are saved.
void handle_downloads(Runtime& rt);
// Whether a URI is an in-memory file made by one of the application's pages.
bool is_app_blob_uri(const char* uri);
// drawing_mode.cpp: how the view draws, as rt.drawing plans it. The user
// content manager hears when the page has settled; the settings draw the
// first frames.
void prepare_drawing(Runtime& rt, WebKitUserContentManager* ucm);
void apply_drawing(const Runtime& rt, WebKitSettings* settings);
// window.cpp: the window of a configuration, with its view loading the page.
void create_window(Runtime& rt, const WindowConfig& config);
// context_menu.cpp: the page's right-click menu with its text-editing items
// only (cut, copy, paste, delete, select all, input methods, emoji and
// Unicode, spelling suggestions); answers whether anything is left to show.
bool keep_editing_items(WebKitContextMenu* menu);
// builtins.cpp: runs a granted built-in command; the reply as JSON.
InvokeReply run_builtin(Runtime& rt, std::string_view name, std::string_view payload);

// Whether a URI is one of the application's own pages.
bool is_app_uri(const char* uri);

}  // namespace vorrel::shell
