/*
 * Checks that draw_icon returns row-major RGBA bytes of an opaque diamond in four fixed colours.
 * The drawing is mirrored about both centre lines and the diagonal, and it is a 32 px design
 * scaled by whole factors. The 32 px drawing must equal default_icon, and sizes that are not
 * positive multiples of 32 must give nothing.
 */
#include <gtest/gtest.h>

#include "shell/icon.h"

namespace vorrel::shell {
namespace {

struct Px {
  int r, g, b, a;
  bool operator==(const Px&) const = default;
};

struct Drawing {
  int size;
  std::vector<std::uint8_t> px;
  Px at(int x, int y) const {
    // Pixel (x, y) starts at byte (y × size + x) × 4, so at 32 px the pixel (1, 2) starts at byte
    // 260.
    std::size_t i = static_cast<std::size_t>((y * size + x) * 4);
    return {px[i], px[i + 1], px[i + 2], px[i + 3]};
  }
};

TEST(Icon, IsTheAccentDiamondOnTheBackgroundAtEverySize) {
  const Px bg{0x0D, 0x0F, 0x13, 0xFF}, accent{0xFF, 0x6A, 0x2B, 0xFF};
  const Px rim{0xFF, 0x6F, 0x2C, 0xFF}, edge{0xD1, 0x5A, 0x29, 0xFF};
  for (int size : {32, 128, 256}) {
    SCOPED_TRACE(testing::Message() << size << " px");
    const Drawing d{size, draw_icon(size)};
    ASSERT_EQ(d.px.size(), static_cast<std::size_t>(size * size * 4));
    // s is the whole scale factor: 1 at 32 px, 4 at 128 px and 8 at 256 px.
    const int s = size / 32, last = size - 1, mid = size / 2;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        Px p = d.at(x, y);
        ASSERT_EQ(p.a, 0xFF) << x << "," << y;
        ASSERT_TRUE(p == bg || p == accent || p == rim || p == edge) << x << "," << y;
        // Symmetric about both axes through the centre and the diagonal.
        ASSERT_EQ(p, d.at(last - x, y)) << x << "," << y;
        ASSERT_EQ(p, d.at(x, last - y)) << x << "," << y;
        // Swapping x and y checks the mirror about the main diagonal.
        ASSERT_EQ(p, d.at(y, x)) << x << "," << y;
      }
    EXPECT_EQ(d.at(0, 0), bg);
    EXPECT_EQ(d.at(mid, mid), accent);
    // The corners touch what is row and column 7 and 24 at 32 px, scaled,
    // and the two edge rings stay one pixel wide.
    for (int i : {mid - 1, mid}) {
      // At 128 px, with s = 4, the top tip has background on row 27, edge on 28, rim on 29 and
      // accent from row 30.
      EXPECT_EQ(d.at(i, 7 * s - 1), bg);
      EXPECT_EQ(d.at(i, 7 * s), edge);
      EXPECT_EQ(d.at(i, 7 * s + 1), rim);
      EXPECT_EQ(d.at(i, 7 * s + 2), accent);
      EXPECT_EQ(d.at(i, 25 * s - 1), edge);
      EXPECT_EQ(d.at(i, 25 * s), bg);
      EXPECT_EQ(d.at(7 * s, i), edge);
    }
    int across = 0;
    // The row just above centre has 18 non-background pixels at 32 px, which is 72 at 128 px.
    for (int x = 0; x < size; ++x) across += d.at(x, mid - 1) != bg;
    EXPECT_EQ(across, 18 * s);
  }
}

TEST(Icon, TheDrawingAt32PxIsTheWindowIcon) {
  std::vector<std::uint8_t> drawn = draw_icon(32);
  const IconPixels& window = default_icon();
  EXPECT_EQ(window.size(), 4096u);
  // Passing both ends to std::equal also makes the lengths match.
  EXPECT_TRUE(std::equal(drawn.begin(), drawn.end(), window.begin(), window.end()));
}

TEST(Icon, DrawsOnlyAtWholeMultiplesOf32) {
  // Zero, negative sizes and non-multiples of 32 give an empty vector, while 64 px gives 16384
  // bytes.
  for (int size : {0, -32, 16, 48, 100}) EXPECT_TRUE(draw_icon(size).empty()) << size;
  EXPECT_EQ(draw_icon(64).size(), 64u * 64u * 4u);
}

}  // namespace
}  // namespace vorrel::shell
