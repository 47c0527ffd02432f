// Downloads the page starts (the calibration backup's link) land in the
// user's download directory under the page's name, never over an existing
// file or through a link; where each one went is written on standard error.
// The page cannot learn whether a download was saved, so a failed one is
// told to the user in a dialog on the window, naming the file and the reason.
//
// The web view opens its destination with O_CREAT|O_TRUNC, following links
// and truncating whatever is there, and for a folder that cannot take the
// file it reports only "Load request cancelled". So it writes into a private
// folder of ours inside the download directory, into a file the shell has
// made and reserved room for (which gives the system's reason when the
// folder cannot take it), and the finished file is moved to its final name
// by a rename that never replaces anything.
#include <fcntl.h>
#include <glib/gstdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "shell/download_folder.h"
#include "shell/download_name.h"
#include "shell/runtime.h"

namespace vorrel::shell {
namespace {

// What the shell knows of one download, kept on the WebKitDownload.
struct Pending {
  std::string dir;          // the download directory
  std::string name;         // the fitted name, before any number
  std::string shown;        // the file name a failure names to the user
  std::string private_dir;  // the private folder the web view writes in; empty once removed
  std::string file;         // the file in it, named as the final one
  gint64 length = 0;        // the expected length in bytes; 0 when unknown
  std::string reason;       // why the shell gave it up, for the dialog
  std::string detail;       // the same with what was being done, for stderr
  bool failed = false;      // told already: "finished" follows "failed"
  int lock = -1;            // an fd of private_dir holding its flock while it is in use; -1 once given up

  Pending() = default;
  Pending(const Pending&) = delete;
  Pending& operator=(const Pending&) = delete;
  ~Pending() {
    if (lock >= 0) close(lock);
  }
};

constexpr char kPendingKey[] = "vorrel-download";

Pending& pending(WebKitDownload* download) {
  auto* d = static_cast<Pending*>(g_object_get_data(G_OBJECT(download), kPendingKey));
  if (!d) {
    d = new Pending;
    g_object_set_data_full(G_OBJECT(download), kPendingKey, d, [](gpointer p) { delete static_cast<Pending*>(p); });
  }
  return *d;
}

// Removes the private folder and what the web view left in it. A folder
// that cannot be removed now is given up all the same, for a later
// download's sweep.
void discard(Pending& d) {
  if (d.private_dir.empty()) return;
  g_unlink(d.file.c_str());
  g_rmdir(d.private_dir.c_str());
  d.private_dir.clear();
  if (d.lock >= 0) close(d.lock);
  d.lock = -1;
}

// The system's reason for err, for the dialog, and the same after what was
// being done, for stderr.
void set_reason(Pending& d, const std::string& doing, int err) {
  d.reason = std::strerror(err);
  d.detail = doing + ": " + d.reason;
}

// Gives the download up with the system's reason; the web view then
// reports it failed.
gboolean give_up(WebKitDownload* download, const std::string& doing, int err) {
  Pending& d = pending(download);
  discard(d);
  set_reason(d, doing, err);
  webkit_download_cancel(download);
  return TRUE;
}

// Makes the empty file the web view will write and checks that the folder
// has room for length bytes, so that a folder that cannot take the file says
// why before anything is written. 0 or the errno.
int make_reserved_file(const std::string& file, gint64 length) {
  // The mode the web view gives the files it makes.
  int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  int err = length > 0 ? posix_fallocate(fd, 0, length) : 0;
  // A C library that cannot reserve says so; that is no reason to refuse.
  if (err == EOPNOTSUPP) err = 0;
  // The web view truncates on open, which gives the room back; leave the
  // file as it expects it anyway.
  if (err == 0 && length > 0 && ftruncate(fd, 0) != 0) err = errno;
  close(fd);
  if (err != 0) g_unlink(file.c_str());
  return err;
}

gboolean on_decide_destination(WebKitDownload* download, const gchar* suggested, gpointer) {
  Pending& d = pending(download);
  d.name = d.shown = fitted_name(safe_download_name(suggested ? suggested : ""));
  // GLib caches the desktop's directories once per process: a change of
  // user-dirs.dirs takes effect at the next start, as in other GTK programs.
  d.dir = download_dir(g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD), g_get_home_dir());
  if (g_mkdir_with_parents(d.dir.c_str(), 0755) != 0) {
    int err = errno;
    return give_up(download, "cannot create " + d.dir, err);
  }
  // What downloads killed in flight, or in a folder turned read-only, left;
  // this download does not wait for it.
  start_sweep(d.dir);
  // Inside the download directory, so the final move stays on one file system.
  PrivateDir made;
  if (int err = make_private_dir(d.dir, made)) return give_up(download, "cannot write in " + d.dir, err);
  d.private_dir = made.path;
  d.lock = made.lock;
  std::string path = free_download_path(d.dir, d.name, [](const std::string& p) {
    // A dangling link takes the name too: saving through it would write elsewhere.
    GStatBuf st;
    return g_lstat(p.c_str(), &st) == 0;
  });
  d.shown = path.substr(path.rfind('/') + 1);
  // Named as the final file, so a name the file system refuses is refused here.
  d.file = d.private_dir + "/" + d.shown;
  WebKitURIResponse* response = webkit_download_get_response(download);
  d.length = response ? static_cast<gint64>(webkit_uri_response_get_content_length(response)) : 0;
  if (int err = make_reserved_file(d.file, d.length)) return give_up(download, "cannot write " + path, err);
  GError* error = nullptr;
  char* uri = g_filename_to_uri(d.file.c_str(), nullptr, &error);
  if (!uri) {
    discard(d);
    d.reason = d.detail = error->message;
    g_error_free(error);
    webkit_download_cancel(download);
    return TRUE;
  }
  // The file there is the shell's own, made for the web view to write.
  webkit_download_set_allow_overwrite(download, TRUE);
  webkit_download_set_destination(download, uri);
  g_free(uri);
  return TRUE;
}

void on_dialog_response(GtkDialog* dialog, gint, gpointer) { gtk_widget_destroy(GTK_WIDGET(dialog)); }

void on_dialog_destroy(GtkWidget*, gpointer data) { static_cast<Runtime*>(data)->download_failure = nullptr; }

// Modal to the window, but shown rather than run: the main loop goes on
// serving the page's commands while it is open. A failure while it is open
// takes it over instead of stacking another on top.
void show_failure(Runtime& rt, const std::string& name, const std::string& reason) {
  std::string text = "\u201C" + name + "\u201D was not saved";
  if (rt.download_failure) {
    g_object_set(rt.download_failure, "text", text.c_str(), "secondary-text", reason.c_str(), nullptr);
    gtk_window_present(GTK_WINDOW(rt.download_failure));
    return;
  }
  GtkWidget* dialog = gtk_message_dialog_new(rt.window, GTK_DIALOG_DESTROY_WITH_PARENT, GTK_MESSAGE_ERROR,
                                             GTK_BUTTONS_CLOSE, "%s", text.c_str());
  gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", reason.c_str());
  // Selectable, so the reason can be copied into a search or a report.
  GList* labels = gtk_container_get_children(
      GTK_CONTAINER(gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(dialog))));
  for (GList* l = labels; l; l = l->next) gtk_label_set_selectable(GTK_LABEL(l->data), TRUE);
  g_list_free(labels);
  gtk_window_set_title(GTK_WINDOW(dialog), "Download failed");
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  g_signal_connect(dialog, "response", G_CALLBACK(on_dialog_response), nullptr);
  g_signal_connect(dialog, "destroy", G_CALLBACK(on_dialog_destroy), &rt);
  rt.download_failure = dialog;
  gtk_widget_show(dialog);
}

