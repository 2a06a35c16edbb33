// The sounds the page plays, by number: the page keeps each one's samples once synthesised,
// under its number, so a number names one sound for the whole run. Sounds are told apart by
// what they are, not by where they live: a scene's clips go with it, and the next scene's may
// be laid where the old ones were.
#pragma once

#include <vector>

#include "engine/content/content.h"

namespace fd::web {

class SoundBank {
  public:
    // The sound's number, given the first time it is asked for.
    int Id(const engine::SoundDef& sound);
    // Synthesises the sound of that number at that sample rate (no samples for a number never
    // given); they stay readable through Samples() until the next call.
    const std::vector<float>& Synthesize(int id, int rate);
    const std::vector<float>& Samples() const { return samples_; }

  private:
    std::vector<engine::SoundDef> sounds_;
    std::vector<float> samples_;
};

}  // namespace fd::web
