/*
 * Gives each brand its stored name and reduces a motion-ratio input to one number, an Angle input
 * being divided by the cosine of its mount angle.
 */
#include "domain/shock.h"

#include <cmath>

namespace valving {

std::string_view brand_name(Brand brand) { return brand == Brand::King ? "King" : "Fox"; }

double effective_motion_ratio(const MotionRatioInput& input) {
  if (const auto* angle = std::get_if<MotionRatioInput::Angle>(&input.value)) {
    const double radians = angle->mount_angle_deg * 0.017453292519943295;
    return angle->wheel_to_shock_geom / std::cos(radians);
  }
  return std::get<MotionRatioInput::Direct>(input.value).ratio;
}

}  // namespace valving
