#pragma once
// Colours of the interface's theme that the shell draws itself.
#include <cstdint>

namespace vorrel::shell {

struct Rgb {
  std::uint8_t r, g, b;
};

// The page's background (--bg of its stylesheet): the icon's ground, and
// what the window and the web view show until the page paints, so that a
// start shows no light frame.
inline constexpr Rgb kPageBackground{0x0D, 0x0F, 0x13};
inline constexpr Rgb kAccent{0xFF, 0x6A, 0x2B};
// The page's text colour (--text), for what the shell writes in the window itself.
inline constexpr Rgb kPageText{0xE6, 0xE8, 0xEB};

}  // namespace vorrel::shell
