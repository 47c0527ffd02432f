/*
 * Lists the catalogue shims for one bore: each outer-diameter factor paired with each thickness,
 * all with the one hole size.
 */
#include "library/shims.h"

#include <iterator>

namespace valving {

std::vector<ShimSize> shim_inventory_for_bore(double bore_m) {
  std::vector<ShimSize> sizes;
  sizes.reserve(std::size(kShimOdFactors) * std::size(kShimThicknessesM));
  for (double factor : kShimOdFactors) {
    for (double t : kShimThicknessesM) sizes.push_back(ShimSize{bore_m * factor, kShimIdM, t});
  }
  return sizes;
}

}  // namespace valving
