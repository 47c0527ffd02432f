#pragma once
// The shim sizes that can be built for a bore.
#include <string_view>
#include <tuple>
#include <vector>

#include "json/schema.h"

namespace valving {

struct ShimSize {
  double od_m = 0.0;         // outer diameter, m
  double id_m = 0.0;         // inner (hole) diameter, m
  double thickness_m = 0.0;  // thickness, m
};

// Outer-diameter factors (fractions of the bore), in catalogue order.
inline constexpr double kShimOdFactors[] = {0.90, 0.93, 0.95, 0.97, 0.99};
// Thicknesses, m (0.006 to 0.020 in), in catalogue order.
inline constexpr double kShimThicknessesM[] = {0.0001524, 0.0002032, 0.000254,
                                               0.0003048, 0.000381,  0.000508};
// Every catalogue shim has a 0.5 in hole.
inline constexpr double kShimIdM = 0.0127;

// 30 sizes: each outer-diameter factor in turn, with every thickness in turn.
// The bore is not checked: 0, negative or NaN bores give such diameters.
std::vector<ShimSize> shim_inventory_for_bore(double bore_m);

namespace json {
template <>
struct Record<ShimSize> {
  static constexpr std::string_view name = "ShimSize";
  static constexpr auto fields() {
    return std::tuple{field("od_m", &ShimSize::od_m), field("id_m", &ShimSize::id_m),
                      field("thickness_m", &ShimSize::thickness_m)};
  }
};
}  // namespace json

}  // namespace valving
