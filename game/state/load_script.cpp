#include "game/state/load_script.h"

#include "game/state/items.h"
#include "game/state/save_keys.h"

namespace fd::game {

namespace {

using I = ItemState;

// A clip that ends a milestone can be cut off by the end of the game (the quit panel above its
// cover, the system, a closed tab): the handler that started it has stored its part, the clip's
// event never stores the rest. Each rule here recognises such a save by a pair of stored values
// that nothing else leaves behind, and completes it as the event would have.
void CompleteCutOffMilestones(Preferences& prefs) {
    // The frisbee went in before the room had turned (FrisbeeToru 4 is stored at the throw); the
    // clip's FrisbeeEnd always turns the room next. Any later frisbee that goes in is thrown in
    // the turned room, so this pair means only that the turn was cut off.
    if (I::FrisbeeToru == 4 && I::BlueKaitenOwaru == 0)
        Milestone(prefs).Set(I::BlueKaitenOwaru, 1).Flush();
}

}  // namespace

void LoadScript::Start() {
    if (NextSceneAimeAnimator) NextSceneAimeAnimator->SetTrigger("NextBlackToClear");
    // Values are taken as stored, without any check.
    for (const auto& k : SaveKeys()) *k.field = Prefs().GetInt(k.key);
    CompleteCutOffMilestones(Prefs());
    for (const ItemInfo& item : ItemsInRestoreOrder()) {
        if (*item.state != 1) continue;
        if (UiRect* strip = SlotStrip(item.slot))
            strip->SetLocalPosition(kPlainColumn, item.Y(), 0);
    }
}

UiRect* LoadScript::SlotStrip(int slot) const {
    const std::array<UiRect*, 5> strips{ItemBox01, ItemBox02, ItemBox03, ItemBox04, ItemBox05};
    return strips[static_cast<std::size_t>(slot - 1)];
}

const ComponentType& LoadScript::Type() {
    static const ComponentType type =
        ComponentType::Of<LoadScript>("LoadScript")
            .Field("ItemBox01", &LoadScript::ItemBox01)
            .Field("ItemBox02", &LoadScript::ItemBox02)
            .Field("ItemBox03", &LoadScript::ItemBox03)
            .Field("ItemBox04", &LoadScript::ItemBox04)
            .Field("ItemBox05", &LoadScript::ItemBox05)
            .Field("NextSceneAimeAnimator", &LoadScript::NextSceneAimeAnimator);
    return type;
}

}  // namespace fd::game
