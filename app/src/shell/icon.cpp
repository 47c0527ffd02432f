#include "shell/icon.h"

#include "shell/theme.h"

namespace vorrel::shell {
namespace {

// The two edge rings blend the diamond into the background so it does not
// look jagged; they stay one pixel wide at every size.
constexpr Rgb kRim{0xFF, 0x6F, 0x2C};
constexpr Rgb kOuterEdge{0xD1, 0x5A, 0x29};

// `out` holds size * size * 4 bytes. At 32 px the diamond's corners touch
// rows and columns 7 and 24; a larger size draws each of those 32 rows and
// columns `size / 32` pixels high and wide.
template <typename Pixels>
constexpr void draw(int size, Pixels& out) {
  const int scale = size / kIconSize;
  const int outer = 9 * scale;  // the outer edge's distance from the centre
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Distance from the centre in the diamond's own metric, doubled to
      // stay in integers: pixel centres give odd + odd = even.
      int dx = 2 * x + 1 - size;
      int dy = 2 * y + 1 - size;
      int d = ((dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy)) / 2;
      Rgb c = d < outer - 1 ? kAccent : d == outer - 1 ? kRim : d == outer ? kOuterEdge : kPageBackground;
      auto i = static_cast<std::size_t>((y * size + x) * 4);
      out[i] = c.r;
      out[i + 1] = c.g;
      out[i + 2] = c.b;
      out[i + 3] = 0xFF;
    }
  }
}

constexpr IconPixels make_icon() {
  IconPixels px{};
  draw(kIconSize, px);
  return px;
}

constexpr IconPixels kIcon = make_icon();

}  // namespace

const IconPixels& default_icon() { return kIcon; }

std::vector<std::uint8_t> draw_icon(int size) {
  std::vector<std::uint8_t> px;
  if (size <= 0 || size % kIconSize != 0) return px;
  px.resize(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
  draw(size, px);
  return px;
}

}  // namespace vorrel::shell
