// The view draws as planned (drawing.h): without GL compositing for its
// first frames, then with it once the page tells that it has settled.
#include "shell/bridge_scripts.h"
#include "shell/runtime.h"

namespace vorrel::shell {
namespace {

// In the bridge's isolated world, top frame of the application's own scheme:
// tells the shell once the page has drawn its first screen and been still
// for a second (no element added to the document or taken away: a screen
// or a chart coming), or 5 s after it was parsed at the latest. A second is
// more than the wait for the chart's code between the first screen and its
// chart.
constexpr char kSettledScript[] = R"JS((() => {
  if (location.protocol !== 'vorrel:' || window.top !== window) return;
  const settled = window.webkit.messageHandlers.settled;
  let quiet = 0, latest = 0, told = false;
  const tell = () => {
    if (told) return;
    told = true;
    observer.disconnect();
    clearTimeout(quiet);
    clearTimeout(latest);
    settled.postMessage(null);
  };
  const observer = new MutationObserver(() => {
    clearTimeout(quiet);
    quiet = setTimeout(tell, 1000);
  });
  document.addEventListener('DOMContentLoaded', () => {
    observer.observe(document, { subtree: true, childList: true });
    latest = setTimeout(tell, 5000);
  });
})();)JS";

// Every page load tells again (after its web process ended, too); the view
// turns to GL compositing once and keeps it.
void on_settled(WebKitUserContentManager*, JSCValue*, gpointer data) {
  Runtime& rt = *static_cast<Runtime*>(data);
  if (!rt.view || rt.gl_switched) return;
  rt.gl_switched = true;
  webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(rt.view),
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS);
}

}  // namespace

void prepare_drawing(Runtime& rt, WebKitUserContentManager* ucm) {
  if (!rt.drawing.gl_once_settled) return;
  WebKitUserScript* script =
      webkit_user_script_new_for_world(kSettledScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                       WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kBridgeWorld, nullptr, nullptr);
  webkit_user_content_manager_add_script(ucm, script);
  webkit_user_script_unref(script);
  g_signal_connect(ucm, "script-message-received::settled", G_CALLBACK(on_settled), &rt);
  webkit_user_content_manager_register_script_message_handler_in_world(ucm, "settled", kBridgeWorld);
}

void apply_drawing(const Runtime& rt, WebKitSettings* settings) {
  // Otherwise WebKit's own default: GL compositing from the first frame.
  if (rt.drawing.software_first)
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
}

}  // namespace vorrel::shell
