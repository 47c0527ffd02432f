// Writes the installed application's icon images, drawn by the routine that
// draws the window's own icon:
//
//   vorrel-icons DIR    writes DIR/32x32.png, DIR/128x128.png and
//                       DIR/128x128@2x.png (256 px)
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "shell/icon.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: vorrel-icons DIR\n", stderr);
    return 2;
  }
  struct File {
    const char* name;
    int size;
  };
  for (File f : {File{"32x32.png", 32}, File{"128x128.png", 128}, File{"128x128@2x.png", 256}}) {
    std::vector<std::uint8_t> px = vorrel::shell::draw_icon(f.size);
    GdkPixbuf* image = gdk_pixbuf_new_from_data(px.data(), GDK_COLORSPACE_RGB, TRUE, 8, f.size, f.size, f.size * 4,
                                                nullptr, nullptr);
    std::string path = std::string(argv[1]) + "/" + f.name;
    GError* error = nullptr;
    bool saved = gdk_pixbuf_save(image, path.c_str(), "png", &error, nullptr);
    g_object_unref(image);
    if (!saved) {
      std::fprintf(stderr, "vorrel-icons: %s: %s\n", path.c_str(), error ? error->message : "not written");
      if (error) g_error_free(error);
      return 1;
    }
  }
  return 0;
}
