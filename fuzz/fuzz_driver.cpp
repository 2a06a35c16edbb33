// The driver's command reader against the loaded main scene: each input is a session of up to
// 64 command lines. Waits are cut to two seconds so that one input stays quick.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "frontends/common/driver.h"
#include "fuzz/fuzz_driver_lines.h"
#include "support/in_process_game.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fd::testing::InProcessGame game;
    fd::common::DriverHooks hooks;
    hooks.ads = {&game.Video(), &game.Banner()};  // the ads take what lands on them, as in play
    fd::common::Driver driver(game.Engine(), hooks);
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string line;
    for (int n = 0; n < 64 && !driver.Finished() && std::getline(in, line); ++n)
        driver.Execute(fd::fuzz::Bounded(line));
    return 0;
}
