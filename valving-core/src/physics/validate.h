#pragma once
// Checks the back end runs on stored or imported records before computing
// with them. The computations themselves never read past a list or stop the
// process on such input, but their answer would mean nothing; these turn it
// into a message the command reports as its error. nullopt: computable.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "curve.h"
#include "domain/piston.h"
#include "physics/calibration.h"

namespace valving {

// The bleed range must be two numbers with min <= max.
std::optional<std::string> check_piston(const Piston& piston);

// Each force list must hold a force for every grid point of the curve;
// `what` names the curve in the message ("measured curve").
std::optional<std::string> check_curve(const DampingCurve& curve, std::string_view what);

// A target used on `grid` needs a force per point of that grid.
std::optional<std::string> check_curve_on_grid(const DampingCurve& curve, const VelocityGrid& grid,
                                               std::string_view what);

// predict / predict_curve: the piston.
std::optional<std::string> check_prediction(const Piston& piston);

// suggest_stack: the piston, and the target on the search grid.
std::optional<std::string> check_suggestion(const Piston& piston, const DampingCurve& target,
                                            const VelocityGrid& grid);

// calibrate_piston: the piston, at least one run, every measured curve whole.
std::optional<std::string> check_calibration(const Piston& piston,
                                             std::span<const CalibrationRun> runs);

// analyze: both curves on the grid.
std::optional<std::string> check_analysis(const DampingCurve& measured, const DampingCurve& target,
                                          const VelocityGrid& grid);

}  // namespace valving
