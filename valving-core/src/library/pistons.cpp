#include "library/pistons.h"

#include <cstdint>
#include <iterator>
#include <utility>

namespace valving {

namespace {

// The literals are the stored doubles of the catalogue: bores and shafts in
// inches times 0.0254, ports 40 % of the piston face, seats 0.3 of the bore.
// They are not the short decimals (3 * 0.0254 is 0.07619999999999999), and a
// stored piston must compare equal to a freshly seeded one.
struct Row {
  const char* id;
  const char* name;
  Brand brand;
  double bore_m;
  double shaft_m;
  std::uint32_t port_count;
  double port_area_total_m2;
  double seat_radius_m;
};

constexpr Row kRows[] = {
    {"fox-2.0", "Fox 2.0", Brand::Fox, 0.0508, 0.015875, 6, 0.0008107319665559963,
     0.015239999999999998},
    // The high-flow piston's bore is 0.05867 m as made, not 2.31 in.
    {"fox-2.5-hf", "Fox 2.5 high-flow", Brand::Fox, 0.05867, 0.022224999999999998, 8,
     0.001081389252865526, 0.017601},
    {"fox-3.0", "Fox 3.0", Brand::Fox, 0.07619999999999999, 0.022224999999999998, 8,
     0.0018241469247509915, 0.022859999999999995},
    {"king-2.5", "King 2.5", Brand::King, 0.0635, 0.022224999999999998, 8,
     0.0012667686977437444, 0.01905},
    {"king-3.0", "King 3.0", Brand::King, 0.07619999999999999, 0.022224999999999998, 10,
     0.0018241469247509915, 0.022859999999999995},
    {"king-3.5", "King 3.5", Brand::King, 0.08889999999999999, 0.0254, 10,
     0.0024828666475777386, 0.026669999999999996},
};

constexpr double kBleedMinM2 = 3.141592653589793e-8;  // a 0.2 mm hole
constexpr double kBleedMaxM2 = 4.908738521234052e-6;  // a 2.5 mm hole

}  // namespace

std::vector<Piston> seed_pistons() {
  std::vector<Piston> pistons;
  pistons.reserve(std::size(kRows));
  for (const Row& row : kRows) {
    Piston p;
    p.id = row.id;
    p.brand = row.brand;
    p.name = row.name;
    p.bore_m = row.bore_m;
    p.shaft_m = row.shaft_m;
    p.port_count = row.port_count;
    p.port_area_total_m2 = row.port_area_total_m2;
    p.bleed_area_min_m2 = kBleedMinM2;
    p.bleed_area_max_m2 = kBleedMaxM2;
    p.seat_radius_m = row.seat_radius_m;
    p.calibration_state = CalibrationState::theoretical;
    p.calibration = CalibrationParams::identity();
    p.backing_runs = 0;
    pistons.push_back(std::move(p));
  }
  return pistons;
}

}  // namespace valving
