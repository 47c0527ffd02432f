// Where a start of the application spends its time, from inside, without
// changing the program: loaded with LD_PRELOAD, this library wraps the GTK
// and WebKit calls the shell makes and writes a time line to the file
// $VORREL_TRACE_OUT, each time in milliseconds after exec ($XWATCH_T0, the
// CLOCK_MONOTONIC time that xwatch took just before exec). 1.5 s after the
// page has loaded it asks the page for its own timings (navigation, the
// script and stylesheet requests, paint entries) and ends the time line.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <pthread.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <webkit2/webkit2.h>

// t0_mono is exec's instant on the monotonic clock in ms; t0_real is that same instant on the
// realtime clock, which the page's timings are measured on.
static double t0_mono, t0_real;
// Stays null under xwatch or when fopen fails, and then every mark does nothing.
static FILE* out;
// Counts command replies so that only the first 8 are marked.
static int replies;

static double mono_ms(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

static void mark(const char* what, const char* detail);

// Runs as the library loads, before the program's main.
__attribute__((constructor)) static void init(void) {
  // xwatch starts the application with the variable; it is not traced itself.
  if (strcmp(program_invocation_short_name, "xwatch") == 0) return;
  const char* path = getenv("VORREL_TRACE_OUT");
  const char* t0 = getenv("XWATCH_T0");
  // Only the application itself: WebKit's own processes inherit the variable.
  unsetenv("LD_PRELOAD");
  // Without VORREL_TRACE_OUT the time line goes to stderr.
  out = path ? fopen(path, "w") : stderr;
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  double real = ts.tv_sec * 1e3 + ts.tv_nsec / 1e6, mono = mono_ms();
  // Without XWATCH_T0 the load time stands in for exec, so times start near 0.
  t0_mono = t0 ? atof(t0) : mono;
  // Shifts the realtime reading back by the time since exec: mono 5120.0, t0_mono 5000.0 and real
  // 900120.0 give t0_real 900000.0.
  t0_real = real - (mono - t0_mono);
  mark("libraries loaded", NULL);
}

static void mark(const char* what, const char* detail) {
  if (!out) return;
  // A mark at 42.31 ms with detail "x" prints "    42.3  x"; the flush keeps every line written
  // even when xwatch ends the process with SIGTERM.
  fprintf(out, "%8.1f  %s%s%s\n", mono_ms() - t0_mono, what, detail ? " " : "", detail ? detail : "");
  fflush(out);
}

// Each wrapper gets its own static real_fn, looked up on first call with RTLD_NEXT, which finds
// the next definition after this library, the real one; a wrapper must expand REAL before it calls
// real_fn.
#define REAL(ret, name, ...)                          \
  static ret (*real_fn)(__VA_ARGS__);                \
  if (!real_fn) real_fn = dlsym(RTLD_NEXT, #name);

gboolean gtk_init_check(int* argc, char*** argv) {
  REAL(gboolean, gtk_init_check, int*, char***);
  mark("gtk_init_check begins", NULL);
  gboolean ok = real_fn(argc, argv);
  mark("gtk_init_check done", NULL);
  return ok;
}

WebKitWebContext* webkit_web_context_get_default(void) {
  REAL(WebKitWebContext*, webkit_web_context_get_default, void);
  // Only the first call is marked: !once++ is true once, then once stays above 0.
  static int once;
  if (!once) mark("web context asked for", NULL);
  WebKitWebContext* ctx = real_fn();
  if (!once++) {
    mark("web context made", NULL);
    }
  return ctx;
}

// On failure the trace ends with exit(0), which ends the application as well.
static void on_page_timings(GObject* view, GAsyncResult* res, gpointer data) {
  GError* error = NULL;
  JSCValue* v = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), res, &error);
  if (!v) {
    mark("page timings failed", error ? error->message : "");
    exit(0);
  }
  char* text = jsc_value_to_string(v);
  // One "time name" line per entry, already relative to exec.
  fprintf(out, "%s", text);
  fflush(out);
  g_free(text);
}

static gboolean ask_page(gpointer view) {
  // The script turns page times into ms after exec: base is timeOrigin minus t0_real, so
  // timeOrigin 900300 gives base 300, and an entry at startTime 50 prints as 350.0.
  char script[2048];
  snprintf(script, sizeof script,
           "(() => { const base = performance.timeOrigin - %.3f; const lines = [];"
           " const at = (t, what) => lines.push([base + t, what]);"
           " const n = performance.getEntriesByType('navigation')[0];"
           " if (n) { at(n.startTime, 'page: navigation starts'); at(n.responseEnd, 'page: index.html received');"
           "   at(n.domInteractive, 'page: document parsed (scripts may run now)');"
           "   at(n.domContentLoadedEventStart, 'page: module script evaluated (DOMContentLoaded)');"
           "   at(n.loadEventStart, 'page: load event'); }"
           " for (const r of performance.getEntriesByType('resource'))"
           "   { at(r.startTime, 'page: request ' + r.name.replace(/^.*\\//, '')); at(r.responseEnd, 'page: received ' + r.name.replace(/^.*\\//, '')); }"
           " for (const p of performance.getEntriesByType('paint')) at(p.startTime, 'page: ' + p.name);"
           " for (const m of performance.getEntriesByType('mark')) at(m.startTime, 'page: mark ' + m.name);"
           " lines.sort((a, b) => a[0] - b[0]);"
           " return lines.map(([t, w]) => t.toFixed(1).padStart(8) + '  ' + w).join('\\n') + '\\n'; })()",
           t0_real);
  webkit_web_view_evaluate_javascript(WEBKIT_WEB_VIEW(view), script, -1, NULL, NULL, NULL, on_page_timings, NULL);
  // The timeout fires once.
  return G_SOURCE_REMOVE;
}

