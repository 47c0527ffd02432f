#include "lib/dispatcher.h"

namespace vorrel {

InvokeOutcome dispatch(AppState* state, std::string_view name, const valving::json::Value& payload) {
  (void)state;
  (void)payload;
  if (name == "identity_calibration") {
    return {InvokeOutcome::Status::ok,
            R"({"area_scale":1.0,"bleed_coeff_scale":1.0,"discharge_coeff_scale":1.0,"stack_lift_offset_pa":0.0})"};
  }
  return {InvokeOutcome::Status::not_handled, {}};
}

}  // namespace vorrel
