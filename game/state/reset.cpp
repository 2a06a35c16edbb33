#include "game/state/reset.h"

#include "game/state/shared_state.h"

namespace fd::game {

void NonSave() {
    KaitenState::Basho = 1;
    KaitenState::KaitenString.clear();

    RedState::RedBasho = 0;
    RedState::JabaraDeta = 0;
    RedState::JyabaraLongNum = 0;
    RedState::PotachiDeta = 0;
    RedState::UDSquareString.clear();

    BlueState::BlueBasho = 0;
    BlueState::SoutiTopNunber.fill(0);
    BlueState::SoutiTopX.fill(0);
    BlueState::SideNunber.fill(0);
    BlueState::SideX.fill(0);

    YellowState::YellowBasho = 0;
    YellowState::NobuString.clear();
    YellowState::RightButtonNunber.fill(0);
    YellowState::RightButtonX.fill(0);

    GreenState::GreenBasho = 0;
    GreenState::DaiNunber01 = 0;
    GreenState::DaiNunber02 = 0;
    GreenState::DaiNunber03 = 0;
    GreenState::JyabaraABC = 0;
    GreenState::JyabaraNunber = 0;
    GreenState::ButtonJyabaraString.clear();
    GreenState::JyabaraString.clear();
    GreenState::HasiraUraString.clear();
    GreenState::HasiraNun.fill(0);
    GreenState::HasiraX.fill(0);
    GreenState::PanelNunber.fill(0);
    GreenState::PanelX.fill(0);

    ItemState::FrisbeeNunberBig = 0;
    ItemState::FrisbeeNunberMiddle = 0;
    ItemState::FrisbeeNunberSmall = 0;
    ItemState::FrisbeeXBig = 0;
    ItemState::FrisbeeXMiddle = 0;
    ItemState::FrisbeeXSmall = 0;
    ItemState::UraOmote = 0;
    ItemState::PotachiEatNumber = 0;

    MenuState::MenuNo = 0;
}

void ClearSavedData(Preferences& prefs) {
    prefs.DeleteAll();
    prefs.Flush();
}

}  // namespace fd::game
