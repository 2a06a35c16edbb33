// The command line: each input is an argv of up to 64 words (the input cut at NUL bytes), as a
// shell could pass any. The parser either gives options that the rest of the program can take
// as they are, or stops with exit code 0 (help, version) or 2 (a bad command line).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/options.h"
#include "engine/ads/sim_ads.h"

namespace {

// What main() and the front ends rely on without checking again.
bool Usable(const fd::app::Options& o) {
    const auto inRange = [](double v, double lo, double hi) { return v >= lo && v <= hi; };
    return (o.platform == "android" || o.platform == "desktop") &&
           fd::engine::ParseVideoMode(o.ads) && fd::engine::ParseBannerMode(o.banner) &&
           inRange(o.videoSeconds, 0, 600) && inRange(o.after, 0, 3600) &&
           (o.benchFrames == 0 || (o.benchFrames >= 1 && o.benchFrames <= 1000000));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The parser's help and messages are not what is looked at here.
    static const bool quiet = [] {
        std::cout.rdbuf(nullptr);
        std::cerr.rdbuf(nullptr);
        return true;
    }();
    (void)quiet;
    std::vector<std::string> words{"fourdoors"};
    std::string word;
    for (std::size_t i = 0; i < size && words.size() < 64; ++i) {
        if (data[i] != 0) {
            word += static_cast<char>(data[i]);
            continue;
        }
        words.push_back(word);
        word.clear();
    }
    if (!word.empty() && words.size() < 64) words.push_back(word);
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    fd::app::Options options;
    const auto code = fd::app::ParseOptions(static_cast<int>(words.size()), argv.data(), options);
    if (code ? (*code != 0 && *code != 2) : !Usable(options)) std::abort();
    return 0;
}
