#pragma once
// The front-end build, embedded when the program is built.
#include "shell/assets.h"

namespace vorrel::shell {

// The table over the executable's constant data; cheap to call.
AssetTable embedded_assets();

}  // namespace vorrel::shell
