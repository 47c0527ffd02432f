/*
 * Maps each command name to a handler that reads its arguments, runs one command on the
 * application state and turns the outcome into an InvokeOutcome. Arguments are read in order, and
 * the first that fails ends the handler with its message before the command runs. A result is
 * serialized to JSON text, a Status gives the text null, and a calibration backup goes through
 * write_backup. command_table exposes the fixed array as a span.
 */
#include "lib/command_table.h"

#include <array>

#include "commands/calibration.h"
#include "commands/correction_loop.h"
#include "commands/inventory.h"
#include "commands/pistons.h"
#include "commands/seeding.h"
#include "commands/targets.h"
#include "commands/vehicles.h"
#include "json/writer.h"

namespace vorrel {

namespace json = valving::json;

namespace {

// ok carries JSON text; rejected carries the failure message unchanged.
InvokeOutcome ok(std::string text) { return {InvokeOutcome::Status::ok, std::move(text)}; }
InvokeOutcome rejected(const Failure& f) { return {InvokeOutcome::Status::error, f.message}; }

// Serializes any other result with to_json. For Status and CalibrationBackup, the non-template
// overloads below are exact matches and win over this template.
template <class T>
InvokeOutcome reply(const Outcome<T>& r) {
  if (!r) return rejected(r.error());
  return ok(json::to_json(r.value()));
}

InvokeOutcome reply(const Status& r) {
  if (!r) return rejected(r.error());
  // A command that answers nothing replies with the JSON literal null.
  return ok("null");
}

InvokeOutcome reply(const Outcome<CalibrationBackup>& r) {
  if (!r) return rejected(r.error());
  std::string out;
  // The reservation only sizes the buffer ahead; write_backup appends to it.
  out.reserve(128);
  write_backup(r.value(), out);
  return ok(std::move(out));
}

// Ends the handler with the argument's failure; the command does not run.
#define VORREL_ARG(var, expr) \
  auto var = (expr);          \
  if (!var) return rejected(var.error())

InvokeOutcome h_seed_defaults(AppState* s, const Args&) { return reply(seed_defaults(*s)); }

InvokeOutcome h_list_vehicles(AppState* s, const Args&) { return reply(list_vehicles(*s)); }

InvokeOutcome h_get_vehicle(AppState* s, const Args& a) {
  VORREL_ARG(id, a.string("id"));
  return reply(get_vehicle(*s, id.value()));
}

InvokeOutcome h_save_vehicle(AppState* s, const Args& a) {
  VORREL_ARG(vehicle, a.record<valving::Vehicle>("vehicle"));
  return reply(save_vehicle(*s, vehicle.value()));
}

InvokeOutcome h_delete_vehicle(AppState* s, const Args& a) {
  VORREL_ARG(id, a.string("id"));
  return reply(delete_vehicle(*s, id.value()));
}

InvokeOutcome h_list_pistons(AppState* s, const Args&) { return reply(list_pistons(*s)); }

InvokeOutcome h_save_piston(AppState* s, const Args& a) {
  VORREL_ARG(piston, a.record<valving::Piston>("piston"));
  return reply(save_piston(*s, piston.value()));
}

// vehicleId, corner and shock are read in that order, so when two arguments are bad the reply
// names vehicleId's failure.
InvokeOutcome h_save_shock(AppState* s, const Args& a) {
  VORREL_ARG(vehicle_id, a.string("vehicleId"));
  VORREL_ARG(corner, a.corner("corner"));
  VORREL_ARG(shock, a.record<valving::ShockSetup>("shock"));
  return reply(save_shock(*s, vehicle_id.value(), corner.value(), shock.value()));
}

InvokeOutcome h_get_shock(AppState* s, const Args& a) {
  VORREL_ARG(vehicle_id, a.string("vehicleId"));
  VORREL_ARG(corner, a.corner("corner"));
  return reply(get_shock(*s, vehicle_id.value(), corner.value()));
}

InvokeOutcome h_compute_target(AppState* s, const Args& a) {
  VORREL_ARG(vehicle_id, a.string("vehicleId"));
  VORREL_ARG(corner, a.corner("corner"));
  // config may be absent; the optional read still fails on a config that is present but does not
  // read.
  VORREL_ARG(config, a.optional_record<valving::TargetConfig>("config"));
  return reply(compute_target(*s, vehicle_id.value(), corner.value(), config.value()));
}

InvokeOutcome h_predict(AppState* s, const Args& a) {
  VORREL_ARG(shock, a.record<valving::ShockSetup>("shock"));
  VORREL_ARG(piston_id, a.string("pistonId"));
  VORREL_ARG(stack, a.record<valving::StackSetup>("stack"));
  return reply(predict(*s, shock.value(), piston_id.value(), stack.value()));
}

InvokeOutcome h_shim_options(AppState* s, const Args& a) {
  VORREL_ARG(piston_id, a.string("pistonId"));
  return reply(shim_options(*s, piston_id.value()));
}

InvokeOutcome h_suggest(AppState* s, const Args& a) {
  VORREL_ARG(vehicle_id, a.string("vehicleId"));
  VORREL_ARG(corner, a.corner("corner"));
  VORREL_ARG(gas_psi, a.number("gasPsi"));
  VORREL_ARG(config, a.optional_record<valving::TargetConfig>("config"));
  return reply(suggest(*s, vehicle_id.value(), corner.value(), gas_psi.value(), config.value()));
}

InvokeOutcome h_import_run_and_correct(AppState* s, const Args& a) {
  VORREL_ARG(run, a.record<valving::DynoRun>("run"));
  VORREL_ARG(gas_psi, a.number("gasPsi"));
  VORREL_ARG(stack, a.record<valving::StackSetup>("stack"));
  VORREL_ARG(config, a.optional_record<valving::TargetConfig>("config"));
  return reply(import_run_and_correct(*s, run.value(), gas_psi.value(), stack.value(), config.value()));
}

InvokeOutcome h_list_runs(AppState* s, const Args& a) {
  VORREL_ARG(vehicle_id, a.string("vehicleId"));
  return reply(list_runs(*s, vehicle_id.value()));
}

InvokeOutcome h_list_inventory(AppState* s, const Args&) { return reply(list_inventory(*s)); }

InvokeOutcome h_save_inventory_row(AppState* s, const Args& a) {
  VORREL_ARG(row, a.record<InventoryRow>("row"));
  return reply(save_inventory_row(*s, row.value()));
}

InvokeOutcome h_export_calibration(AppState* s, const Args&) { return reply(export_calibration(*s)); }

InvokeOutcome h_import_calibration(AppState* s, const Args& a) {
  // The backup is read as a whole document here. Its pistons are read as Piston values only later,
  // inside import_calibration.
  VORREL_ARG(backup, a.backup("backup"));
  return reply(import_calibration(*s, backup.value()));
}

// Needs no database: the state pointer is unnamed, and the reply is the identity calibration
// parameters as JSON.
InvokeOutcome h_identity_calibration(AppState*, const Args&) {
  return ok(json::to_json(valving::CalibrationParams::identity()));
}

#undef VORREL_ARG

// The array size must equal the number of entries. Fewer would leave trailing value-initialized
// entries, and more would not compile. identity_calibration is the only entry whose flag is false,
// and its handler is the only one that never uses the state.
constexpr std::array<CommandEntry, 20> kCommands = {{
    {"seed_defaults", true, h_seed_defaults},
    {"list_vehicles", true, h_list_vehicles},
    {"get_vehicle", true, h_get_vehicle},
    {"save_vehicle", true, h_save_vehicle},
    {"delete_vehicle", true, h_delete_vehicle},
    {"list_pistons", true, h_list_pistons},
    {"save_piston", true, h_save_piston},
    {"save_shock", true, h_save_shock},
    {"get_shock", true, h_get_shock},
    {"compute_target", true, h_compute_target},
    {"predict", true, h_predict},
    {"shim_options", true, h_shim_options},
    {"suggest", true, h_suggest},
    {"import_run_and_correct", true, h_import_run_and_correct},
    {"list_runs", true, h_list_runs},
    {"list_inventory", true, h_list_inventory},
    {"save_inventory_row", true, h_save_inventory_row},
    {"export_calibration", true, h_export_calibration},
    {"import_calibration", true, h_import_calibration},
    {"identity_calibration", false, h_identity_calibration},
}};

}  // namespace

// The span views the static array, so it stays valid for the life of the program.
std::span<const CommandEntry> command_table() { return kCommands; }

}  // namespace vorrel
