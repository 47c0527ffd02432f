/*
 * Pins down the built-in piston catalogue from seed_pistons and the shim sizes from
 * shim_inventory_for_bore to exact doubles, then checks that those doubles are what their defining
 * inch-based expressions give. One test also fixes the JSON text of a ShimSize.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "json/json.h"
#include "library/pistons.h"
#include "library/shims.h"

namespace valving {
namespace {

// The double nearest pi; the areas below are rebuilt from it and compared exactly.
constexpr double kPi = 3.141592653589793;

// The first three pistons are Fox and the rest King. All start theoretical, with neutral factors
// and no backing runs. Bleed area bounds are circles of radius 0.1 mm and 1.25 mm, so the lower
// bound is pi times 1e-8.
TEST(SeedPistonsTest, SixPistonsInOrder) {
  const auto pistons = seed_pistons();
  ASSERT_EQ(pistons.size(), 6u);
  const char* ids[] = {"fox-2.0", "fox-2.5-hf", "fox-3.0", "king-2.5", "king-3.0", "king-3.5"};
  const std::uint32_t ports[] = {6, 8, 8, 8, 10, 10};
  for (std::size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(ids[i]);
    const Piston& p = pistons[i];
    EXPECT_EQ(p.id, ids[i]);
    EXPECT_EQ(p.port_count, ports[i]);
    EXPECT_EQ(p.brand, i < 3 ? Brand::Fox : Brand::King);
    EXPECT_EQ(p.calibration_state, CalibrationState::theoretical);
    EXPECT_EQ(p.calibration.area_scale, 1.0);
    EXPECT_EQ(p.calibration.bleed_coeff_scale, 1.0);
    EXPECT_EQ(p.calibration.discharge_coeff_scale, 1.0);
    EXPECT_EQ(p.calibration.stack_lift_offset_pa, 0.0);
    EXPECT_EQ(p.backing_runs, 0u);
    EXPECT_EQ(p.bleed_area_min_m2, kPi * (0.0001 * 0.0001));
    EXPECT_EQ(p.bleed_area_max_m2, kPi * (0.00125 * 0.00125));
  }
  EXPECT_EQ(pistons[1].name, "Fox 2.5 high-flow");
}

// The catalogue as stored: names and the exact doubles of every row.
TEST(SeedPistonsTest, CatalogueRows) {
  struct Row {
    const char* id;
    const char* name;
    double bore, shaft, ports, seat;
  } rows[] = {
      {"fox-2.0", "Fox 2.0", 0.0508, 0.015875, 0.0008107319665559963, 0.015239999999999998},
      {"fox-2.5-hf", "Fox 2.5 high-flow", 0.05867, 0.022224999999999998, 0.001081389252865526,
       0.017601},
      {"fox-3.0", "Fox 3.0", 0.07619999999999999, 0.022224999999999998, 0.0018241469247509915,
       0.022859999999999995},
      {"king-2.5", "King 2.5", 0.0635, 0.022224999999999998, 0.0012667686977437444, 0.01905},
      {"king-3.0", "King 3.0", 0.07619999999999999, 0.022224999999999998, 0.0018241469247509915,
       0.022859999999999995},
      {"king-3.5", "King 3.5", 0.08889999999999999, 0.0254, 0.0024828666475777386,
       0.026669999999999996},
  };
  // Fox 3.0 and King 3.0 share bore, shaft, port area and seat radius.
  const auto pistons = seed_pistons();
  ASSERT_EQ(pistons.size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(rows[i].id);
    EXPECT_EQ(pistons[i].id, rows[i].id);
    EXPECT_EQ(pistons[i].name, rows[i].name);
    EXPECT_EQ(pistons[i].bore_m, rows[i].bore);
    EXPECT_EQ(pistons[i].shaft_m, rows[i].shaft);
    EXPECT_EQ(pistons[i].port_area_total_m2, rows[i].ports);
    EXPECT_EQ(pistons[i].seat_radius_m, rows[i].seat);
    EXPECT_EQ(pistons[i].bleed_area_min_m2, 3.141592653589793e-8);
    EXPECT_EQ(pistons[i].bleed_area_max_m2, 4.908738521234052e-6);
  }
}

// The literals must be the doubles their defining expressions give.
TEST(SeedPistonsTest, NumbersAreTheirExpressions) {
  const auto pistons = seed_pistons();
  // The fox-2.5-hf bore is given in metres instead, so its 0.0 entry here is not read.
  const double bore_in[] = {2.0, 0.0, 3.0, 2.5, 3.0, 3.5};
  const double shaft_in[] = {0.625, 0.875, 0.875, 0.875, 0.875, 1.0};
  for (std::size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(pistons[i].id);
    const double bore = i == 1 ? 0.05867 : bore_in[i] * 0.0254;
    const double half = bore / 2.0;
    EXPECT_EQ(pistons[i].bore_m, bore);
    EXPECT_EQ(pistons[i].shaft_m, shaft_in[i] * 0.0254);
    // The port area is 40 % of the bore circle. For the 2-inch bore: half is 0.0254 m, pi ×
    // 0.00064516 × 0.4 ≈ 0.00081073 m². The seat radius 0.3 × 0.0508 comes out as
    // 0.015239999999999998 after rounding.
    EXPECT_EQ(pistons[i].port_area_total_m2, kPi * (half * half) * 0.4);
    EXPECT_EQ(pistons[i].seat_radius_m, 0.3 * bore);
  }
  EXPECT_EQ(pistons[2].port_area_total_m2, pistons[4].port_area_total_m2);
}

// 30 sizes, grouped by outer diameter with six thicknesses each (index od × 6 + thickness). Here
// the ODs are 0.90, 0.93, 0.95, 0.97 and 0.99 times the bore (0.9 × 0.05867 = 0.052803). The
// thicknesses are 0.006 to 0.020 inch, and the inner diameter is 0.5 inch.
TEST(ShimInventoryTest, SizesForTheHighFlowBore) {
  const auto sizes = shim_inventory_for_bore(0.05867);
  ASSERT_EQ(sizes.size(), 30u);
  const double thick[] = {0.0001524, 0.0002032, 0.000254, 0.0003048, 0.000381, 0.000508};
  for (std::size_t k = 0; k < 6; ++k) {
    EXPECT_EQ(sizes[k].od_m, 0.052803);
    EXPECT_EQ(sizes[k].thickness_m, thick[k]);
  }
  EXPECT_EQ(sizes[6].od_m, 0.0545631);
  EXPECT_EQ(sizes[6].id_m, 0.0127);
  EXPECT_EQ(sizes[6].thickness_m, 0.0001524);
  EXPECT_EQ(sizes[12].od_m, 0.055736499999999994);
  EXPECT_EQ(sizes[18].od_m, 0.0569099);
  EXPECT_EQ(sizes[24].od_m, 0.0580833);
  EXPECT_EQ(sizes[29].od_m, 0.0580833);
  EXPECT_EQ(sizes[29].thickness_m, 0.000508);
}

TEST(ShimInventoryTest, OuterDiametersForTwoInchBore) {
  const auto sizes = shim_inventory_for_bore(0.0508);
  const double ods[] = {0.04572, 0.047244, 0.04826, 0.04927599999999999, 0.050291999999999996};
  // Takes the first entry of each OD group, index f × 6.
  for (std::size_t f = 0; f < 5; ++f) EXPECT_EQ(sizes[f * 6].od_m, ods[f]);
}

// Fields are written in declaration order, each as its shortest exact decimal.
TEST(ShimInventoryTest, WrittenForm) {
  EXPECT_EQ(json::to_json(ShimSize{0.052803, 0.0127, 0.0001524}),
            R"({"od_m":0.052803,"id_m":0.0127,"thickness_m":0.0001524})");
}

}  // namespace
}  // namespace valving
