/*
 * Tests the tone generator and the voice mixer on plain float buffers. The generator tests build a
 * sound with one helper, synthesize it at one fixed sample rate and measure the samples that come
 * back: zero crossings for pitch, peaks for loudness, single samples at the note edges for the
 * envelope. The mixer tests add short voices whose sums can be worked out by hand and compare them
 * with what Mix writes.
 */
#include "frontends/common/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace fd::window {
namespace {

// Divides evenly by the note lengths whose sizes are checked: 0.25 s is 12000 samples and 0.1 s is
// 4800.
constexpr int kRate = 48000;

engine::SoundDef Sound(std::vector<float> notes, float seconds, std::string wave,
                       float volume = 0.5f) {
    engine::SoundDef s;
    s.notes = std::move(notes);
    s.noteSeconds = seconds;
    s.wave = std::move(wave);
    s.volume = volume;
    return s;
}

// Positions where the signal goes from below zero to zero or above.
std::vector<std::size_t> UpCrossings(const std::vector<float>& v, std::size_t from,
                                     std::size_t to) {
    std::vector<std::size_t> out;
    // Starts one past `from` because it looks back a sample. A note that begins at exactly zero
    // does not count as a crossing there.
    for (std::size_t i = from + 1; i < to; ++i)
        if (v[i - 1] < 0 && v[i] >= 0) out.push_back(i);
    return out;
}

struct PitchCase {
    std::string wave;
    float hz;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PitchCase.
void PrintTo(const PitchCase& c, std::ostream* os) {
    *os << c.wave << " " << c.hz << " Hz";
}

class SynthPitch : public ::testing::TestWithParam<PitchCase> {};

TEST_P(SynthPitch, NoteRepeatsAtItsPeriod) {
    const auto [wave, hz] = GetParam();
    const auto samples = common::Synthesize(Sound({hz}, 0.25f, wave), kRate);
    ASSERT_EQ(samples.size(), static_cast<std::size_t>(kRate / 4));
    const auto up = UpCrossings(samples, 0, samples.size());
    // One upward crossing per period, give or take the note's two ends.
    EXPECT_NEAR(static_cast<double>(up.size()), hz * 0.25, 1.5);
    // Three crossings span two periods and keep the divisor below above zero.
    ASSERT_GE(up.size(), 3u);
    // Averaging from first to last crossing spreads the whole-sample rounding: at 220 Hz a period
    // is 218.18 samples, which no single gap can show.
    const double period =
        static_cast<double>(up.back() - up.front()) / static_cast<double>(up.size() - 1);
    EXPECT_NEAR(period, kRate / hz, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Waves, SynthPitch,
                         ::testing::Values(PitchCase{"sine", 220}, PitchCase{"sine", 1000},
                                           PitchCase{"square", 330}, PitchCase{"square", 880},
                                           PitchCase{"triangle", 262},
                                           PitchCase{"triangle", 1500}));

TEST(Synth, RestIsSilentBetweenSoundingNotes) {
    const auto s = common::Synthesize(Sound({440, 0, 660}, 0.1f, "square", 0.4f), kRate);
    const std::size_t note = kRate / 10;
    ASSERT_EQ(s.size(), 3 * note);
    auto peak = [&](std::size_t from, std::size_t to) {
        float m = 0;
        for (std::size_t i = from; i < to; ++i) m = std::max(m, std::abs(s[i]));
        return m;
    };
    EXPECT_NEAR(peak(0, note), 0.4f, 1e-4);
    // Exactly zero, so neither neighbouring note may spill into the rest.
    EXPECT_EQ(peak(note, 2 * note), 0.0f);
    EXPECT_NEAR(peak(2 * note, 3 * note), 0.4f, 1e-4);
}

TEST(Synth, NotesRiseFromAndFallToSilence) {
    for (const char* wave : {"sine", "square", "triangle", "noise"}) {
        SCOPED_TRACE(wave);
        const auto s = common::Synthesize(Sound({500, 700}, 0.2f, wave), kRate);
        const std::size_t note = s.size() / 2;
        for (std::size_t start : {std::size_t{0}, note}) {
            EXPECT_EQ(s[start], 0.0f);
            EXPECT_LT(std::abs(s[start + 10]), 0.5f * 10 / (common::kAttackSeconds * kRate) + 1e-3);
            EXPECT_LT(std::abs(s[start + note - 1]), 0.05f);
        }
    }
}

TEST(Synth, NoiseStaysWithinVolumeAndRepeatsExactly) {
    const auto sound = Sound({300}, 0.3f, "noise", 0.3f);
    const auto a = common::Synthesize(sound, kRate);
    EXPECT_EQ(a, common::Synthesize(sound, kRate));
    float peak = 0;
    for (float v : a) peak = std::max(peak, std::abs(v));
    EXPECT_LE(peak, 0.3f);
    // The lower bound keeps near silence from passing as well-behaved noise.
    EXPECT_GT(peak, 0.2f);
}

TEST(Mixer, OverlappingVoicesAddUntilEachEnds) {
    common::Mixer m;
    m.Add(std::vector<float>(100, 0.25f));
    m.Add(std::vector<float>(50, 0.5f));
    // The filler shows up if Mix leaves a sample unwritten or adds to what was there.
    std::vector<float> out(120, -9.0f);
    m.Mix(out.data(), 60);
    // The second call starts inside the longer voice, so its position must carry over from the
    // first.
    m.Mix(out.data() + 60, 60);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float want = i < 50 ? 0.75f : i < 100 ? 0.25f : 0.0f;
        ASSERT_FLOAT_EQ(out[i], want) << "at " << i;
    }
    EXPECT_EQ(m.Voices(), 0u);
}

TEST(Mixer, SumIsClampedToFullScale) {
    common::Mixer m;
    m.Add({0.8f, -0.8f});
    m.Add({0.8f, -0.8f});
    float out[2];
    m.Mix(out, 2);
    EXPECT_EQ(out[0], 1.0f);
    EXPECT_EQ(out[1], -1.0f);
}

TEST(Mixer, TooManyVoicesDropTheOldest) {
    common::Mixer m;
    m.Add({1.0f});  // the oldest, to be dropped
    for (std::size_t i = 0; i < common::Mixer::kMaxVoices; ++i) m.Add({0.01f});
    EXPECT_EQ(m.Voices(), common::Mixer::kMaxVoices);
    float out = 0;
    m.Mix(&out, 1);
    // Were the oldest voice still in, its 1.0 alone would take the sum to full scale.
    EXPECT_NEAR(out, 0.01f * common::Mixer::kMaxVoices, 1e-5);
}

}  // namespace
}  // namespace fd::window
