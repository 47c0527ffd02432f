// Arbitrary bytes through the value parser and every record reader, from
// text and from the parsed value: each must give a record or an error, and
// what it reads must write and read back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "curve.h"
#include "domain/dyno.h"
#include "domain/piston.h"
#include "domain/shock.h"
#include "domain/stack.h"
#include "domain/vehicle.h"
#include "json/json.h"

namespace {

using namespace valving;

template <class T>
void check_text(std::string_view text) {
  auto r = json::from_text<T>(text);
  if (!r.ok()) return;
  const std::string once = json::to_json(r.value());
  auto again = json::from_text<T>(once);
  // Non-finite numbers cannot come from text, so a written record reads back.
  if (!again.ok() || json::to_json(again.value()) != once) std::abort();
}

template <class T>
void check_value(const json::Value& v) {
  auto r = json::from_value<T>(v);
  if (!r.ok()) return;
  const std::string once = json::to_json(r.value());
  auto again = json::from_text<T>(once);
  if (!again.ok() || json::to_json(again.value()) != once) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  check_text<Vehicle>(text);
  check_text<Piston>(text);
  check_text<ShockSetup>(text);
  check_text<DynoRun>(text);
  check_text<DampingCurve>(text);
  check_text<SpringConfig>(text);
  check_text<MassEntry>(text);

  auto parsed = json::parse(text);
  if (!parsed.ok()) return 0;
  std::string written;
  json::write_value(parsed.value(), written);
  auto reparsed = json::parse(written);
  if (!reparsed.ok()) std::abort();
  std::string rewritten;
  json::write_value(reparsed.value(), rewritten);
  if (rewritten != written) std::abort();

  const json::Value& v = parsed.value();
  check_value<Vehicle>(v);
  check_value<Piston>(v);
  check_value<ShockSetup>(v);
  check_value<StackSetup>(v);
  check_value<DynoRun>(v);
  check_value<DampingCurve>(v);
  check_value<Corner>(v);
  check_value<UseCase>(v);
  check_value<MassEntry>(v);
  check_value<SpringConfig>(v);
  check_value<MotionRatioInput>(v);
  check_value<CalibrationParams>(v);
  check_value<ShimStack>(v);
  check_value<DynoSample>(v);
  check_value<BypassTube>(v);
  return 0;
}
