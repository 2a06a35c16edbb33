// The driver's command reader against the loaded main scene: each input is a session of up to
// 64 command lines. Waits are cut to two seconds so that one input stays quick.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "frontends/common/driver.h"
#include "support/in_process_game.h"

namespace {

// The line with any wait of more than two seconds cut to two.
std::string Bounded(const std::string& line) {
    std::istringstream in(line);
    std::string word;
    double seconds = 0;
    if (in >> word && word == "wait" && in >> seconds && seconds > 2) return "wait 2";
    return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fd::testing::InProcessGame game;
    fd::common::DriverHooks hooks;
    hooks.ads = {&game.Video(), &game.Banner()};  // the ads take what lands on them, as in play
    fd::common::Driver driver(game.Engine(), hooks);
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string line;
    for (int n = 0; n < 64 && !driver.Finished() && std::getline(in, line); ++n)
        driver.Execute(Bounded(line));
    return 0;
}
