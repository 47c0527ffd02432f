#pragma once
// Unit factors shared by the core and the back end.

namespace valving::units {

inline constexpr double kMetresPerInch = 0.0254;          // 1 in
inline constexpr double kNewtonsPerPoundForce = 4.4482216152605;  // 1 lbf
inline constexpr double kPascalsPerPsi = 6894.757293168;   // 1 psi
inline constexpr double kStandardGravity = 9.80665;        // m/s^2

}  // namespace valving::units
