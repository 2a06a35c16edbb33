/*
 * Runs a Driver on standard input and output and returns 0 once it stops.
 */
#include "frontends/headless/headless.h"

#include <iostream>

namespace fd::headless {

int Run(engine::Engine& engine, const common::DriverHooks& hooks) {
    common::Driver driver(engine, hooks);
    driver.Run(std::cin, std::cout);
    return 0;
}

}  // namespace fd::headless
