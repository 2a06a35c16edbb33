// The game's solution in 24 steps, in the order the hints follow it. A step is open until its
// progress flag leaves 0 (step 6 until both of its items are held, step 14 until the score is
// used up), whatever value the flag takes later.
#pragma once

namespace fd::game {

inline constexpr int kHintSteps = 24;
// The step whose hint sets its own flag: the lens's shadow clue.
inline constexpr int kShadowHintStep = 21;

// Whether step 1..24 is still open; false for any other number.
bool HintStepOpen(int step);

// The first open step, walking from step 1; 0 when every step is done.
int FirstOpenHintStep();

}  // namespace fd::game
