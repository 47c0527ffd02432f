/*
 * Checks how TargetConfig is read from JSON and how a CornerTarget is written to JSON. read_config
 * parses the text and converts the value to TargetConfig. It returns either the error message or
 * the four fields as one string, so each table case compares a single string. The written-form
 * test builds a CornerTarget with an infinite wheel rate and default zones, then compares the
 * exact serialized text.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "json/json.h"
#include "physics/targets.h"

namespace valving {
namespace {

// TargetConfig arrives only as a command argument: a parsed value.
std::string read_config(std::string_view text) {
  // A parse failure gets the "parse: " prefix so it can be told apart from a conversion error,
  // which is returned as is.
  auto v = json::parse(text);
  if (!v.ok()) return "parse: " + v.error().display();
  auto r = json::from_value<TargetConfig>(v.value());
  if (!r.ok()) return r.error().display();
  const TargetConfig& c = r.value();
  // std::to_string prints six decimals, so 0.3 becomes "0.300000" in the expected strings.
  return std::to_string(c.zeta_comp) + " " + std::to_string(c.zeta_rebound) + " " +
         std::to_string(c.freq_band_hz[0]) + " " + std::to_string(c.freq_band_hz[1]);
}

// The cases expect the reader to accept an object with named fields or an array in field order,
// and to ignore unknown keys. Missing fields, short arrays and wrong types should give the listed
// messages.
TEST(TargetConfigJsonTest, Reader) {
  struct Case {
    const char* text;
    const char* expect;
  } cases[] = {
      {R"({"zeta_comp":0.3,"zeta_rebound":0.5,"freq_band_hz":[1,1.5]})",
       "0.300000 0.500000 1.000000 1.500000"},
      {R"([0.3,0.5,[1.0,1.5]])", "0.300000 0.500000 1.000000 1.500000"},
      {R"({"zeta_comp":0.3,"zeta_rebound":0.5,"freq_band_hz":[1,1.5],"extra":true})",
       "0.300000 0.500000 1.000000 1.500000"},
      {R"({"zeta_comp":0.3,"freq_band_hz":[1,1.5]})", "missing field `zeta_rebound`"},
      {R"([0.3,0.5])", "invalid length 2, expected struct TargetConfig with 3 elements"},
      {R"(true)", "invalid type: boolean `true`, expected struct TargetConfig"},
      {R"({"zeta_comp":"a","zeta_rebound":0.5,"freq_band_hz":[1,1.5]})",
       "invalid type: string \"a\", expected f64"},
      {R"({"zeta_comp":0.3,"zeta_rebound":0.5,"freq_band_hz":[1]})",
       "invalid length 1, expected an array of length 2"},
  };
  for (const Case& c : cases) {
    // Every case runs in one loop, so the trace tags a failure with its input text.
    SCOPED_TRACE(c.text);
    EXPECT_EQ(read_config(c.text), c.expect);
  }
}

TEST(CornerTargetJsonTest, WrittenForm) {
  CornerTarget t;
  t.sprung_kg = 450.0;
  // The expected text writes this infinite rate as null, since JSON has no infinity.
  t.wheel_rate_n_per_m = std::numeric_limits<double>::infinity();
  t.spring_fit = SpringFit::TooStiff;
  // The default zones supply the four boundary values at the end of the expected text; other
  // numbers stay 0.0 and vectors stay empty.
  t.target_curve.zones = ZoneBoundaries::default_zones();
  EXPECT_EQ(json::to_json(t),
            R"({"sprung_kg":450.0,"wheel_rate_n_per_m":null,"natural_freq_hz":0.0,)"
            R"("critical_damping_wheel":0.0,"shaft_damping_comp":0.0,"shaft_damping_rebound":0.0,)"
            R"("spring_fit":"TooStiff","preload_force_n":0.0,"static_shock_sag_m":0.0,)"
            R"("ride_height_m":0.0,"target_curve":{"grid":{"points_mps":[]},"compression_n":[],)"
            R"("rebound_n":[],"zones":{"low_speed_max_mps":0.0635,"knee_mps":0.2032,)"
            R"("reb_low_speed_max_mps":0.1016,"reb_knee_mps":0.254}}})");
}

}  // namespace
}  // namespace valving
