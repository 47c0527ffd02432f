#include "shell/icon.h"

#include "shell/theme.h"

namespace vorrel::shell {
namespace {

// The two edge rings blend the diamond into the background so it does not
// look jagged when scaled.
constexpr Rgb kRim{0xFF, 0x6F, 0x2C};
constexpr Rgb kOuterEdge{0xD1, 0x5A, 0x29};

constexpr IconPixels make_icon() {
  IconPixels px{};
  for (int y = 0; y < kIconSize; ++y) {
    for (int x = 0; x < kIconSize; ++x) {
      // Distance from the centre (15.5, 15.5) in the diamond's own metric,
      // doubled to stay in integers: pixel centres give odd + odd = even.
      int dx = 2 * x + 1 - kIconSize;
      int dy = 2 * y + 1 - kIconSize;
      int d = ((dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy)) / 2;
      Rgb c = d <= 7 ? kAccent : d == 8 ? kRim : d == 9 ? kOuterEdge : kPageBackground;
      std::size_t i = static_cast<std::size_t>((y * kIconSize + x) * 4);
      px[i] = c.r;
      px[i + 1] = c.g;
      px[i + 2] = c.b;
      px[i + 3] = 0xFF;
    }
  }
  return px;
}

constexpr IconPixels kIcon = make_icon();

}  // namespace

const IconPixels& default_icon() { return kIcon; }

}  // namespace vorrel::shell
