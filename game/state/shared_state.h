// Every shared field of the game, one copy per component type for the whole run.
//
// Each type's fields live in a `Values` struct whose member initialisers are the start values;
// the component type reaches them through static references of the same names, so that
// `ItemScript::PotachiToru` reads as the rules say. Resetting a type is one assignment of a
// fresh `Values` (arrays are zeroed in place, never replaced).
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads.h"
#include "platform/component_type.h"

namespace fd::game {

struct KaitenValues {
    int Basho = 1;
    std::string KaitenString;
};

struct KaitenState {
    using Values = KaitenValues;
    static inline Values values;
    static inline int& Basho = values.Basho;
    static inline std::string& KaitenString = values.KaitenString;
    static inline const std::string KaitenStringAnswer = "RGBRY";
    static std::vector<SharedField> Shared();
};

struct RedValues {
    int RedBasho = 0;
    int PotachiDeta = 0;
    int JabaraDeta = 0;
    int JyabaraNum = 0;
    int JyabaraLongNum = 0;
    std::string UDSquareString;
};

struct RedState {
    using Values = RedValues;
    static inline Values values;
    static inline int& RedBasho = values.RedBasho;
    static inline int& PotachiDeta = values.PotachiDeta;
    static inline int& JabaraDeta = values.JabaraDeta;
    static inline int& JyabaraNum = values.JyabaraNum;
    static inline int& JyabaraLongNum = values.JyabaraLongNum;
    static inline std::string& UDSquareString = values.UDSquareString;
    static inline const std::string UDSquareStringAnser = "SDUDDUSSUD";
    static std::vector<SharedField> Shared();
};

struct BlueValues {
    int BlueBasho = 0;
    std::array<int, 4> SoutiTopNunber{};
    std::array<int, 4> SoutiTopX{};
    std::array<int, 4> SideNunber{};
    std::array<int, 4> SideX{};
    int FrisbeeNunber = 0;  // stored
};

struct BlueState {
    using Values = BlueValues;
    static inline Values values;
    static inline int& BlueBasho = values.BlueBasho;
    static inline std::array<int, 4>& SoutiTopNunber = values.SoutiTopNunber;
    static inline std::array<int, 4>& SoutiTopX = values.SoutiTopX;
    static inline std::array<int, 4>& SideNunber = values.SideNunber;
    static inline std::array<int, 4>& SideX = values.SideX;
    static inline int& FrisbeeNunber = values.FrisbeeNunber;
    static inline const std::array<int, 4> SoutiTopNunberAnswer{0, 3, 4, 1};
    static inline const std::array<int, 4> SideNunberAnswer{7, 2, 6, 0};
    static std::vector<SharedField> Shared();
};

struct YellowValues {
    int YellowBasho = 0;
    std::array<int, 3> RightButtonNunber{};
    std::array<int, 3> RightButtonX{};
    std::string NobuString;
};

struct YellowState {
    using Values = YellowValues;
    static inline Values values;
    static inline int& YellowBasho = values.YellowBasho;
    static inline std::array<int, 3>& RightButtonNunber = values.RightButtonNunber;
    static inline std::array<int, 3>& RightButtonX = values.RightButtonX;
    static inline std::string& NobuString = values.NobuString;
    static inline const std::string NobuStringAnswer = "RRLRRRL";
    static inline const std::array<int, 3> RightButtonNunberAnswer{1, 6, 5};
    static std::vector<SharedField> Shared();
};

struct GreenValues {
    int GreenBasho = 0;
    int DaiNunber01 = 0;
    int DaiNunber02 = 0;
    int DaiNunber03 = 0;
    int JyabaraABC = 0;
    int JyabaraNunber = 0;
    std::array<int, 8> HasiraNun{};
    std::array<int, 8> HasiraX{};
    std::array<int, 5> PanelNunber{};
    std::array<int, 5> PanelX{};
    std::string JyabaraString;
    std::string ButtonJyabaraString;
    std::string HasiraUraString;
};

struct GreenState {
    using Values = GreenValues;
    static inline Values values;
    static inline int& GreenBasho = values.GreenBasho;
    static inline int& DaiNunber01 = values.DaiNunber01;
    static inline int& DaiNunber02 = values.DaiNunber02;
    static inline int& DaiNunber03 = values.DaiNunber03;
    static inline int& JyabaraABC = values.JyabaraABC;
    static inline int& JyabaraNunber = values.JyabaraNunber;
    static inline std::array<int, 8>& HasiraNun = values.HasiraNun;
    static inline std::array<int, 8>& HasiraX = values.HasiraX;
    static inline std::array<int, 5>& PanelNunber = values.PanelNunber;
    static inline std::array<int, 5>& PanelX = values.PanelX;
    static inline std::string& JyabaraString = values.JyabaraString;
    static inline std::string& ButtonJyabaraString = values.ButtonJyabaraString;
    static inline std::string& HasiraUraString = values.HasiraUraString;
    static inline const std::string JyabaraStringAnswer = "BUCDCUCDBUADAUAD";
    static inline const std::string HasiraUraStringAnswer = "DBADCB";
    static inline const std::array<int, 8> HasiraNunAnswer{1, 1, 0, 0, 0, 1, 1, 1};
    static inline const std::array<int, 5> PanelNunberAnswer{6, 0, 4, 2, 9};
    static std::vector<SharedField> Shared();
};

struct ItemValues {
    // Item states: 0 not obtained, 1 held, 2 selected, 3 close-up open, 4 used up.
    int PotachiToru = 0;
    int KyubanToru = 0;
    int KyubanToYaToHimoToru = 0;
    int FrisbeeToru = 0;
    int KeyToru = 0;
    int YaToHimoToru = 0;
    int PaperToru01 = 0;
    int PaperToru02 = 0;
    int JyabaraToru = 0;
    int ButtonToru = 0;
    int MikanFrisbeeToru = 0;
    int GakufuToru = 0;
    int MikanToru = 0;
    int RenzToru = 0;
    // Event flags.
    int KeySasita = 0;
    int RedYukaAnaOwaru = 0;
    int NobuSawaruHintmita = 0;
    int BlueKaitenOwaru = 0;
    int BlueSoutiOwaru = 0;
    int BlueSidePanelOwaru = 0;
    int SofarHintMita = 0;
    int YellowLockOwaru = 0;
    int ReverOwaruGreenLightOn = 0;
    int FrisbeeDeta = 0;
    int MikanFrisbeeDeta = 0;
    int ButtonTuketa = 0;
    int RightSoutiOwaru = 0;
    int PanelHintMitaWhitBord = 0;
    int RenzHintMita = 0;
    int RedYukaHintMita = 0;
    int MikanNageta = 0;
    int JyabaraOwaru = 0;
    int StarHintMita = 0;
    int LightOnDaiPanelOwaru = 0;
    int HasiraDeru = 0;
    int YellowMawaru = 0;
    int HasiraOwaru = 0;
    int KageHintoMita = 0;
    int MikanFrisbeeHintMita = 0;
    int PanelHintMitaKakera = 0;
    // Transient.
    int FrisbeeNunberBig = 0;
    int FrisbeeNunberMiddle = 0;
    int FrisbeeNunberSmall = 0;
    int FrisbeeXBig = 0;
    int FrisbeeXMiddle = 0;
    int FrisbeeXSmall = 0;
    int PotachiEatNumber = 0;
    int UraOmote = 0;
};

struct ItemState {
    using Values = ItemValues;
    static inline Values values;
    static inline int& PotachiToru = values.PotachiToru;
    static inline int& KyubanToru = values.KyubanToru;
    static inline int& KyubanToYaToHimoToru = values.KyubanToYaToHimoToru;
    static inline int& FrisbeeToru = values.FrisbeeToru;
    static inline int& KeyToru = values.KeyToru;
    static inline int& YaToHimoToru = values.YaToHimoToru;
    static inline int& PaperToru01 = values.PaperToru01;
    static inline int& PaperToru02 = values.PaperToru02;
    static inline int& JyabaraToru = values.JyabaraToru;
    static inline int& ButtonToru = values.ButtonToru;
    static inline int& MikanFrisbeeToru = values.MikanFrisbeeToru;
    static inline int& GakufuToru = values.GakufuToru;
    static inline int& MikanToru = values.MikanToru;
    static inline int& RenzToru = values.RenzToru;
    static inline int& KeySasita = values.KeySasita;
    static inline int& RedYukaAnaOwaru = values.RedYukaAnaOwaru;
    static inline int& NobuSawaruHintmita = values.NobuSawaruHintmita;
    static inline int& BlueKaitenOwaru = values.BlueKaitenOwaru;
    static inline int& BlueSoutiOwaru = values.BlueSoutiOwaru;
    static inline int& BlueSidePanelOwaru = values.BlueSidePanelOwaru;
    static inline int& SofarHintMita = values.SofarHintMita;
    static inline int& YellowLockOwaru = values.YellowLockOwaru;
    static inline int& ReverOwaruGreenLightOn = values.ReverOwaruGreenLightOn;
    static inline int& FrisbeeDeta = values.FrisbeeDeta;
    static inline int& MikanFrisbeeDeta = values.MikanFrisbeeDeta;
    static inline int& ButtonTuketa = values.ButtonTuketa;
    static inline int& RightSoutiOwaru = values.RightSoutiOwaru;
    static inline int& PanelHintMitaWhitBord = values.PanelHintMitaWhitBord;
    static inline int& RenzHintMita = values.RenzHintMita;
    static inline int& RedYukaHintMita = values.RedYukaHintMita;
    static inline int& MikanNageta = values.MikanNageta;
    static inline int& JyabaraOwaru = values.JyabaraOwaru;
    static inline int& StarHintMita = values.StarHintMita;
    static inline int& LightOnDaiPanelOwaru = values.LightOnDaiPanelOwaru;
    static inline int& HasiraDeru = values.HasiraDeru;
    static inline int& YellowMawaru = values.YellowMawaru;
    static inline int& HasiraOwaru = values.HasiraOwaru;
    static inline int& KageHintoMita = values.KageHintoMita;
    static inline int& MikanFrisbeeHintMita = values.MikanFrisbeeHintMita;
    static inline int& PanelHintMitaKakera = values.PanelHintMitaKakera;
    static inline int& FrisbeeNunberBig = values.FrisbeeNunberBig;
    static inline int& FrisbeeNunberMiddle = values.FrisbeeNunberMiddle;
    static inline int& FrisbeeNunberSmall = values.FrisbeeNunberSmall;
    static inline int& FrisbeeXBig = values.FrisbeeXBig;
    static inline int& FrisbeeXMiddle = values.FrisbeeXMiddle;
    static inline int& FrisbeeXSmall = values.FrisbeeXSmall;
    static inline int& PotachiEatNumber = values.PotachiEatNumber;
    static inline int& UraOmote = values.UraOmote;
    static std::vector<SharedField> Shared();
};

struct MenuValues {
    int MenuNo = 0;
    int HintMitaNo = 0;  // stored
};

struct MenuState {
    using Values = MenuValues;
    static inline Values values;
    static inline int& MenuNo = values.MenuNo;
    static inline int& HintMitaNo = values.HintMitaNo;
    static inline const std::string REWARDEDVIDEO_PLACEMENT_ID = "rewardedVideo";
    static std::vector<SharedField> Shared();
};

using DebugEvent = std::function<void(const std::string& msg)>;
struct PromoAdsValues {
    int PromoAdrequNo = 0;
    bool loadSita = false;
    std::map<int, DebugEvent> OnDebugLog;  // by the token that subscribing gave out
};

struct PromoAdsState {
    using Values = PromoAdsValues;
    static inline Values values;
    static inline int& PromoAdrequNo = values.PromoAdrequNo;
    static inline bool& loadSita = values.loadSita;
    static inline std::map<int, DebugEvent>& OnDebugLog = values.OnDebugLog;
    static constexpr const char* REWARDED_VIDEO_PLACEMENT = "rewardedVideo";
    static std::vector<SharedField> Shared();
};

struct BannerAdValues {
    std::unique_ptr<BannerView> _bannerView;
    int requNo = 0;
};

struct BannerAdState {
    using Values = BannerAdValues;
    static inline Values values;
    static inline std::unique_ptr<BannerView>& _bannerView = values._bannerView;
    static inline int& requNo = values.requNo;
    static std::vector<SharedField> Shared();
};

// Every shared field back to its program-start value (tests run it between cases).
void ResetAllSharedState();

}  // namespace fd::game
