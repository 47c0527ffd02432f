/*
 * Url::parse parses text with GLib and copies the scheme, host, port, path and GLib's rendering of
 * the whole URL into a Url. It returns nullopt when GLib refuses the text or no host is found, and
 * then writes a message to *error if error is non-null.
 */
#include "shell/url.h"

#include <glib.h>

namespace vorrel::shell {

std::optional<Url> Url::parse(std::string_view text, std::string* error) {
  // A string_view need not end in a NUL, so a terminated copy is made for g_uri_parse.
  std::string owned(text);
  GError* err = nullptr;
  GUri* uri = g_uri_parse(owned.c_str(), G_URI_FLAGS_NONE, &err);
  if (!uri) {
    if (error) *error = err ? err->message : "invalid URL";
    if (err) g_error_free(err);
    return std::nullopt;
  }
  Url url;
  url.scheme = g_uri_get_scheme(uri);
  const char* host = g_uri_get_host(uri);
  url.host = host ? host : "";
  url.port = g_uri_get_port(uri);
  url.path = g_uri_get_path(uri);
  if (url.path.empty()) url.path = "/";
  char* whole = g_uri_to_string(uri);
  url.text = whole;
  g_free(whole);
  g_uri_unref(uri);
  // The host check comes after the unref, and it reads only the copied string.
  if (url.host.empty()) {
    if (error) *error = "URL has no host: \"" + owned + "\"";
    return std::nullopt;
  }
  return url;
}

}  // namespace vorrel::shell
