/*
 * Checks three small helpers on plain values: stepping a dial, testing an index against an array,
 * and matching the end of a typed sequence.
 */
#include "game/navigation/room_pattern.h"

#include <gtest/gtest.h>

#include <array>

namespace fd::game {
namespace {

TEST(RoomPattern, ADialStepsDownItsStripAndWrapsBothToZeroAfterTheLastFace) {
    int value = 0, offset = 0;
    const int faces = 5, step = 80;
    // Taps 1 to 4 go down to -320; the fifth passes face 4 and returns both numbers to 0, and the
    // sixth starts over at -80.
    const int offsets[] = {-80, -160, -240, -320, 0, -80};
    for (int tap = 0; tap < 6; ++tap) {
        StepDial(value, offset, faces, step);
        EXPECT_EQ(value, (tap + 1) % faces) << "tap " << tap + 1;
        EXPECT_EQ(offset, offsets[tap]) << "tap " << tap + 1;
    }
}

TEST(RoomPattern, IndexesFromContentAreCheckedAgainstTheArray) {
    const std::array<int, 4> dials{};
    EXPECT_TRUE(InRange(0, dials));
    EXPECT_TRUE(InRange(3, dials));
    EXPECT_FALSE(InRange(4, dials));
    EXPECT_FALSE(InRange(-1, dials));
}

TEST(RoomPattern, ASequenceMatchesOnlyWhenItsLastLettersAreTheAnswer) {
    struct Case {
        const char* input;
        bool matches;
    };
    // An extra letter after the answer spoils the match, and input shorter than the answer simply
    // fails.
    const Case cases[] = {
        {"SDU", true}, {"UUSDU", true}, {"SDUU", false}, {"DU", false}, {"", false}};
    for (const auto& c : cases) EXPECT_EQ(EndsWith(c.input, "SDU"), c.matches) << c.input;
}

}  // namespace
}  // namespace fd::game