void report_failure(Runtime& rt, Pending& d) {
  d.failed = true;
  std::fprintf(stderr, "download failed: %s\n", d.detail.c_str());
  std::fflush(stderr);
  show_failure(rt, d.shown.empty() ? "download" : d.shown, d.reason);
}

void on_failed(WebKitDownload* download, GError* error, gpointer data) {
  Pending& d = pending(download);
  if (d.reason.empty()) {
    // The web view's own failure, a write that failed after the shell's
    // checks passed, names no cause: see whether the folder can still take
    // the file, and give that reason if not.
    int err = 0;
    if (!d.private_dir.empty()) {
      // A file that cannot be removed (the folder turned read-only) gives
      // the reason itself: made again, it would only say "File exists".
      if (g_unlink(d.file.c_str()) != 0 && errno != ENOENT)
        err = errno;
      else
        err = make_reserved_file(d.file, d.length > 0 ? d.length : 1);
    }
    if (err != 0) {
      set_reason(d, "cannot write " + d.dir + "/" + d.shown, err);
    } else {
      d.reason = d.detail = error ? error->message : "unknown error";
    }
  }
  discard(d);
  report_failure(*static_cast<Runtime*>(data), d);
}

// Moves file to path unless path exists in any form; 0 or the errno.
int move_no_replace(const std::string& file, const std::string& path) {
  if (renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL) return errno;
  // A file system without the flag (NFS): a hard link is refused as well
  // when the name is taken.
  if (link(file.c_str(), path.c_str()) != 0) return errno;
  g_unlink(file.c_str());
  return 0;
}

void on_finished(WebKitDownload* download, gpointer data) {
  Pending& d = pending(download);
  if (d.failed || d.private_dir.empty()) return;
  int err = 0;
  // The move itself tells whether a name is free: one taken since the
  // download began, by a file or a link, moves on to the next number.
  std::string path = free_download_path(d.dir, d.name, [&](const std::string& p) {
    err = move_no_replace(d.file, p);
    return err == EEXIST;
  });
  if (err != 0) {
    d.shown = path.substr(path.rfind('/') + 1);
    set_reason(d, "cannot move the download to " + path, err);
    discard(d);
    report_failure(*static_cast<Runtime*>(data), d);
    return;
  }
  discard(d);
  std::fprintf(stderr, "download saved: %s\n", path.c_str());
  std::fflush(stderr);
}

void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer data) {
  g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), nullptr);
  g_signal_connect(download, "failed", G_CALLBACK(on_failed), data);
  g_signal_connect(download, "finished", G_CALLBACK(on_finished), data);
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