static void on_load_changed(WebKitWebView* view, WebKitLoadEvent ev, gpointer data) {
  // Indexed by the event value, which runs 0 to 3 in this order: started, redirected, committed,
  // finished.
  static const char* names[] = {"load started", "load redirected", "load committed", "load finished"};
  mark(names[ev], NULL);
  // The page is asked for its timings once, 1.5 s after it has finished loading.
  if (ev == WEBKIT_LOAD_FINISHED) g_timeout_add(1500, ask_page, view);
}

static gboolean on_draw(GtkWidget* w, cairo_t* cr, gpointer data) {
  static int n;
  // Marks only the first three draws; FALSE lets other draw handlers run.
  if (n++ < 3) mark("view drawn by GTK", NULL);
  return FALSE;
}

static gboolean on_map(GtkWidget* w, GdkEvent* e, gpointer data) {
  mark("window mapped", NULL);
  return FALSE;
}

// The signals are hooked before the real load begins, so the first load-changed event is not
// missed.
void webkit_web_view_load_uri(WebKitWebView* view, const gchar* uri) {
  REAL(void, webkit_web_view_load_uri, WebKitWebView*, const gchar*);
  mark("load_uri", uri);
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), NULL);
  g_signal_connect_after(view, "draw", G_CALLBACK(on_draw), NULL);
  GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view));
  if (top) g_signal_connect(top, "map-event", G_CALLBACK(on_map), NULL);
  real_fn(view, uri);
}

GtkWidget* gtk_window_new(GtkWindowType type) {
  REAL(GtkWidget*, gtk_window_new, GtkWindowType);
  mark("gtk_window_new", NULL);
  return real_fn(type);
}

void gtk_widget_show_all(GtkWidget* w) {
  REAL(void, gtk_widget_show_all, GtkWidget*);
  mark("show_all begins", NULL);
  real_fn(w);
  mark("show_all done", NULL);
}

void gtk_window_present(GtkWindow* w) {
  REAL(void, gtk_window_present, GtkWindow*);
  real_fn(w);
  mark("window presented", NULL);
}

const gchar* webkit_uri_scheme_request_get_path(WebKitURISchemeRequest* r) {
  REAL(const gchar*, webkit_uri_scheme_request_get_path, WebKitURISchemeRequest*);
  const gchar* path = real_fn(r);
  mark("scheme request", path);
  return path;
}

void webkit_uri_scheme_request_finish_with_response(WebKitURISchemeRequest* r, WebKitURISchemeResponse* resp) {
  REAL(void, webkit_uri_scheme_request_finish_with_response, WebKitURISchemeRequest*, WebKitURISchemeResponse*);
  mark("scheme request answered", NULL);
  real_fn(r, resp);
}

void webkit_script_message_reply_return_value(WebKitScriptMessageReply* reply, JSCValue* v) {
  REAL(void, webkit_script_message_reply_return_value, WebKitScriptMessageReply*, JSCValue*);
  // Marks only the first 8 replies, via the same counter.
  if (replies++ < 8) mark("command answered", NULL);
  real_fn(reply, v);
}

GSubprocess* g_subprocess_launcher_spawnv(GSubprocessLauncher* l, const gchar* const* argv, GError** error) {
  REAL(GSubprocess*, g_subprocess_launcher_spawnv, GSubprocessLauncher*, const gchar* const*, GError**);
  // Marks the basename: "/usr/bin/x" gives "x", a name with no '/' is used as it is, and a missing
  // argv gives "?".
  const char* name = argv && argv[0] ? strrchr(argv[0], '/') : NULL;
  mark("spawn", name ? name + 1 : argv && argv[0] ? argv[0] : "?");
  GSubprocess* p = real_fn(l, argv, error);
  mark("spawned", NULL);
  return p;
}

// The application context is built on a thread of its own before the shell starts.
int pthread_join(pthread_t t, void** ret) {
  // once goes 0→1 before the first join and 1→2 after it, so only the first join's begin and end
  // are marked; later calls step once past 2 and mark nothing.
  REAL(int, pthread_join, pthread_t, void**);
  static int once;
  if (!once++) mark("first thread join begins (application context)", NULL);
  int rc = real_fn(t, ret);
  if (once == 1) mark("first thread joined", NULL), ++once;
  return rc;
}

void gtk_main(void) {
  REAL(void, gtk_main, void);
  // The real call blocks until the loop quits.
  mark("event loop starts", NULL);
  real_fn();
}

WebKitUserContentManager* webkit_user_content_manager_new(void) {
  REAL(WebKitUserContentManager*, webkit_user_content_manager_new, void);
  mark("web view being made", NULL);
  return real_fn();
}
