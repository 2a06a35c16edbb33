#include "game/state/shared_state.h"

namespace fd::game {

std::vector<SharedField> KaitenState::Shared() {
    return {SharedOf("Basho", &Basho), SharedOf("KaitenString", &KaitenString),
            SharedOf("KaitenStringAnswer", &KaitenStringAnswer)};
}

std::vector<SharedField> RedState::Shared() {
    return {SharedOf("RedBasho", &RedBasho),
            SharedOf("PotachiDeta", &PotachiDeta),
            SharedOf("JabaraDeta", &JabaraDeta),
            SharedOf("JyabaraNum", &JyabaraNum),
            SharedOf("JyabaraLongNum", &JyabaraLongNum),
            SharedOf("UDSquareString", &UDSquareString),
            SharedOf("UDSquareStringAnser", &UDSquareStringAnser)};
}

std::vector<SharedField> BlueState::Shared() {
    return {SharedOf("BlueBasho", &BlueBasho),
            SharedOf("SoutiTopNunber", &SoutiTopNunber),
            SharedOf("SoutiTopX", &SoutiTopX),
            SharedOf("SideNunber", &SideNunber),
            SharedOf("SideX", &SideX),
            SharedOf("FrisbeeNunber", &FrisbeeNunber),
            SharedOf("SoutiTopNunberAnswer", &SoutiTopNunberAnswer),
            SharedOf("SideNunberAnswer", &SideNunberAnswer)};
}

std::vector<SharedField> YellowState::Shared() {
    return {SharedOf("YellowBasho", &YellowBasho),
            SharedOf("RightButtonNunber", &RightButtonNunber),
            SharedOf("RightButtonX", &RightButtonX),
            SharedOf("NobuString", &NobuString),
            SharedOf("NobuStringAnswer", &NobuStringAnswer),
            SharedOf("RightButtonNunberAnswer", &RightButtonNunberAnswer)};
}

std::vector<SharedField> GreenState::Shared() {
    return {SharedOf("GreenBasho", &GreenBasho),
            SharedOf("DaiNunber01", &DaiNunber01),
            SharedOf("DaiNunber02", &DaiNunber02),
            SharedOf("DaiNunber03", &DaiNunber03),
            SharedOf("JyabaraABC", &JyabaraABC),
            SharedOf("JyabaraNunber", &JyabaraNunber),
            SharedOf("HasiraNun", &HasiraNun),
            SharedOf("HasiraX", &HasiraX),
            SharedOf("PanelNunber", &PanelNunber),
            SharedOf("PanelX", &PanelX),
            SharedOf("JyabaraString", &JyabaraString),
            SharedOf("ButtonJyabaraString", &ButtonJyabaraString),
            SharedOf("HasiraUraString", &HasiraUraString),
            SharedOf("JyabaraStringAnswer", &JyabaraStringAnswer),
            SharedOf("HasiraUraStringAnswer", &HasiraUraStringAnswer),
            SharedOf("HasiraNunAnswer", &HasiraNunAnswer),
            SharedOf("PanelNunberAnswer", &PanelNunberAnswer)};
}

std::vector<SharedField> ItemState::Shared() {
    return {SharedOf("PotachiToru", &PotachiToru),
            SharedOf("KyubanToru", &KyubanToru),
            SharedOf("KyubanToYaToHimoToru", &KyubanToYaToHimoToru),
            SharedOf("FrisbeeToru", &FrisbeeToru),
            SharedOf("KeyToru", &KeyToru),
            SharedOf("YaToHimoToru", &YaToHimoToru),
            SharedOf("PaperToru01", &PaperToru01),
            SharedOf("PaperToru02", &PaperToru02),
            SharedOf("JyabaraToru", &JyabaraToru),
            SharedOf("ButtonToru", &ButtonToru),
            SharedOf("MikanFrisbeeToru", &MikanFrisbeeToru),
            SharedOf("GakufuToru", &GakufuToru),
            SharedOf("MikanToru", &MikanToru),
            SharedOf("RenzToru", &RenzToru),
            SharedOf("KeySasita", &KeySasita),
            SharedOf("RedYukaAnaOwaru", &RedYukaAnaOwaru),
            SharedOf("NobuSawaruHintmita", &NobuSawaruHintmita),
            SharedOf("BlueKaitenOwaru", &BlueKaitenOwaru),
            SharedOf("BlueSoutiOwaru", &BlueSoutiOwaru),
            SharedOf("BlueSidePanelOwaru", &BlueSidePanelOwaru),
            SharedOf("SofarHintMita", &SofarHintMita),
            SharedOf("YellowLockOwaru", &YellowLockOwaru),
            SharedOf("ReverOwaruGreenLightOn", &ReverOwaruGreenLightOn),
            SharedOf("FrisbeeDeta", &FrisbeeDeta),
            SharedOf("MikanFrisbeeDeta", &MikanFrisbeeDeta),
            SharedOf("ButtonTuketa", &ButtonTuketa),
            SharedOf("RightSoutiOwaru", &RightSoutiOwaru),
            SharedOf("PanelHintMitaWhitBord", &PanelHintMitaWhitBord),
            SharedOf("RenzHintMita", &RenzHintMita),
            SharedOf("RedYukaHintMita", &RedYukaHintMita),
            SharedOf("MikanNageta", &MikanNageta),
            SharedOf("JyabaraOwaru", &JyabaraOwaru),
            SharedOf("StarHintMita", &StarHintMita),
            SharedOf("LightOnDaiPanelOwaru", &LightOnDaiPanelOwaru),
            SharedOf("HasiraDeru", &HasiraDeru),
            SharedOf("YellowMawaru", &YellowMawaru),
            SharedOf("HasiraOwaru", &HasiraOwaru),
            SharedOf("KageHintoMita", &KageHintoMita),
            SharedOf("MikanFrisbeeHintMita", &MikanFrisbeeHintMita),
            SharedOf("PanelHintMitaKakera", &PanelHintMitaKakera),
            SharedOf("FrisbeeNunberBig", &FrisbeeNunberBig),
            SharedOf("FrisbeeNunberMiddle", &FrisbeeNunberMiddle),
            SharedOf("FrisbeeNunberSmall", &FrisbeeNunberSmall),
            SharedOf("FrisbeeXBig", &FrisbeeXBig),
            SharedOf("FrisbeeXMiddle", &FrisbeeXMiddle),
            SharedOf("FrisbeeXSmall", &FrisbeeXSmall),
            SharedOf("PotachiEatNumber", &PotachiEatNumber),
            SharedOf("UraOmote", &UraOmote)};
}

std::vector<SharedField> MenuState::Shared() {
    return {SharedOf("MenuNo", &MenuNo), SharedOf("HintMitaNo", &HintMitaNo),
            SharedOf("REWARDEDVIDEO_PLACEMENT_ID", &REWARDEDVIDEO_PLACEMENT_ID)};
}

std::vector<SharedField> PromoAdsState::Shared() {
    static const std::string placement = REWARDED_VIDEO_PLACEMENT;
    return {SharedOf("PromoAdrequNo", &PromoAdrequNo),
            SharedOf("loadSita", &loadSita),
            {"OnDebugLog", [] { return SharedValue(static_cast<int>(OnDebugLog.size())); }},
            SharedOf("REWARDED_VIDEO_PLACEMENT", &placement)};
}

std::vector<SharedField> BannerAdState::Shared() {
    return {{"_bannerView",
             [] { return _bannerView ? SharedValue(std::string("banner")) : SharedValue(); }},
            SharedOf("requNo", &requNo)};
}

void ResetAllSharedState() {
    KaitenState::values = {};
    RedState::values = {};
    BlueState::values = {};
    YellowState::values = {};
    GreenState::values = {};
    ItemState::values = {};
    MenuState::values = {};
    PromoAdsState::values = {};
    BannerAdState::values = {};
}

}  // namespace fd::game
