/*
 * Tells which steps of the solution are still open by running one small test per step against the
 * shared item states. The tests read those states at every call and nothing is cached, so an
 * answer holds only until a state changes. FirstOpenHintStep walks the table through HintStepOpen,
 * which does the range check.
 */
#include "game/menu/hint_order.h"

#include <array>

#include "game/state/shared_state.h"

namespace fd::game {

namespace {

using I = ItemState;
using StepOpen = bool (*)();

// Step N is entry N - 1.
constexpr std::array<StepOpen, kHintSteps> kHintOrder{
    [] { return I::BlueSoutiOwaru == 0; },                      // 1
    [] { return I::RedYukaAnaOwaru == 0; },                     // 2
    [] { return I::YellowLockOwaru == 0; },                     // 3
    [] { return I::PotachiToru == 0; },                         // 4
    [] { return I::KeySasita == 0; },                           // 5
    [] { return I::KyubanToru == 0 || I::YaToHimoToru == 0; },  // 6
    [] { return I::KyubanToYaToHimoToru == 0; },                // 7
    [] { return I::FrisbeeToru == 0; },                         // 8
    [] { return I::BlueKaitenOwaru == 0; },                     // 9
    [] { return I::JyabaraToru == 0; },                         // 10
    [] { return I::RightSoutiOwaru == 0; },                     // 11
    [] { return I::ReverOwaruGreenLightOn == 0; },              // 12
    [] { return I::LightOnDaiPanelOwaru == 0; },                // 13
    [] { return I::GakufuToru != 4; },                          // 14
    [] { return I::MikanToru == 0; },                           // 15
    [] { return I::MikanNageta == 0; },                         // 16
    [] { return I::ButtonTuketa == 0; },                        // 17
    [] { return I::MikanFrisbeeToru == 0; },                    // 18
    [] { return I::BlueSidePanelOwaru == 0; },                  // 19
    [] { return I::RenzToru == 0; },                            // 20
    [] { return I::KageHintoMita == 0; },                       // 21
    [] { return I::HasiraDeru == 0; },                          // 22
    [] { return I::YellowMawaru == 0; },                        // 23
    [] { return I::HasiraOwaru == 0; },                         // 24
};

}  // namespace

bool HintStepOpen(int step) {
    // The menu passes its stored hint number straight in, so 0 has to end here instead of indexing
    // before the table.
    if (step < 1 || step > kHintSteps) return false;
    // The same number picks the menu's picture and is saved as HintMitaNo, so moving an entry
    // changes what an existing save repeats.
    return kHintOrder[static_cast<std::size_t>(step - 1)]();
}

int FirstOpenHintStep() {
    // The order decides, not the progress: with steps 1, 2 and 4 done and 3 open, the answer is 3.
    for (int step = 1; step <= kHintSteps; ++step)
        if (HintStepOpen(step)) return step;
    return 0;
}

}  // namespace fd::game
