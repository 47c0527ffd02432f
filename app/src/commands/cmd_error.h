#pragma once
// A command's failure: the message shown to the user unchanged. Database
// and JSON failures carry their own message text.
#include <string>
#include <string_view>

#include "db/outcome.h"
#include "domain/vehicle.h"

namespace vorrel {

using CmdError = Failure;

inline CmdError vehicle_not_found() { return CmdError{"vehicle not found"}; }

inline CmdError piston_not_found(std::string_view id) {
  return CmdError{"piston " + std::string(id) + " not found"};
}

inline CmdError no_shock_setup(valving::Corner corner) {
  return CmdError{"no shock setup for " + std::string(valving::corner_name(corner))};
}

}  // namespace vorrel
