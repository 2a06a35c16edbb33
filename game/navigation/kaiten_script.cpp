/*
 * Turns the hall between four doors and opens or closes the door in front. Basho holds the number
 * of the door faced, and every method that touches a door looks up its objects from that number. A
 * turn hides the old door in both its forms, fires the turning clip and shows the new door closed.
 * Opening a door can also add letters to KaitenString. The Cut methods change saved or shared
 * state directly and leave the doors alone.
 */
#include "game/navigation/kaiten_script.h"

#include "game/state/reset.h"
#include "game/state/save_keys.h"

namespace fd::game {

namespace {

// Doors: 1 red, 2 blue, 3 yellow, 4 green.
constexpr bool IsDoor(int basho) {
    // Guards each use of door - 1 as an array index; 0 or 5 would read outside the four entries.
    return basho >= 1 && basho <= 4;
}

}  // namespace

void KaitenScript::RightButton() {
    // Row N - 1 must describe door N, because TurnBy picks the row by position and does not
    // compare from. The last row wraps round: from 4 the hall turns to 1.
    static const Turn right[4] = {
        {1, "RedToBlue", 2}, {2, "BlueToYellow", 3}, {3, "YellowToGreen", 4}, {4, "GreenToRed", 1}};
    TurnBy(right);
}

void KaitenScript::LeftButton() {
    static const Turn left[4] = {
        {1, "RedToGreen", 4}, {2, "BlueToRed", 1}, {3, "YellowToBlue", 2}, {4, "GreenToYellow", 3}};
    TurnBy(left);
}

// The cover and the animation layer stay up; the turning clip's last event takes them down.
void KaitenScript::TurnBy(const Turn (&table)[4]) {
    Show(CoverObject);
    Show(KaitenAnimeObject);
    if (!IsDoor(Basho)) return;
    const Turn& turn = table[Basho - 1];
    // The door may have been left open, so both of its pictures go. With Basho 2 and the right
    // table, blue is hidden, "BlueToYellow" fires, yellow appears closed and Basho becomes 3.
    Hide(CloseObject(Basho));
    Hide(OpenObject(Basho));
    Fire(KaitenAnimator, turn.trigger);
    Show(CloseObject(turn.to));
    Basho = turn.to;
}

void KaitenScript::DoorsOpenButtonClick(const std::string& KString) {
    if (IsDoor(Basho)) {
        Hide(CloseObject(Basho));
        Show(OpenObject(Basho));
    }
    // Letters count only between seeing the clue and HasiraDeru leaving 0; doors opened earlier or
    // later add nothing. The string is only appended to here, so earlier letters stay in front.
    if (ItemState::RenzHintMita == 1 && ItemState::HasiraDeru == 0) KaitenString += KString;
}

void KaitenScript::DoorsCloseButtonClick() {
    if (!IsDoor(Basho)) return;
    Show(CloseObject(Basho));
    Hide(OpenObject(Basho));
}

void KaitenScript::Cut01() {
    ClearSavedData(Prefs());
}

// Sets memory only and stores nothing itself. With the counter at 3, the next ThrowFrisbee goes in
// if BlueKaitenOwaru is 1; before that, a miss starts the series again at 0.
void KaitenScript::Cut02() {
    ItemState::FrisbeeToru = 1;
    ItemState::MikanFrisbeeToru = 1;
    BlueState::FrisbeeNunber = 3;
}

void KaitenScript::Cut03() {
    Milestone(Prefs()).Set(ItemState::PaperToru02, 4).Flush();
}

SceneObject* KaitenScript::CloseObject(int door) const {
    // The order must follow the door numbers, as in OpenObject.
    SceneObject* const doors[] = {RedCloseObject, BlueCloseObject, YellowCloseObject,
                                  GreenCloseObject};
    return IsDoor(door) ? doors[door - 1] : nullptr;
}

SceneObject* KaitenScript::OpenObject(int door) const {
    SceneObject* const doors[] = {RedOpenObject, BlueOpenObject, YellowOpenObject, GreenOpenObject};
    return IsDoor(door) ? doors[door - 1] : nullptr;
}

const ComponentType& KaitenScript::Type() {
    static const ComponentType type =
        ComponentType::Of<KaitenScript>("KaitenScript")
            .Field("CoverObject", &KaitenScript::CoverObject)
            .Field("RedCloseObject", &KaitenScript::RedCloseObject)
            .Field("BlueCloseObject", &KaitenScript::BlueCloseObject)
            .Field("YellowCloseObject", &KaitenScript::YellowCloseObject)
            .Field("GreenCloseObject", &KaitenScript::GreenCloseObject)
            .Field("RedOpenObject", &KaitenScript::RedOpenObject)
            .Field("BlueOpenObject", &KaitenScript::BlueOpenObject)
            .Field("YellowOpenObject", &KaitenScript::YellowOpenObject)
            .Field("GreenOpenObject", &KaitenScript::GreenOpenObject)
            .Field("KaitenAnimeObject", &KaitenScript::KaitenAnimeObject)
            .Field("KaitenAnimator", &KaitenScript::KaitenAnimator)
            .Op("RightButton", &KaitenScript::RightButton)
            .Op("LeftButton", &KaitenScript::LeftButton)
            .Op("DoorsOpenButtonClick", &KaitenScript::DoorsOpenButtonClick)
            .Op("DoorsCloseButtonClick", &KaitenScript::DoorsCloseButtonClick)
            .Op("Cut01", &KaitenScript::Cut01)
            .Op("Cut02", &KaitenScript::Cut02)
            .Op("Cut03", &KaitenScript::Cut03)
            .Shared(KaitenState::Shared());
    return type;
}

}  // namespace fd::game
