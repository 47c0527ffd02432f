#pragma once
// The default window icon: 32 x 32 RGBA, rows top to bottom, opaque.
#include <array>
#include <cstdint>

namespace vorrel::shell {

inline constexpr int kIconSize = 32;
using IconPixels = std::array<std::uint8_t, kIconSize * kIconSize * 4>;

// The interface's accent diamond on its background colour.
const IconPixels& default_icon();

}  // namespace vorrel::shell
