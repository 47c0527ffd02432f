// Times a start of the application from outside, as a user sees it: the
// program is exec'd here, the X server says when its window is mapped, and
// the window's pixels are read every few milliseconds until they settle.
//
//   xwatch SETTLE_MS PROGRAM [ARGS...]
//
// Prints one JSON line, every time in milliseconds after exec:
//   map_ms         the top-level window is mapped
//   first_paint_ms the first frame of the page: the sidebar shows its own
//                  colour (#14171d) instead of the blank window's
//   ready_ms       the first frame of the settled screen, which then no
//                  longer changes (a frame painted again with under 1% of
//                  its pixels shaded otherwise shows the same screen)
//   loading_frames how many distinct screens came between first paint and
//                  ready (0: the ready screen was the first frame painted)
//   light_frames   how many frames before ready were lighter than the page's
//                  background (#0d0f13) somewhere the ready screen shows
//                  that background: a flash of a blank window or view
//   content_ms     the first frame with the page's text colour (#e6e8eb)
//                  right of the sidebar: a screen's content, not "Loading core…"
//   chart_ms       the first frame with a chart's target curve: 300 pixels
//                  of its colour (#4ea1ff; the legend's swatch under the
//                  chart has 100); -1 when none was drawn
// The program is ended with SIGTERM once SETTLE_MS have passed after the
// content first showed, however long a busy machine takes to show it (or
// 60 s after map, if it never does). A program that ends before its window
// maps ends xwatch with status 1.
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <poll.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// A hash of the frame without its right-hand 16 px: the web view's overlay
// scrollbar fades in and out there on its own, long after the page settled.
static uint64_t frame_hash(XImage* img, int w, int h) {
  uint64_t hash = 1469598103934665603ull;
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = (const uint32_t*)(img->data + (size_t)y * img->bytes_per_line);
    for (int x = 0; x < w - 16; ++x) hash = (hash ^ (row[x] & 0xffffff)) * 1099511628211ull;
  }
  return hash;
}

// A frame in which fewer than 1 in 100 of those pixels differ from the first
// frame of the screen shown shows that screen still: once the page has
// settled, the view turns to GL compositing and paints the same screen again
// with text and rounded corners shaded a little otherwise.
static int same_screen(XImage* img, const uint32_t* screen, int w, int h) {
  long changed = 0, limit = (long)(w - 16) * h / 100;
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = (const uint32_t*)(img->data + (size_t)y * img->bytes_per_line);
    for (int x = 0; x < w - 16; ++x)
      if ((row[x] & 0xffffff) != (screen[(size_t)y * w + x] & 0xffffff) && ++changed >= limit) return 0;
  }
  return 1;
}

static void keep_screen(XImage* img, uint32_t* screen, int w, int h) {
  for (int y = 0; y < h; ++y) memcpy(screen + (size_t)y * w, img->data + (size_t)y * img->bytes_per_line, (size_t)w * 4);
}

// Points sampled in every frame for the light-frame check.
enum { kCols = 24, kRows = 16, kPoints = kCols * kRows };
static const unsigned long kPageBackground = 0x0d0f13, kText = 0xe6e8eb, kTarget = 0x4ea1ff;

struct grab {
  double t;
  uint64_t hash;
  int sidebar;  // the sidebar's own colour is on screen
  unsigned long points[kPoints];
};

static unsigned brightness(unsigned long px) { return (px >> 16 & 0xff) + (px >> 8 & 0xff) + (px & 0xff); }

