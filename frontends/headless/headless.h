// The headless driver's platform: driver commands on standard input, one answer line each on
// standard output, until `quit` or the end of the input.
#pragma once

#include "engine/runtime/engine.h"
#include "frontends/common/driver.h"

namespace fd::headless {

int Run(engine::Engine& engine, const common::DriverHooks& hooks);

}  // namespace fd::headless
