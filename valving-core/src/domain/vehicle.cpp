/*
 * Names corners and works out one corner's mass: base masses are laid out in Corner order from
 * either mass form, then each added load is spread over all four corners as sprung mass.
 */
#include "domain/vehicle.h"

#include <cmath>

#include "bounds.h"

namespace valving {

std::string_view corner_name(Corner corner) {
  switch (corner) {
    case Corner::FrontLeft: return "FrontLeft";
    case Corner::FrontRight: return "FrontRight";
    case Corner::RearLeft: return "RearLeft";
    case Corner::RearRight: return "RearRight";
  }
  return "FrontLeft";
}

CornerMass Vehicle::corner_mass(Corner corner) const {
  CornerMass base[4];
  if (const auto* axle = std::get_if<MassEntry::AxleSplit>(&mass.value)) {
    // Each axle's mass is halved per corner; the unsprung figures are already per corner.
    base[0] = base[1] = CornerMass{axle->front_axle_kg * 0.5, axle->front_unsprung_kg};
    base[2] = base[3] = CornerMass{axle->rear_axle_kg * 0.5, axle->rear_unsprung_kg};
  } else {
    const auto& per = std::get<MassEntry::PerCorner>(mass.value).corners;
    for (int i = 0; i < 4; ++i) base[i] = per[i];
  }
  for (const AddedLoadItem& item : added_load) {
    const double f = clamp_keep_nan(item.position_fraction, 0.0, 1.0);
    const double g = clamp_keep_nan(item.lateral_bias, -1.0, 1.0);
    // 100 kg at f = 0.25 and g = 0.5 gives 75 kg front and 25 kg rear, split 0.25 left and 0.75
    // right: 18.75, 56.25, 6.25 and 18.75 kg.
    const double front = (1.0 - f) * item.mass_kg;
    const double rear = item.mass_kg * f;
    const double left = (1.0 - g) * 0.5;
    const double right = (1.0 + g) * 0.5;
    base[0].total_kg += left * front;
    base[1].total_kg += front * right;
    base[2].total_kg += rear * left;
    base[3].total_kg += rear * right;
  }
  return base[static_cast<int>(corner)];
}

}  // namespace valving
