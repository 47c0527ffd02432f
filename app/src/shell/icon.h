#pragma once
// The application's icon: the interface's accent diamond on its background
// colour, RGBA, rows top to bottom, opaque. One drawing for every size, so
// that the window's icon and the installed icon files cannot drift apart.
#include <array>
#include <cstdint>
#include <vector>

namespace vorrel::shell {

inline constexpr int kIconSize = 32;
using IconPixels = std::array<std::uint8_t, kIconSize * kIconSize * 4>;

// The default window icon, 32 x 32: a constant of the executable.
const IconPixels& default_icon();

// The same drawing at size x size pixels, size a positive multiple of 32
// (the drawing scales by whole pixels); empty for any other size.
std::vector<std::uint8_t> draw_icon(int size);

}  // namespace vorrel::shell
