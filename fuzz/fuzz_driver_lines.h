// What the driver-session fuzz targets share: a driver line made quick to run.
#pragma once

#include <sstream>
#include <string>

namespace fd::fuzz {

// The line with any wait of more than two seconds cut to two, so that one input stays quick.
inline std::string Bounded(const std::string& line) {
    std::istringstream in(line);
    std::string word;
    double seconds = 0;
    if (in >> word && word == "wait" && in >> seconds && seconds > 2) return "wait 2";
    return line;
}

}  // namespace fd::fuzz