// Whether at least `least` pixels right of the sidebar (196 px wide) have
// the colour. Read straight from the 32-bit pixels: XGetPixel over a whole
// frame would slow the grabs down tenfold.
static int shows(XImage* img, int w, int h, unsigned long colour, int least) {
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = (const uint32_t*)(img->data + (size_t)y * img->bytes_per_line);
    for (int x = 200; x < w; ++x)
      if ((row[x] & 0xffffff) == colour && --least == 0) return 1;
  }
  return 0;
}

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: xwatch SETTLE_MS PROGRAM [ARGS...]\n");
    return 2;
  }
  double settle = atof(argv[1]);
  Display* dpy = XOpenDisplay(NULL);
  if (!dpy) {
    fprintf(stderr, "xwatch: cannot open display\n");
    return 2;
  }
  Window root = DefaultRootWindow(dpy);
  XSelectInput(dpy, root, SubstructureNotifyMask);
  XSync(dpy, False);

  double t0 = now_ms();
  pid_t pid = fork();
  if (pid == 0) {
    char t[32];
    snprintf(t, sizeof t, "%.3f", t0);
    setenv("XWATCH_T0", t, 1);  // for trace_preload.c
    execvp(argv[2], argv + 2);
    _exit(127);
  }

  Window win = 0;
  double map_ms = -1;
  while (!win) {
    if (waitpid(pid, NULL, WNOHANG) == pid) {
      fprintf(stderr, "xwatch: %s ended before its window mapped\n", argv[2]);
      return 1;
    }
    if (!XPending(dpy)) {
      struct pollfd fd = {ConnectionNumber(dpy), POLLIN, 0};
      poll(&fd, 1, 50);
      continue;
    }
    XEvent ev;
    XNextEvent(dpy, &ev);
    if (ev.type != MapNotify || ev.xmap.override_redirect) continue;
    XWindowAttributes a;
    if (!XGetWindowAttributes(dpy, ev.xmap.window, &a) || a.width < 1000) continue;
    win = ev.xmap.window;
    map_ms = now_ms() - t0;
  }
  XWindowAttributes attrs;
  XGetWindowAttributes(dpy, win, &attrs);
  int w = attrs.width, h = attrs.height;

  XShmSegmentInfo shm;
  XImage* img = XShmCreateImage(dpy, attrs.visual, attrs.depth, ZPixmap, NULL, &shm, w, h);
  if (img->bits_per_pixel != 32) {
    fprintf(stderr, "xwatch: needs 32-bit pixels, the window has %d\n", img->bits_per_pixel);
    return 2;
  }
  shm.shmid = shmget(IPC_PRIVATE, img->bytes_per_line * img->height, IPC_CREAT | 0600);
  shm.shmaddr = img->data = shmat(shm.shmid, NULL, 0);
  shm.readOnly = False;
  XShmAttach(dpy, &shm);
  shmctl(shm.shmid, IPC_RMID, NULL);

  size_t cap = 4096, n = 0;
  struct grab* grabs = malloc(cap * sizeof *grabs);
  // The first frame of the screen shown, and the hash that stands for it.
  uint32_t* screen = malloc((size_t)w * h * 4);
  uint64_t screen_hash = 0, last_hash = 0;
  double content_ms = -1, chart_ms = -1;
  for (;;) {
    double since = now_ms() - t0;
    if (content_ms >= 0 ? since >= content_ms + settle : since >= map_ms + 60000) break;
    if (!XShmGetImage(dpy, win, img, 0, 0, AllPlanes)) break;
    double t = now_ms() - t0;
    // Halfway down the sidebar (196 px wide), clear of its buttons.
    unsigned long px = XGetPixel(img, 20, h * 2 / 3) & 0xffffff;
    if (n == cap) grabs = realloc(grabs, (cap *= 2) * sizeof *grabs);
    struct grab* g = &grabs[n++];
    uint64_t hash = frame_hash(img, w, h);
    if (n == 1 || hash != last_hash) {
      last_hash = hash;
      if (n > 1 && same_screen(img, screen, w, h)) {
        hash = screen_hash;
      } else {
        keep_screen(img, screen, w, h);
        screen_hash = hash;
      }
    } else {
      hash = screen_hash;
    }
    *g = (struct grab){t, hash, px == 0x14171d, {0}};
    for (int i = 0; i < kPoints; ++i)
      g->points[i] = XGetPixel(img, (i % kCols * 2 + 1) * w / (2 * kCols), (i / kCols * 2 + 1) * h / (2 * kRows)) & 0xffffff;
    if (content_ms < 0 && shows(img, w, h, kText, 1)) content_ms = t;
    if (chart_ms < 0 && shows(img, w, h, kTarget, 300)) chart_ms = t;
    usleep(2000);
  }
  kill(pid, SIGTERM);
  waitpid(pid, NULL, 0);

  double first_paint = -1, ready = -1;
  int frames = 0, light = 0;
  if (n > 0) {
    uint64_t last = grabs[n - 1].hash;
    size_t r = n - 1;
    while (r > 0 && grabs[r - 1].hash == last) --r;
    ready = grabs[r].t;
    uint64_t prev = 0;
    for (size_t i = 0; i < r; ++i) {
      if (!grabs[i].sidebar) continue;
      if (first_paint < 0) first_paint = grabs[i].t;
      if (grabs[i].hash != prev) ++frames, prev = grabs[i].hash;
    }
    // The ready screen may be the first frame painted; a start whose
    // sidebar never showed has no first paint (-1).
    if (first_paint < 0 && grabs[r].sidebar) first_paint = ready;
    for (size_t i = 0; i < r; ++i) {
      for (int k = 0; k < kPoints; ++k) {
        if (grabs[r].points[k] != kPageBackground) continue;
        if (brightness(grabs[i].points[k]) > brightness(kPageBackground)) {
          ++light;
          break;
        }
      }
    }
  }
  printf(
      "{\"map_ms\":%.1f,\"first_paint_ms\":%.1f,\"ready_ms\":%.1f,\"loading_frames\":%d,\"light_frames\":%d,"
      "\"content_ms\":%.1f,\"chart_ms\":%.1f,\"grabs\":%zu}\n",
      map_ms, first_paint, ready, frames, light, content_ms, chart_ms, n);
  return 0;
}
