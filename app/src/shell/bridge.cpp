/*
 * Connects the page's invoke calls to native handlers and keeps the web view on the application's
 * own pages. make_bridge installs both scripts and the "invoke" message handler in the isolated
 * world. on_invoke reads the name and the JSON argument text from each message. answer sends shell
 * built-ins through the access check and everything else to the program's handler, and the reply
 * goes back as a JSON envelope. guard_navigation attaches the navigation policy; both take a
 * Runtime as signal user data, which must outlive the connections.
 */
#include "shell/bridge_scripts.h"
#include "shell/runtime.h"

namespace vorrel::shell {
namespace {

// Leaves *ok untouched on success, so callers start it true and can chain calls; a missing or
// non-string property clears it and returns an empty string.
std::string property_string(JSCValue* object, const char* name, bool* ok) {
  JSCValue* v = jsc_value_object_get_property(object, name);
  std::string out;
  if (v && jsc_value_is_string(v)) {
    char* s = jsc_value_to_string(v);
    out = s;
    g_free(s);
  } else {
    *ok = false;
  }
  if (v) g_object_unref(v);
  return out;
}

InvokeReply reject_with(std::string message) { return InvokeReply{false, json_quote(message)}; }

InvokeReply answer(Runtime& rt, std::string_view name, std::string_view payload) {
  // Names starting with "shell:" never reach the program's handler: the access decision alone
  // answers them, and the page's address sets the context.
  if (AccessAuthority::is_builtin_name(name)) {
    const char* uri = webkit_web_view_get_uri(rt.view);
    ExecutionContext where = is_app_uri(uri) ? ExecutionContext::local : ExecutionContext::remote;
    switch (rt.app.context().access.check(name, rt.window_label, where)) {
      case AccessDecision::allowed:
        return run_builtin(rt, name, payload);
      case AccessDecision::refused:
        return reject_with(std::string(name) + " not allowed on window \"" + rt.window_label + "\"");
      case AccessDecision::unknown:
        return reject_with(not_found_message(name));
    }
  }
  // The program's own commands appear in no table and pass unchecked.
  if (rt.handler)
    if (std::optional<InvokeReply> reply = rt.handler(Invoke{rt.app, name, payload})) return std::move(*reply);
  return reject_with(not_found_message(name));
}

gboolean on_invoke(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply, gpointer data) {
  Runtime& rt = *static_cast<Runtime*>(data);
  bool ok = jsc_value_is_object(message);
  // Each read runs only while the previous one succeeded, so a non-object message or a missing
  // name skips the rest.
  std::string name = ok ? property_string(message, "name", &ok) : std::string();
  std::string payload = ok ? property_string(message, "args", &ok) : std::string();
  InvokeReply r = ok ? answer(rt, name, payload) : reject_with("malformed command call");
  // The envelope is {"ok":<reply>} or {"err":<JSON string>}, for example {"err":"command x not
  // found"}; the relay script wraps it with the call id for the page.
  std::string envelope = (r.ok ? "{\"ok\":" : "{\"err\":") + r.json + "}";
  JSCValue* value = jsc_value_new_string(jsc_value_get_context(message), envelope.c_str());
  webkit_script_message_reply_return_value(reply, value);
  g_object_unref(value);
  return TRUE;
}

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
  // Responses get WebKit's default handling; only navigations and new windows are filtered.
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  // One window only: the page opens no others.
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  // The page's own in-memory files (the calibration backup) are saved, never
  // shown in place of the page.
  if (is_app_blob_uri(uri)) {
    webkit_policy_decision_download(decision);
    return TRUE;
  }
  // Returning FALSE lets WebKit apply its default decision to URIs that is_app_uri accepts and to
  // blank frames.
  if (is_app_uri(uri) || g_strcmp0(uri, "about:blank") == 0) return FALSE;
  // Keeps the window, and every frame in it, on the application's own pages.
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

}  // namespace

WebKitUserContentManager* make_bridge(Runtime& rt) {
  WebKitUserContentManager* ucm = webkit_user_content_manager_new();
  WebKitUserScript* page = webkit_user_script_new(kPageBridgeScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                  WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  WebKitUserScript* relay =
      webkit_user_script_new_for_world(kRelayScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                       WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kBridgeWorld, nullptr, nullptr);
  webkit_user_content_manager_add_script(ucm, page);
  webkit_user_content_manager_add_script(ucm, relay);
  // The manager holds its own references, so these are released right away.
  webkit_user_script_unref(page);
  webkit_user_script_unref(relay);
  // Connected before the handler is registered, with rt as user data for on_invoke.
  g_signal_connect(ucm, "script-message-with-reply-received::invoke", G_CALLBACK(on_invoke), &rt);
  webkit_user_content_manager_register_script_message_handler_with_reply(ucm, "invoke", kBridgeWorld);
  return ucm;
}

void guard_navigation(Runtime& rt) {
  g_signal_connect(rt.view, "decide-policy", G_CALLBACK(on_decide_policy), &rt);
}

}  // namespace vorrel::shell
