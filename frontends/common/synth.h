// Sound without samples: each sound of the content is a row of tones, synthesised into mono
// float samples, and a mixer that plays any number of them at once. No SDL here, so both can
// be tested without an audio device.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/content/content.h"

namespace fd::common {

// Envelope of every note: a short rise and fall so that notes do not click.
inline constexpr float kAttackSeconds = 0.005f;
inline constexpr float kReleaseSeconds = 0.03f;

// The sound's notes one after another, noteSeconds each (0 Hz is a rest), in the sound's wave
// and volume, at sampleRate samples per second. Values lie in [-volume, volume].
std::vector<float> Synthesize(const engine::SoundDef& sound, int sampleRate);

// Overlapping voices, added together. Add() is called from the game's thread and Mix() from
// the audio device's thread; a mutex keeps them apart.
class Mixer {
  public:
    static constexpr std::size_t kMaxVoices = 32;

    Mixer() { voices_.reserve(kMaxVoices); }

    // Starts a voice; the oldest one is dropped when kMaxVoices already play.
    void Add(std::vector<float> samples);
    // Writes the next frames of mono output, the sum of every voice clamped to [-1, 1].
    void Mix(float* out, std::size_t frames);
    std::size_t Voices() const;

  private:
    struct Voice {
        std::vector<float> samples;
        std::size_t pos = 0;
    };
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
};

}  // namespace fd::common
