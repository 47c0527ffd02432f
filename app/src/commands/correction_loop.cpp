/*
 * Runs the closed loop for one measured dyno run under the state's lock. refuse_uncomputable
 * checks the run's curve and its stored piston before any write. Then the stack and run rows are
 * stored and the vehicle, shock and piston are loaded. The piston is refitted against this run and
 * saved, advice and a suggested stack are computed against the corner's target, and a correction
 * row and a session row follow. Each store helper turns its record into JSON and inserts or
 * replaces one row stamped with db::now_ms; any failing step returns at once and keeps the rows
 * already written.
 */
#include "commands/correction_loop.h"

#include <cmath>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "commands/pistons.h"
#include "commands/targets.h"
#include "commands/vehicles.h"
#include "db/rows.h"
#include "db/statement.h"
#include "physics/calibration.h"
#include "physics/forward.h"
#include "physics/validate.h"
#include "units.h"

namespace vorrel {

namespace {

using valving::DynoRun;

// Keyed by the stack's own id, so storing a stack whose id is already present replaces that row
// and its created_at.
Status store_stack(db::Connection& conn, const valving::StackSetup& stack) {
  const std::string text = valving::json::to_json(stack);
  const std::int64_t now = db::now_ms();
  return db::execute(conn.get(), "INSERT OR REPLACE INTO stacks (id, json, created_at) VALUES (?1,?2,?3)",
                     {stack.id, text, now});
}

// The vehicle id, corner name, stack id and piston id are kept as columns beside the JSON, so rows
// can be selected without parsing it; list_runs filters on vehicle_id.
Status store_run(db::Connection& conn, const DynoRun& run) {
  const std::string text = valving::json::to_json(run);
  const std::int64_t now = db::now_ms();
  return db::execute(conn.get(),
                     "INSERT OR REPLACE INTO dyno_runs (id, vehicle_id, corner, stack_id, piston_id, json, created_at)\n"
                     "VALUES (?1,?2,?3,?4,?5,?6,?7)",
                     {run.id, run.vehicle_id, valving::corner_name(run.corner), run.stack_id, run.piston_id, text, now});
}

// Keyed by a fresh UUID, so repeated calls for the same run add rows linked to it by run_id rather
// than replacing one.
Status store_correction(db::Connection& conn, const DynoRun& run, const valving::CorrectionAdvice& advice) {
  const std::string id = db::new_uuid();
  const std::string text = valving::json::to_json(advice);
  const std::int64_t now = db::now_ms();
  return db::execute(conn.get(),
                     "INSERT OR REPLACE INTO corrections (id, run_id, json, created_at) VALUES (?1,?2,?3,?4)",
                     {id, run.id, text, now});
}

// Keyed by a fresh UUID like corrections; the vehicle and corner columns come from the run, not
// from the session record.
Status store_session(db::Connection& conn, const DynoRun& run, const SessionRecord& session) {
  const std::string id = db::new_uuid();
  const std::string text = valving::json::to_json(session);
  const std::int64_t now = db::now_ms();
  return db::execute(conn.get(),
                     "INSERT OR REPLACE INTO sessions (id, vehicle_id, corner, json, created_at) VALUES (?1,?2,?3,?4,?5)",
                     {id, run.vehicle_id, valving::corner_name(run.corner), text, now});
}

// No shock on these pistons comes within two orders of magnitude of it.
constexpr double kMaxMeasuredForceN = 1e6;

// A speed of the grid or of a zone: a finite number, not below 0.
std::optional<std::string> speed_fault(double speed, const std::string& what) {
  // NaN and infinities return here, so the comparisons after this call only ever see finite
  // values.
  if (!std::isfinite(speed)) return what + " is not a finite number";
  if (speed < 0.0) return what + " is below 0";
  return std::nullopt;
}

// A curve no dyno can have measured; a calibration fitted to it would drive
// the piston's factors to their bounds for every later prediction. The first
// bad value is named: grid speeds, then compression and rebound forces, then
// zone speeds, positions counting from 1.
std::optional<std::string> check_measurement(const valving::DampingCurve& curve) {
  const std::vector<double>& speeds = curve.grid.points_mps;
  for (std::size_t i = 0; i < speeds.size(); ++i) {
    const std::string what = "measured speed " + std::to_string(i + 1);
    if (auto bad = speed_fault(speeds[i], what)) return bad;
    // Each speed must be strictly above the one before it: a grid 0.0, 0.05, 0.05 reports
    // "measured speed 3 is not above the one before it".
    if (i > 0 && !(speeds[i] > speeds[i - 1])) return what + " is not above the one before it";
  }
  // All compression forces are checked before any rebound force. Negative forces are allowed and
  // only the magnitude is bounded, so -2e6 N fails and -5e5 N passes.
  for (const auto& [forces, name] : {std::pair{&curve.compression_n, "compression"}, {&curve.rebound_n, "rebound"}}) {
    for (std::size_t i = 0; i < forces->size(); ++i) {
      const double f = (*forces)[i];
      const std::string what = std::string("measured ") + name + " force " + std::to_string(i + 1);
      if (!std::isfinite(f)) return what + " is not a finite number";
      if (std::fabs(f) > kMaxMeasuredForceN) return what + " is larger in magnitude than 1000000 N";
    }
  }
  const valving::ZoneBoundaries& z = curve.zones;
  // Zone speeds are checked only for being finite and not below 0; their order among themselves or
  // against the grid is not checked here.
  for (const auto& [speed, name] : {std::pair{z.low_speed_max_mps, "low_speed_max_mps"},
                                    {z.knee_mps, "knee_mps"},
                                    {z.reb_low_speed_max_mps, "reb_low_speed_max_mps"},
                                    {z.reb_knee_mps, "reb_knee_mps"}}) {
    if (auto bad = speed_fault(speed, std::string("measured zone speed ") + name)) return bad;
  }
  return std::nullopt;
}

// What the core cannot compute with is refused before the first row is
// written, so such a run leaves nothing behind. A piston that cannot be
// read here is left to the normal order of checks and its messages.
std::optional<CmdError> refuse_uncomputable(db::Connection& conn, const DynoRun& run) {
  // A run without points measures nothing, yet its fit would count as a run
  // behind the piston's calibration (with a residual of 0).
  if (run.curve.grid.points_mps.empty()) return CmdError{"run " + run.id + ": measured curve has no points"};
  // check_curve runs before the measurement checks, so its message is the one returned when both
  // would fail.
  if (auto bad = valving::check_curve(run.curve, "measured curve")) return CmdError{"run " + run.id + ": " + *bad};
  if (auto bad = check_measurement(run.curve)) return CmdError{"run " + run.id + ": " + *bad};
  // A fetch error or a missing piston is passed over here; load_piston reports it later in the
  // loop, after the stack and run rows are stored.
  auto piston = db::fetch_one_json<valving::Piston>(conn, db::Table::pistons, run.piston_id);
  if (piston && piston.value()) {
    if (auto bad = valving::check_piston(*piston.value())) return CmdError{*bad};
  }
  return std::nullopt;
}

}  // namespace

Outcome<LoopResult> import_run_and_correct(AppState& state, const DynoRun& run, double gas_psi,
                                           const valving::StackSetup& stack,
                                           const std::optional<valving::TargetConfig>& config) {
  // Held for the whole loop, so no other command taking this lock runs between the run being
  // stored and the session being written.
  std::lock_guard guard(state.lock);
  db::Connection& conn = *state.conn;
  // Refused before any write, so a bad curve or an uncomputable piston leaves no rows.
  if (auto bad = refuse_uncomputable(conn, run)) return *bad;

  // The stack and run are stored before the vehicle, shock and piston are loaded, so a missing
  // vehicle or shock setup still leaves both rows behind.
  if (Status s = store_stack(conn, stack); !s) return s.error();
  if (Status s = store_run(conn, run); !s) return s.error();

  auto vehicle = load_vehicle(conn, run.vehicle_id);
  if (!vehicle) return vehicle.error();
  auto shock_r = load_shock(conn, run.vehicle_id, run.corner);
  if (!shock_r) return shock_r.error();
  auto piston_r = load_piston(conn, run.piston_id);
  if (!piston_r) return piston_r.error();
  const valving::ShockSetup& shock = shock_r.value();
  const valving::Piston& piston = piston_r.value();

  // The run's own grid is used throughout, so the target, the prediction, the fit and the advice
  // all sit on the measured speeds rather than on the use case grid.
  const valving::VelocityGrid grid = run.curve.grid;
  valving::CornerTarget target = target_on(vehicle.value(), shock, run.corner, config, grid);

  LoopResult result;
  // Predicted with the piston as loaded, before the refit below replaces its calibration.
  result.predicted_before = valving::predict_curve({shock, piston, stack}, grid);

  // The fit is given this one run only, with its shock, the tested stack and its measured curve.
  const valving::CalibrationRun runs[] = {{shock, stack, run.curve}};
  const valving::CalibrationOutcome fit = valving::calibrate_piston(piston, runs, grid);
  // Only calibration, backing_runs and calibration_state are replaced; every other field of the
  // saved row is the stored piston's.
  valving::Piston recalibrated = piston;
  recalibrated.calibration = fit.calibration;
  recalibrated.backing_runs = fit.backing_runs;
  recalibrated.calibration_state = fit.calibration_state;
  if (Status s = save_piston_row(conn, recalibrated); !s) return s.error();

  result.advice = valving::analyze(run.curve, target.target_curve, grid);
  // gas_psi is converted to pascals before the inverse search options are built for the shock's
  // bore.
  const auto options = valving::InverseConfig::for_bore(shock.bore_m, gas_psi * valving::units::kPascalsPerPsi);
  // Searched with the recalibrated piston, so the suggestion reflects this run's fit.
  result.suggestion = valving::suggest_stack(shock, recalibrated, target.target_curve, options, grid);

  if (Status s = store_correction(conn, run, result.advice); !s) return s.error();

  SessionRecord session;
  session.run_id = run.id;
  session.stack_id = run.stack_id;
  // RMS distance in N between the measured curve and the target, both on the run's grid.
  session.target_vs_measured_rms_n = run.curve.rms_error_vs(target.target_curve);
  session.calibration_state = fit.calibration_state;
  session.calibration_relative_residual = fit.relative_residual;
  session.on_target = result.advice.on_target;
  if (Status s = store_session(conn, run, session); !s) return s.error();

  result.measured = run.curve;
  // Moved last because target is not read after this point.
  result.target = std::move(target.target_curve);
  result.calibration_relative_residual = fit.relative_residual;
  result.calibration_state = fit.calibration_state;
  return result;
}

}  // namespace vorrel
