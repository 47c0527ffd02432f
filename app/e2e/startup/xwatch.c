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
//   ready_ms       the first frame equal to the settled one, which then no
//                  longer changes
//   loading_frames how many distinct frames came between first paint and
//                  ready (0: the ready screen was the first frame painted)
// The program is ended with SIGTERM once SETTLE_MS have passed after map.
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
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

static uint64_t fnv(const unsigned char* p, size_t n) {
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < n; i += 4) {
    uint32_t px;
    memcpy(&px, p + i, 4);
    h = (h ^ (px & 0xffffff)) * 1099511628211ull;
  }
  return h;
}

struct grab {
  double t;
  uint64_t hash;
  int sidebar;  // the sidebar's own colour is on screen
};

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
  shm.shmid = shmget(IPC_PRIVATE, img->bytes_per_line * img->height, IPC_CREAT | 0600);
  shm.shmaddr = img->data = shmat(shm.shmid, NULL, 0);
  shm.readOnly = False;
  XShmAttach(dpy, &shm);
  shmctl(shm.shmid, IPC_RMID, NULL);

  size_t cap = 4096, n = 0;
  struct grab* grabs = malloc(cap * sizeof *grabs);
  while (now_ms() - t0 < map_ms + settle) {
    if (!XShmGetImage(dpy, win, img, 0, 0, AllPlanes)) break;
    double t = now_ms() - t0;
    // Halfway down the sidebar (196 px wide), clear of its buttons.
    unsigned long px = XGetPixel(img, 20, h * 2 / 3) & 0xffffff;
    if (n == cap) grabs = realloc(grabs, (cap *= 2) * sizeof *grabs);
    grabs[n++] = (struct grab){t, fnv((unsigned char*)img->data, (size_t)img->bytes_per_line * h), px == 0x14171d};
    usleep(2000);
  }
  kill(pid, SIGTERM);
  waitpid(pid, NULL, 0);

  double first_paint = -1, ready = -1;
  int frames = 0;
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
    if (first_paint < 0) first_paint = ready;
  }
  printf("{\"map_ms\":%.1f,\"first_paint_ms\":%.1f,\"ready_ms\":%.1f,\"loading_frames\":%d,\"grabs\":%zu}\n", map_ms,
         first_paint, ready, frames, n);
  return 0;
}
