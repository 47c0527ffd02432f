/*
 * Tests the record JSON reader and writer along two read paths. read_text parses text and puts a
 * line and column on its errors; read_value reads through a parsed value and reports no position.
 * Each helper returns the rewritten JSON on success or the error message otherwise. Fixed one-line
 * records must come back byte for byte and array forms must read like keyed objects. Missing
 * optional keys take defaults, non-finite numbers are written as null, unknown keys are dropped,
 * and a table pins every error text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "curve.h"
#include "domain/dyno.h"
#include "domain/piston.h"
#include "domain/shock.h"
#include "domain/stack.h"
#include "domain/vehicle.h"
#include "json_test_util.h"

namespace valving {
namespace {

using testing::read_text;
using testing::read_value;

// Written forms, one line each, exactly as the writer must give them.
constexpr const char* kVehicle =
    R"({"id":"veh-1","make":"Toyota","model":"Tacoma","year":2019,"notes":"","wheelbase_m":3.2,)"
    R"("track_front_m":1.6,"track_rear_m":1.6,"mass":{"AxleSplit":{"front_axle_kg":900.0,)"
    R"("rear_axle_kg":1000.0,"front_unsprung_kg":75.0,"rear_unsprung_kg":85.0}},)"
    R"("added_load":[{"name":"rack","mass_kg":80.0,"position_fraction":0.25,"lateral_bias":0.5}],)"
    R"("use_case":{"terrain":{"rock_crawl":1.0,"technical_trail":1.0,"whoops":1.0,)"
    R"("high_speed_desert":1.0},"driving_style":0.4,"tire":{"diameter_m":0.9398,)"
    R"("pressure_kpa_min":82.7,"pressure_kpa_max":124.1}}})";
// A struct-variant motion ratio and a three-rate spring. Whole-valued floats carry .0 while
// integer fields such as shocks_per_corner do not, so the text fixes how each field type is
// written.
constexpr const char* kShock =
    R"({"brand":"King","series":"2.5 Race","shock_type":"InternalBypass","bore_m":0.0635,)"
    R"("shaft_m":0.022225,"stroke_m":0.3048,"piston_id":"king-2.5","motion_ratio":{"Angle":)"
    R"({"wheel_to_shock_geom":1.0,"mount_angle_deg":20.0}},"spring":{"Triple":{"rates_n_per_m":)"
    R"([30000.0,45000.0,60000.0],"crossover_travel_m":[0.0254,0.0762]}},"shocks_per_corner":2,)"
    R"("bypass_tubes":[{"on_compression":false,"area_m2":0.00002,"open_from_fraction":0.5,)"
    R"("open_to_fraction":0.5}]})";
// Small areas are written in exponent form such as 1e-7, and calibration_state is a lowercase unit
// variant written as a bare string.
constexpr const char* kPiston =
    R"({"id":"fox-2.0","brand":"Fox","name":"Fox 2.0","bore_m":0.0508,"shaft_m":0.015875,)"
    R"("port_count":6,"port_area_total_m2":0.00012,"bleed_area_min_m2":1e-7,"bleed_area_max_m2":4e-6,)"
    R"("seat_radius_m":0.02,"calibration_state":"theoretical","calibration":{"area_scale":1.0,)"
    R"("bleed_coeff_scale":1.0,"discharge_coeff_scale":1.0,"stack_lift_offset_pa":0.0},"backing_runs":0})";
// Each side is a ShimStack object wrapping its shims list, with roles written as lowercase
// strings.
constexpr const char* kStack =
    R"({"id":"suggested","compression":{"shims":[{"od_m":0.0569,"id_m":0.0127,"thickness_m":0.0003048,)"
    R"("count":2,"role":"face"},{"od_m":0.03983,"id_m":0.0127,"thickness_m":0.0003048,"count":1,)"
    R"("role":"clamp"}]},"rebound":{"shims":[{"od_m":0.0569,"id_m":0.0127,"thickness_m":0.000381,)"
    R"("count":3,"role":"face"},{"od_m":0.03983,"id_m":0.0127,"thickness_m":0.000381,"count":1,)"
    R"("role":"clamp"}]},"bleed_area_m2":2e-6,"gas_pressure_pa":1034213.5939752,"crossover_gap_m":0.0})";
// Covers an enum source, a corner, an optional temperature, one dyno sample and a nested curve
// with its zones, all of which must survive the round trip.
constexpr const char* kRun =
    R"({"id":"run-1","source":"image_trace","vehicle_id":"veh-1","corner":"RearLeft","stack_id":"stack-1",)"
    R"("piston_id":"fox-2.0","gas_pressure_pa":1378951.4586336,"temperature_c":21.5,"samples":)"
    R"([{"time_s":0.01,"position_m":0.002,"velocity_mps":0.254,"force_n":1200.0}],"curve":{"grid":)"
    R"({"points_mps":[0.0254,0.0508]},"compression_n":[100.0,200.0],"rebound_n":[150.0,300.0],"zones":)"
    R"({"low_speed_max_mps":0.0635,"knee_mps":0.2032,"reb_low_speed_max_mps":0.1016,"reb_knee_mps":0.254}}})";

// write -> read text -> write gives the same bytes; so does the value path.
template <class T>
void expect_round_trip(const char* text) {
  // The input text is printed with any failure so the failing record can be told apart.
  SCOPED_TRACE(text);
  // A success returns the rewritten text, so equality with the input proves both a clean read and
  // an exact write; an error would show up as its message instead.
  EXPECT_EQ(read_text<T>(text), text);
  EXPECT_EQ(read_value<T>(text), text);
}

// Every record type, plus the variant forms the records above do not use: a single spring, a
// dual-rate spring, a direct ratio and per-corner masses.
TEST(RecordJson, EveryRecordRoundTripsBothWays) {
  expect_round_trip<Vehicle>(kVehicle);
  expect_round_trip<ShockSetup>(kShock);
  expect_round_trip<Piston>(kPiston);
  expect_round_trip<StackSetup>(kStack);
  expect_round_trip<DynoRun>(kRun);
  // Variants are written as an object whose single key is the variant name; a newtype payload such
  // as Direct is a bare number.
  expect_round_trip<SpringConfig>(R"({"Single":{"rate_n_per_m":43781.7}})");
  expect_round_trip<SpringConfig>(
      R"({"DualRate":{"soft_n_per_m":35000.0,"stiff_n_per_m":70000.0,"crossover_travel_m":0.0508}})");
  expect_round_trip<MotionRatioInput>(R"({"Direct":1.5})");
  expect_round_trip<MassEntry>(
      R"({"PerCorner":[{"total_kg":400.0,"unsprung_kg":40.0},{"total_kg":410.0,"unsprung_kg":41.0},)"
      R"({"total_kg":500.0,"unsprung_kg":50.0},{"total_kg":510.0,"unsprung_kg":51.0}]})");
}

TEST(RecordJson, PositionalFormsReadLikeObjects) {
  // Records, struct-variant payloads and samples read from arrays of their fields in declaration
  // order, and the writer always answers with the keyed form, adding .0 to whole floats. Unit
  // variants also read from a one-key object with a null payload, surrounding whitespace included.
  const struct {
    const char* label;
    std::string got;
    std::string want;
  } cases[] = {
      {"stack as arrays",
       read_value<StackSetup>(R"(["s",[[[0.05,0.0127,0.0003,2,"face"]]],[[]],2e-6,100000,0])"),
       R"({"id":"s","compression":{"shims":[{"od_m":0.05,"id_m":0.0127,"thickness_m":0.0003,"count":2,"role":"face"}]},"rebound":{"shims":[]},"bleed_area_m2":2e-6,"gas_pressure_pa":100000.0,"crossover_gap_m":0.0})"},
      {"curve array in text", read_text<DampingCurve>("[[[0.0254]],[1],[2],[0.0635,0.2032,0.1016,0.254]]"),
       R"({"grid":{"points_mps":[0.0254]},"compression_n":[1.0],"rebound_n":[2.0],"zones":{"low_speed_max_mps":0.0635,"knee_mps":0.2032,"reb_low_speed_max_mps":0.1016,"reb_knee_mps":0.254}})"},
      {"calibration as array", read_text<CalibrationParams>("[1,1,1,0]"),
       R"({"area_scale":1.0,"bleed_coeff_scale":1.0,"discharge_coeff_scale":1.0,"stack_lift_offset_pa":0.0})"},
      {"angle array in text", read_text<MotionRatioInput>(R"({"Angle":[1.5,30]})"),
       R"({"Angle":{"wheel_to_shock_geom":1.5,"mount_angle_deg":30.0}})"},
      {"axle split array in text", read_text<MassEntry>(R"({"AxleSplit":[900,1000,75,85]})"),
       R"({"AxleSplit":{"front_axle_kg":900.0,"rear_axle_kg":1000.0,"front_unsprung_kg":75.0,"rear_unsprung_kg":85.0}})"},
      {"sample array", read_value<DynoSample>("[0.01,0.002,0.254,1200]"),
       R"({"time_s":0.01,"position_m":0.002,"velocity_mps":0.254,"force_n":1200.0})"},
      {"unit variant as object", read_value<ShimRole>(R"({"face":null})"), R"("face")"},
      {"brand as object in text", read_text<Brand>(R"( { "King" : null } )"), R"("King")"},
      {"integer read as f64", read_value<MotionRatioInput>(R"({"Direct":2})"), R"({"Direct":2.0})"},
  };
  // Each read already ran when the table was built; the loop only compares, labelled by the case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.got, c.want);
  }
}

// That default equals kVehicle's own use case, so a vehicle read without it must write back as
// kVehicle exactly.
TEST(RecordJson, VehicleDefaultsAndOptionalYear) {
  std::string v = kVehicle;
  const auto use_case_at = v.find(",\"use_case\"");
  // Cuts the text just before the use_case key and closes the object again.
  std::string without_use_case = v.substr(0, use_case_at) + "}";
  // Read without use case: the default is filled in and written back.
  EXPECT_EQ(read_text<Vehicle>(without_use_case), kVehicle);
  EXPECT_EQ(read_value<Vehicle>(without_use_case), kVehicle);
  // Ten positional elements: default use case; nine: too short.
  const char* ten = R"(["v","m","n",null,"",1,1,1,{"AxleSplit":{"front_axle_kg":1,"rear_axle_kg":1,"front_unsprung_kg":1,"rear_unsprung_kg":1}},[]])";
  // The ten-element form carries a null year, which reads as no year and is written back as null.
  EXPECT_NE(read_value<Vehicle>(ten).find("\"year\":null"), std::string::npos);
  EXPECT_NE(read_text<Vehicle>(ten).find("\"driving_style\":0.4"), std::string::npos);
  // The message counts 11 elements, the full field list, though ten are enough.
  EXPECT_EQ(read_value<Vehicle>(R"(["v","m","n",null,"",1,1,1,{"AxleSplit":{"front_axle_kg":1,"rear_axle_kg":1,"front_unsprung_kg":1,"rear_unsprung_kg":1}}])"),
            "invalid length 9, expected struct Vehicle with 11 elements");
  std::string no_year = v;
  // Removes the 12 characters of the year key and its value, showing that an absent year also
  // writes as null.
  no_year.replace(no_year.find("\"year\":2019,"), 12, "");
  EXPECT_NE(read_text<Vehicle>(no_year).find("\"year\":null,"), std::string::npos);
  std::string null_use_case = without_use_case.substr(0, without_use_case.size() - 1) + ",\"use_case\":null}";
  // An explicit null use case is an error: the default fills in only for an absent key.
  EXPECT_EQ(read_value<Vehicle>(null_use_case), "invalid type: null, expected struct UseCase");
}

TEST(RecordJson, NonFiniteIsWrittenNullAndDoesNotReadBack) {
  // kRun is known to parse, so value() is taken without a check.
  DynoRun run = json::from_text<DynoRun>(kRun).value();
  // Infinity has no JSON form, so the writer puts null in its place.
  run.temperature_c = std::numeric_limits<double>::infinity();
  std::string text = json::to_json(run);
  EXPECT_NE(text.find("\"temperature_c\":null"), std::string::npos);
  EXPECT_TRUE(json::from_text<DynoRun>(text).ok());  // an optional null is no temperature
  run.gas_pressure_pa = std::nan("");
  text = json::to_json(run);
  // gas_pressure_pa is required, so the same null now fails, at a position within the written
  // text.
  EXPECT_EQ(read_text<DynoRun>(text), "invalid type: null, expected f64 at line 1 column 143");
  MotionRatioInput direct{MotionRatioInput::Direct{std::nan("")}};
  // A NaN inside a newtype variant is also written as null, and the value path then refuses it.
  EXPECT_EQ(json::to_json(direct), R"({"Direct":null})");
  EXPECT_EQ(read_value<MotionRatioInput>(R"({"Direct":null})"), "invalid type: null, expected f64");
}

// Each error text exactly, for the text source (with its position) and the
// value source.
TEST(RecordJson, ReaderErrors) {
  // Where the paths differ: with two bad keys the value path reports the alphabetically first and
  // the text path the first in the document. Duplicate keys and malformed unknown values are
  // caught only while parsing text. An overlong array gives trailing characters in text but a
  // length error from a value, and a two-key enum object is a syntax error in text. Missing fields
  // follow declaration order and point at the closing brace, and whole numbers in exponent form
  // count as floating point.
  const struct {
    const char* label;
    std::string got;
    const char* want;
  } cases[] = {
      {"missing keys: first in declaration order",
       read_value<StackSetup>(R"({"compression":{"shims":[]},"rebound":{"shims":[]},"bleed_area_m2":0,"gas_pressure_pa":0})"),
       "missing field `id`"},
      {"two bad keys: alphabetically first from a value",
       read_value<Shim>(R"({"role":"Face","count":2.0,"od_m":1,"id_m":1,"thickness_m":1})"),
       "invalid type: floating point `2.0`, expected u32"},
      {"two bad keys: document order from text",
       read_text<Shim>(R"({"role":"Face","count":2.0,"od_m":1,"id_m":1,"thickness_m":1})"),
       "unknown variant `Face`, expected one of `face`, `crossover`, `clamp`, `pivot`, `spacer` at line 1 column 14"},
      {"duplicate key in text", read_text<CalibrationParams>(R"({"area_scale":1,"area_scale":2})"),
       "duplicate field `area_scale` at line 1 column 28"},
      {"missing field after closing brace", read_text<CalibrationParams>("{\n\"area_scale\":1}"),
       "missing field `bleed_coeff_scale` at line 2 column 15"},
      {"unknown key skipped, then missing", read_text<ZoneBoundaries>(R"({"x":{"y":[1,{"z":null}]}})"),
       "missing field `low_speed_max_mps` at line 1 column 26"},
      {"unknown key must still be well formed", read_text<ZoneBoundaries>(R"({"x":[1,}]})"),
       "expected value at line 1 column 9"},
      {"count out of range", read_value<Shim>("[1,1,1,4294967296,\"face\"]"),
       "invalid value: integer `4294967296`, expected u32"},
      {"count negative", read_text<Shim>("[1,1,1,-1,\"face\"]"),
       "invalid value: integer `-1`, expected u32 at line 1 column 9"},
      {"shim array one short", read_value<Shim>("[1,1,1,1]"), "invalid length 4, expected struct Shim with 5 elements"},
      {"text array one too long", read_text<Shim>("[1,1,1,1,\"face\",0]"), "trailing characters at line 1 column 17"},
      {"text array trailing comma", read_text<Shim>("[1,1,1,1,\"face\",]"), "trailing comma at line 1 column 17"},
      {"value array one too long", read_value<Shim>("[1,1,1,1,\"face\",0]"),
       "invalid length 6, expected fewer elements in array"},
      {"shock_per_corner too big", read_value<std::uint8_t>("256"), "invalid value: integer `256`, expected u8"},
      {"u8 with exponent", read_text<std::uint8_t>("2e0"), "invalid type: floating point `2.0`, expected u8 at line 1 column 3"},
      {"backing_runs negative", read_value<std::uint64_t>("-1"), "invalid value: integer `-1`, expected u64"},
      {"wrong kind for a record", read_text<Piston>("true"), "invalid type: boolean `true`, expected struct Piston at line 1 column 4"},
      {"numeric id", read_value<StackSetup>(R"({"id":5})"), "invalid type: integer `5`, expected a string"},
      {"shims as object", read_value<ShimStack>(R"({"shims":{}})"), "invalid type: map, expected a sequence"},
      {"stack side wrong kind", read_value<StackSetup>(R"(["a",1])"), "invalid type: integer `1`, expected struct ShimStack"},
      {"string where f64", read_value<MotionRatioInput>(R"({"Direct":"1.5"})"),
       "invalid type: string \"1.5\", expected f64"},
      {"bool expected", read_value<BypassTube>(R"({"on_compression":1})"), "invalid type: integer `1`, expected a boolean"},
      {"unit variant where newtype", read_value<MotionRatioInput>(R"("Direct")"),
       "invalid type: unit variant, expected newtype variant"},
      {"unit variant where struct, text", read_text<MotionRatioInput>(R"("Angle")"),
       "invalid type: unit variant, expected struct variant at line 1 column 7"},
      {"mass as string", read_value<MassEntry>(R"("AxleSplit")"), "invalid type: unit variant, expected struct variant"},
      {"struct variant array from a value", read_value<MotionRatioInput>(R"({"Angle":[1.5,30]})"),
       "invalid type: sequence, expected struct variant"},
      {"struct variant payload wrong kind in text", read_text<SpringConfig>(R"({"Single":5})"),
       "invalid type: integer `5`, expected struct variant SpringConfig::Single at line 1 column 11"},
      {"struct variant array short in text", read_text<SpringConfig>(R"({"DualRate":[1,2]})"),
       "invalid length 2, expected struct variant SpringConfig::DualRate with 3 elements at line 1 column 16"},
      {"struct variant missing field", read_value<SpringConfig>(R"({"DualRate":{"soft_n_per_m":35000,"stiff_n_per_m":70000}})"),
       "missing field `crossover_travel_m`"},
      {"unknown variant of two", read_value<MotionRatioInput>(R"({"Double":1})"),
       "unknown variant `Double`, expected `Direct` or `Angle`"},
      {"unknown variant of three", read_value<SpringConfig>(R"({"single":{"rate_n_per_m":1.0}})"),
       "unknown variant `single`, expected one of `Single`, `DualRate`, `Triple`"},
      {"unit payload not null", read_value<ShimRole>(R"({"face":0})"), "invalid type: integer `0`, expected unit"},
      {"unit payload not null, text", read_text<ShimRole>(R"({"face":0})"),
       "invalid type: integer `0`, expected unit at line 1 column 9"},
      {"enum object with two members", read_value<Corner>(R"({"FrontLeft":null,"RearLeft":null})"),
       "invalid value: map, expected map with a single key"},
      {"enum object with two members, text", read_text<Corner>(R"({"FrontLeft":null,"RearLeft":null})"),
       "expected value at line 1 column 17"},
      {"enum empty object, text", read_text<Corner>("{}"), "expected value at line 1 column 2"},
      {"enum object numeric key, text", read_text<Corner>("{1:null}"), "key must be a string at line 1 column 2"},
      {"enum as number, text", read_text<Brand>("0"), "expected value at line 1 column 1"},
      {"enum as number, value", read_value<Corner>("0"), "invalid type: integer `0`, expected string or map"},
      {"corner case matters", read_value<Corner>(R"("frontleft")"),
       "unknown variant `frontleft`, expected one of `FrontLeft`, `FrontRight`, `RearLeft`, `RearRight`"},
      {"source names", read_value<DynoSource>(R"("LABA7_CSV")"),
       "unknown variant `LABA7_CSV`, expected `laba7_csv` or `image_trace`"},
      {"per corner three", read_value<MassEntry>(R"({"PerCorner":[[1,1],[1,1],[1,1]]})"),
       "invalid length 3, expected an array of length 4"},
      {"per corner five, value", read_value<MassEntry>(R"({"PerCorner":[[1,1],[1,1],[1,1],[1,1],[1,1]]})"),
       "invalid length 5, expected fewer elements in array"},
      {"per corner five, text", read_text<MassEntry>(R"({"PerCorner":[[1,1],[1,1],[1,1],[1,1],[1,1]]})"),
       "trailing characters at line 1 column 39"},
      {"per corner not an array", read_value<MassEntry>(R"({"PerCorner":{}})"),
       "invalid type: map, expected an array of length 4"},
      {"terrain of three", read_value<UseCase>(R"({"terrain":[1,1,1]})"),
       "invalid length 3, expected struct TerrainMix with 4 elements"},
      {"use case without tire", read_value<UseCase>(R"({"terrain":[1,1,1,1],"driving_style":0.4})"), "missing field `tire`"},
      {"run without source and curve", read_value<DynoRun>(R"({"id":"r"})"), "missing field `source`"},
      {"run array of nine", read_value<DynoRun>(R"(["r","laba7_csv","v","FrontLeft","s","p",1,null,[]])"),
       "invalid length 9, expected struct DynoRun with 10 elements"},
      {"grid of one element", read_value<VelocityGrid>("[]"), "invalid length 0, expected struct VelocityGrid with 1 element"},
      {"curve missing two keys", read_value<DampingCurve>(R"({"grid":[[1]],"rebound_n":[],"other":1})"),
       "missing field `compression_n`"},
      {"trailing text after the record", read_text<CalibrationParams>("[1,1,1,0] x"), "trailing characters at line 1 column 11"},
      {"piston of twelve", read_value<Piston>(R"(["p","Fox","n",1,1,1,1,1,1,1,"theoretical",[1,1,1,0]])"),
       "invalid length 12, expected struct Piston with 13 elements"},
      {"state case matters", read_value<CalibrationState>(R"("Calibrated")"),
       "unknown variant `Calibrated`, expected one of `theoretical`, `partially_calibrated`, `calibrated`"},
  };
  // SCOPED_TRACE tags any mismatch with the case label, since the got texts were computed up
  // front.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.got, c.want);
  }
}

// An unknown key with nested arrays and objects is skipped by both paths and not written back, so
// the output equals the plain record.
TEST(RecordJson, UnknownKeysAreSkippedAndNotWrittenBack) {
  std::string p = kPiston;
  // Inserts the notes key first by replacing the record's opening brace.
  std::string with_notes = "{\"notes\":{\"deep\":[1,2,\"x\"]}," + p.substr(1);
  EXPECT_EQ(read_text<Piston>(with_notes), kPiston);
  EXPECT_EQ(read_value<Piston>(with_notes), kPiston);
}

}  // namespace
}  // namespace valving
