#include "shell/drawing.h"

#include <glib.h>

namespace vorrel::shell {

std::optional<Drawing> drawing_from_args(int argc, const char* const* argv) {
  constexpr std::string_view kSwitch = "--drawing=";
  Drawing asked = Drawing::by_machine;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i] ? argv[i] : "";
    if (!arg.starts_with(kSwitch)) continue;
    std::string_view value = arg.substr(kSwitch.size());
    if (value == "software")
      asked = Drawing::software;
    else if (value == "gl")
      asked = Drawing::gl_compositing;
    else
      return std::nullopt;
  }
  return asked;
}

// Without a GPU, drawn without GL compositing, WebKit paints on the page's
// own thread, over much of the view for a change as small as an entry's
// value (25-40 ms on a machine without one), and a command's answer waits
// behind that paint: a live edit's chart came twice as late as with GL
// compositing on Mesa's CPU renderer, where that thread only records what
// to paint. GL's set-up holds the first frame back by a fifth of a second,
// though, so the first frames are drawn without it and the view turns to GL
// compositing once the page has settled; the frame on screen stays until the
// first composited one replaces it. Painting through GL on the CPU renderer
// compiles shaders first and is slower than painting on the CPU directly.
DrawingPlan plan_drawing(Drawing asked, bool has_gpu) {
  switch (asked) {
    case Drawing::by_machine:
      if (has_gpu) return {};
      return {.software_first = true, .gl_once_settled = true, .paint_on_cpu = true};
    case Drawing::software:
      return {.software_first = true};
    case Drawing::gl_compositing:
      return {.paint_on_cpu = !has_gpu};
  }
  return {};
}

bool has_render_node(const char* dri_dir) {
  GDir* dir = g_dir_open(dri_dir, 0, nullptr);
  if (!dir) return false;
  bool found = false;
  while (const char* name = g_dir_read_name(dir))
    if (g_str_has_prefix(name, "renderD")) found = true;
  g_dir_close(dir);
  return found;
}

}  // namespace vorrel::shell
