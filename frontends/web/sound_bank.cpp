#include "frontends/web/sound_bank.h"

#include <algorithm>

#include "frontends/common/synth.h"

namespace fd::web {

int SoundBank::Id(const engine::SoundDef& sound) {
    // A scene holds a few sounds, and a run meets a few dozen at most.
    const auto it = std::find(sounds_.begin(), sounds_.end(), sound);
    if (it != sounds_.end()) return static_cast<int>(it - sounds_.begin());
    sounds_.push_back(sound);
    return static_cast<int>(sounds_.size()) - 1;
}

const std::vector<float>& SoundBank::Synthesize(int id, int rate) {
    samples_.clear();
    if (id >= 0 && id < static_cast<int>(sounds_.size()))
        samples_ = common::Synthesize(sounds_[static_cast<std::size_t>(id)], rate);
    return samples_;
}

}  // namespace fd::web
