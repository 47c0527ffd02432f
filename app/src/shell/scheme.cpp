#include <libsoup/soup.h>

#include "shell/runtime.h"

namespace vorrel::shell {
namespace {

void serve(WebKitURISchemeRequest* request, gpointer data) {
  const AssetTable& assets = static_cast<Runtime*>(data)->app.context().assets;
  const char* path = webkit_uri_scheme_request_get_path(request);
  std::optional<std::string> key = resolve_request_path(assets, path ? path : "");
  std::optional<Bytes> body = key ? assets.get(*key) : std::nullopt;
  if (!body) {
    GError* error = g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "%s not found", path ? path : "");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  std::string type = content_type(*key, *body);
  // The buffer moves to the heap once and is freed with the GBytes.
  auto* owned = new Bytes(std::move(*body));
  gsize size = owned->size();
  GBytes* bytes = g_bytes_new_with_free_func(
      owned->data(), size, [](gpointer p) { delete static_cast<Bytes*>(p); }, owned);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(size));
  webkit_uri_scheme_response_set_status(response, 200, "OK");
  webkit_uri_scheme_response_set_content_type(response, type.c_str());
  // Without the header, fetch() in the page sees no content type at all.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", type.c_str());
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

}  // namespace

void register_asset_scheme(Runtime& rt) {
  webkit_web_context_register_uri_scheme(rt.web_context, kScheme, serve, &rt, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(rt.web_context);
  // Module scripts load in CORS mode; the pages are the app's own and local.
  webkit_security_manager_register_uri_scheme_as_secure(security, kScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kScheme);
}

}  // namespace vorrel::shell
