/*
 * Synthesize renders a whole sound into a buffer ahead of playing, and Mixer adds such buffers
 * together block by block as output is asked for. Each voice carries its own read position, which
 * Mix advances until the buffer is used up and the voice is removed. The voice list is the state
 * the threads share, so every access to it after construction holds the mutex.
 */
#include "frontends/common/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace fd::common {

namespace {

enum class Wave { Sine, Square, Triangle, Noise };

Wave WaveOf(const std::string& name) {
    if (name == "square") return Wave::Square;
    if (name == "triangle") return Wave::Triangle;
    if (name == "noise") return Wave::Noise;
    return Wave::Sine;
}

// A small deterministic noise source, so that a sound is the same each time it plays.
class Noise {
  public:
    float Next() {
        // Unsigned overflow wraps, which keeps the sequence well defined and repeatable.
        state_ = state_ * 1664525u + 1013904223u;
        // The upper 24 bits fit a float exactly; divided by 2^23 they span 0 to just under 2, so
        // the result lies in [-1, 1).
        return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }

  private:
    std::uint32_t state_ = 0x2545F491u;
};

}  // namespace

std::vector<float> Synthesize(const engine::SoundDef& sound, int sampleRate) {
    const Wave wave = WaveOf(sound.wave);
    // At least 1, since the rate is a divisor below.
    const float rate = static_cast<float>(std::max(sampleRate, 1));
    const auto perNote =
        static_cast<std::size_t>(std::lround(std::max(sound.noteSeconds, 0.0f) * rate));
    const float volume = std::clamp(sound.volume, 0.0f, 1.0f);
    std::vector<float> out(perNote * sound.notes.size(), 0.0f);
    if (perNote == 0) return out;

    const float noteLen = static_cast<float>(perNote);
    // The limits of a quarter and a third keep the two ramps from meeting in a short note: with
    // 120 samples they take at most 30 and 40.
    const float attack = std::min(kAttackSeconds * rate, noteLen / 4);
    const float release = std::min(kReleaseSeconds * rate, noteLen / 3);
    Noise noise;
    for (std::size_t n = 0; n < sound.notes.size(); ++n) {
        const double freq = sound.notes[n];
        // The buffer starts out as zeros, so skipping a note leaves silence of its full length.
        if (freq <= 0) continue;  // a rest
        float* note = out.data() + n * perNote;
        // Noise is held for half a period, which gives it a pitch of its own.
        const auto hold = static_cast<std::size_t>(std::max(1.0, rate / (2 * freq)));
        // At 44100 samples per second a 440 Hz note holds each noise value for 50 samples. The
        // hold is at least 1, so the modulo below never divides by zero.
        float held = 0;
        for (std::size_t i = 0; i < perNote; ++i) {
            // Worked out from the sample's index rather than summed step by step, so rounding
            // errors do not pile up over a long note.
            const double phase = std::fmod(freq * static_cast<double>(i) / rate, 1.0);
            float v = 0;
            switch (wave) {
                case Wave::Sine:
                    v = static_cast<float>(std::sin(2 * std::numbers::pi * phase));
                    break;
                case Wave::Square:
                    v = phase < 0.5 ? 1.0f : -1.0f;
                    break;
                case Wave::Triangle:
                    // Starts at 0 rising, like the sine: 0 -> 1 -> -1 -> 0.
                    v = static_cast<float>(phase < 0.25   ? 4 * phase
                                           : phase < 0.75 ? 2 - 4 * phase
                                                          : 4 * phase - 4);
                    break;
                case Wave::Noise:
                    if (i % hold == 0) held = noise.Next();
                    v = held;
                    break;
            }
            const float t = static_cast<float>(i);
            float env = 1;
            if (t < attack) env = t / attack;
            if (noteLen - t < release) env = std::min(env, (noteLen - t) / release);
            note[i] = v * env * volume;
        }
    }
    return out;
}

void Mixer::Add(std::vector<float> samples) {
    if (samples.empty()) return;
    std::lock_guard lock(mutex_);
    // Voices stay in the order they were added, also when Mix removes finished ones, so the first
    // is the oldest.
    if (voices_.size() >= kMaxVoices) voices_.erase(voices_.begin());
    voices_.push_back({std::move(samples), 0});
}

void Mixer::Mix(float* out, std::size_t frames) {
    std::fill(out, out + frames, 0.0f);
    std::lock_guard lock(mutex_);
    for (auto& v : voices_) {
        // No voice is stored with its position past its end, so the subtraction cannot wrap
        // around.
        const std::size_t n = std::min(frames, v.samples.size() - v.pos);
        for (std::size_t i = 0; i < n; ++i) out[i] += v.samples[v.pos + i];
        v.pos += n;
    }
    std::erase_if(voices_, [](const Voice& v) { return v.pos >= v.samples.size(); });
    // Clamped only after all voices are summed, so that opposite values can cancel first: 0.8 +
    // 0.7 - 0.6 gives 0.9, not 0.4.
    for (std::size_t i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

std::size_t Mixer::Voices() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

}  // namespace fd::common
