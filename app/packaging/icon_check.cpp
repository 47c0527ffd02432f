// Checks icon images against the drawing they were made from: each file is
// decoded, and its pixels must be those the icon routine draws at its size;
// a 32 px image must be the window's own icon, byte for byte.
//
//   vorrel-icon-check FILE...   prints one line per file; status 1 if any differs
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "shell/icon.h"

namespace {

// Empty when the image is the drawing, else what differs.
std::string compare(GdkPixbuf* image) {
  int w = gdk_pixbuf_get_width(image), h = gdk_pixbuf_get_height(image);
  if (w != h) return std::to_string(w) + " x " + std::to_string(h) + " is not square";
  std::vector<std::uint8_t> drawn = vorrel::shell::draw_icon(w);
  if (drawn.empty()) return "no drawing is made at " + std::to_string(w) + " px";
  std::span<const std::uint8_t> want = drawn;
  if (w == vorrel::shell::kIconSize) want = vorrel::shell::default_icon();
  // Tools may store an opaque image without alpha or with another row stride.
  int channels = gdk_pixbuf_get_n_channels(image), stride = gdk_pixbuf_get_rowstride(image);
  const guint8* px = gdk_pixbuf_read_pixels(image);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const guint8* got = px + y * stride + x * channels;
      const std::uint8_t* exp = &want[static_cast<std::size_t>((y * w + x) * 4)];
      std::uint8_t alpha = channels == 4 ? got[3] : 0xFF;
      if (got[0] != exp[0] || got[1] != exp[1] || got[2] != exp[2] || alpha != exp[3]) {
        char text[96];
        std::snprintf(text, sizeof text, "pixel %d,%d is %02X%02X%02X/%02X, drawn %02X%02X%02X/%02X", x, y, got[0],
                      got[1], got[2], alpha, exp[0], exp[1], exp[2], exp[3]);
        return text;
      }
    }
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: vorrel-icon-check FILE...\n", stderr);
    return 2;
  }
  int failures = 0;
  for (int i = 1; i < argc; ++i) {
    GError* error = nullptr;
    GdkPixbuf* image = gdk_pixbuf_new_from_file(argv[i], &error);
    std::string why = image ? compare(image) : std::string("cannot decode: ") + (error ? error->message : "?");
    if (error) g_error_free(error);
    if (why.empty()) {
      std::printf("ok   %s: the drawing at %d px\n", argv[i], gdk_pixbuf_get_width(image));
    } else {
      std::printf("FAIL %s: %s\n", argv[i], why.c_str());
      ++failures;
    }
    if (image) g_object_unref(image);
  }
  return failures > 0;
}
