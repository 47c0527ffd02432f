// Downloads the page starts (the calibration backup's link) land in the
// user's download directory under the page's name, never over an existing
// file; where each one went is written on standard error, since the page
// cannot learn it.
#include <glib/gstdio.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "shell/download_name.h"
#include "shell/runtime.h"

namespace vorrel::shell {
namespace {

constexpr char kFailedKey[] = "vorrel-download-failed";

gboolean on_decide_destination(WebKitDownload* download, const gchar* suggested, gpointer) {
  // GLib caches the desktop's directories once per process: a change of
  // user-dirs.dirs takes effect at the next start, as in other GTK programs.
  std::string dir = download_dir(g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD), g_get_home_dir());
  if (g_mkdir_with_parents(dir.c_str(), 0755) != 0) {
    std::fprintf(stderr, "download failed: cannot create %s: %s\n", dir.c_str(), std::strerror(errno));
    g_object_set_data(G_OBJECT(download), kFailedKey, GINT_TO_POINTER(1));
    webkit_download_cancel(download);
    return TRUE;
  }
  std::string path = free_download_path(dir, safe_download_name(suggested ? suggested : ""),
                                        [](const std::string& p) { return g_file_test(p.c_str(), G_FILE_TEST_EXISTS); });
  // Should another file take the name before the download ends, the
  // download fails rather than replace it.
  webkit_download_set_allow_overwrite(download, FALSE);
  GError* error = nullptr;
  char* uri = g_filename_to_uri(path.c_str(), nullptr, &error);
  if (!uri) {
    std::fprintf(stderr, "download failed: %s\n", error->message);
    g_error_free(error);
    g_object_set_data(G_OBJECT(download), kFailedKey, GINT_TO_POINTER(1));
    webkit_download_cancel(download);
    return TRUE;
  }
  webkit_download_set_destination(download, uri);
  g_free(uri);
  return TRUE;
}

void on_failed(WebKitDownload* download, GError* error, gpointer) {
  g_object_set_data(G_OBJECT(download), kFailedKey, GINT_TO_POINTER(1));
  std::fprintf(stderr, "download failed: %s\n", error ? error->message : "unknown error");
}

void on_finished(WebKitDownload* download, gpointer) {
  if (g_object_get_data(G_OBJECT(download), kFailedKey)) return;
  const char* uri = webkit_download_get_destination(download);
  char* path = uri ? g_filename_from_uri(uri, nullptr, nullptr) : nullptr;
  std::fprintf(stderr, "download saved: %s\n", path ? path : (uri ? uri : "(unknown)"));
  std::fflush(stderr);
  g_free(path);
}

void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer) {
  g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), nullptr);
  g_signal_connect(download, "failed", G_CALLBACK(on_failed), nullptr);
  g_signal_connect(download, "finished", G_CALLBACK(on_finished), nullptr);
}

}  // namespace

bool is_app_blob_uri(const char* uri) {
  // An object URL names the origin that made it: "blob:" and the page's own address.
  return uri && g_str_has_prefix(uri, "blob:") && is_app_uri(uri + 5);
}

void handle_downloads(Runtime& rt) {
  g_signal_connect(rt.web_context, "download-started", G_CALLBACK(on_download_started), &rt);
}

}  // namespace vorrel::shell
