// Downloads the page starts (the calibration backup's link) land in the
// user's download directory under the page's name, never over an existing
// file; where each one went is written on standard error. The page cannot
// learn whether a download was saved, so a failed one is told to the user
// in a dialog on the window, naming the file and the reason.
#include <glib/gstdio.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "shell/download_name.h"
#include "shell/runtime.h"

namespace vorrel::shell {
namespace {

// The file name the download was to get, and the reason when the shell
// itself gave the download up before the web view began writing.
constexpr char kNameKey[] = "vorrel-download-name";
constexpr char kReasonKey[] = "vorrel-download-reason";
constexpr char kFailedKey[] = "vorrel-download-failed";

void set_string(WebKitDownload* download, const char* key, const std::string& value) {
  g_object_set_data_full(G_OBJECT(download), key, g_strdup(value.c_str()), g_free);
}

const char* get_string(WebKitDownload* download, const char* key) {
  return static_cast<const char*>(g_object_get_data(G_OBJECT(download), key));
}

// Gives the download up with a reason; the web view then reports it failed.
void give_up(WebKitDownload* download, const std::string& reason) {
  set_string(download, kReasonKey, reason);
  webkit_download_cancel(download);
}

gboolean on_decide_destination(WebKitDownload* download, const gchar* suggested, gpointer) {
  std::string name = fitted_name(safe_download_name(suggested ? suggested : ""));
  set_string(download, kNameKey, name);
  // GLib caches the desktop's directories once per process: a change of
  // user-dirs.dirs takes effect at the next start, as in other GTK programs.
  std::string dir = download_dir(g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD), g_get_home_dir());
  if (g_mkdir_with_parents(dir.c_str(), 0755) != 0) {
    give_up(download, "cannot create " + dir + ": " + std::strerror(errno));
    return TRUE;
  }
  std::string path = free_download_path(dir, name, [](const std::string& p) {
    // A dangling link takes the name too: saving through it would write elsewhere.
    GStatBuf st;
    return g_lstat(p.c_str(), &st) == 0;
  });
  set_string(download, kNameKey, path.substr(path.rfind('/') + 1));
  // Should another file take the name before the download ends, the
  // download fails rather than replace it.
  webkit_download_set_allow_overwrite(download, FALSE);
  GError* error = nullptr;
  char* uri = g_filename_to_uri(path.c_str(), nullptr, &error);
  if (!uri) {
    std::string reason = error->message;
    g_error_free(error);
    give_up(download, reason);
    return TRUE;
  }
  webkit_download_set_destination(download, uri);
  g_free(uri);
  return TRUE;
}

void on_dialog_response(GtkDialog* dialog, gint, gpointer) { gtk_widget_destroy(GTK_WIDGET(dialog)); }

// Not run modally: the window and its commands go on while it is open.
void show_failure(Runtime& rt, const char* name, const std::string& reason) {
  GtkWidget* dialog = gtk_message_dialog_new(rt.window, GTK_DIALOG_DESTROY_WITH_PARENT, GTK_MESSAGE_ERROR,
                                             GTK_BUTTONS_CLOSE, "\u201C%s\u201D was not saved", name);
  gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", reason.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), "Download failed");
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  g_signal_connect(dialog, "response", G_CALLBACK(on_dialog_response), nullptr);
  gtk_widget_show(dialog);
}

void on_failed(WebKitDownload* download, GError* error, gpointer data) {
  g_object_set_data(G_OBJECT(download), kFailedKey, GINT_TO_POINTER(1));
  const char* own = get_string(download, kReasonKey);
  std::string reason = own ? own : error ? error->message : "unknown error";
  std::fprintf(stderr, "download failed: %s\n", reason.c_str());
  std::fflush(stderr);
  const char* name = get_string(download, kNameKey);
  show_failure(*static_cast<Runtime*>(data), name ? name : "download", reason);
}

void on_finished(WebKitDownload* download, gpointer) {
  if (g_object_get_data(G_OBJECT(download), kFailedKey)) return;
  const char* uri = webkit_download_get_destination(download);
  char* path = uri ? g_filename_from_uri(uri, nullptr, nullptr) : nullptr;
  std::fprintf(stderr, "download saved: %s\n", path ? path : (uri ? uri : "(unknown)"));
  std::fflush(stderr);
  g_free(path);
}

void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer data) {
  g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), nullptr);
  g_signal_connect(download, "failed", G_CALLBACK(on_failed), data);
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
