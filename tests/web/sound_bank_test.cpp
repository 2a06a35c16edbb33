#include "frontends/web/sound_bank.h"

#include <gtest/gtest.h>

#include "frontends/common/synth.h"

namespace fd::testing {
namespace {

engine::SoundDef Tone(std::vector<float> notes) {
    engine::SoundDef sound;
    sound.notes = std::move(notes);
    return sound;
}

TEST(SoundBankTest, ASoundKeepsItsNumberWhereverItLives) {
    web::SoundBank bank;
    engine::SoundDef clip = Tone({440});
    const int a = bank.Id(clip);
    EXPECT_EQ(bank.Id(Tone({440})), a);  // the same sound held elsewhere
    // The next scene's clip laid where the last one's was is another sound.
    clip = Tone({330, 660});
    const int b = bank.Id(clip);
    EXPECT_NE(b, a);
    EXPECT_EQ(bank.Synthesize(b, 8000), common::Synthesize(Tone({330, 660}), 8000));
    EXPECT_EQ(bank.Synthesize(a, 8000), common::Synthesize(Tone({440}), 8000));
}

TEST(SoundBankTest, ANumberNeverGivenHasNoSamples) {
    web::SoundBank bank;
    bank.Id(Tone({440}));
    for (int id : {-1, 1, 7}) EXPECT_TRUE(bank.Synthesize(id, 8000).empty()) << id;
}

}  // namespace
}  // namespace fd::testing
