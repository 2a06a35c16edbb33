// Every shared field of the game, one copy per component type for the whole run, described
// once in the tables below: one line per field with its type, name, start value and role. From
// these lines come the value members, the static references through which the component types
// read them (`ItemScript::PotachiToru` reads as the rules say), the driver's view of them
// (`Shared()`), the save keys and the order in which the main scene reads them back, the
// reset of `NonSave`, the item list and the order in which held items go back into their slots.
// Adding a field is adding its line.
#pragma once

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ads.h"
#include "platform/component_type.h"

namespace fd::game {

// What the game does with a shared field besides keeping it for the run.
struct Role {
    bool nonSave = false;  // NonSave gives it its start value again
    int read = 0;          // stored under "<Name>Save"; its place (1..42) in the restore's reading
    int slot = 0;          // an item state (1..5): the slot its item goes into,
    int row = 0;           // its row on the slot strips,
    int restore = 0;       // and its place (1..14) when held items go back into their slots
};

// Lives for the run; NonSave resets it.
inline constexpr Role kTransient{.nonSave = true};
// Lives for the run; NonSave leaves it alone.
inline constexpr Role kKept{};
// Stored; read back `read`th by the main scene.
constexpr Role Stored(int read) {
    return {.read = read};
}
// A stored item state, with where its item shows and when it is put back.
constexpr Role Item(int read, int slot, int row, int restore) {
    return {.read = read, .slot = slot, .row = row, .restore = restore};
}

using Ints3 = std::array<int, 3>;
using Ints4 = std::array<int, 4>;
using Ints5 = std::array<int, 5>;
using Ints8 = std::array<int, 8>;
using DebugEvent = std::function<void(const std::string& msg)>;
using DebugListeners = std::map<int, DebugEvent>;  // by the token that subscribing gave out

// F(type, name, start value, role): one line per field. C(type, name, value): the constants.

#define FD_KAITEN_FIELDS(F)      \
    F(int, Basho, 1, kTransient) \
    F(std::string, KaitenString, {}, kTransient)
#define FD_KAITEN_CONSTANTS(C) C(std::string, KaitenStringAnswer, "RGBRY")

#define FD_RED_FIELDS(F)                  \
    F(int, RedBasho, 0, kTransient)       \
    F(int, PotachiDeta, 0, kTransient)    \
    F(int, JabaraDeta, 0, kTransient)     \
    F(int, JyabaraNum, 0, kKept)          \
    F(int, JyabaraLongNum, 0, kTransient) \
    F(std::string, UDSquareString, {}, kTransient)
#define FD_RED_CONSTANTS(C) C(std::string, UDSquareStringAnser, "SDUDDUSSUD")

#define FD_BLUE_FIELDS(F)                    \
    F(int, BlueBasho, 0, kTransient)         \
    F(Ints4, SoutiTopNunber, {}, kTransient) \
    F(Ints4, SoutiTopX, {}, kTransient)      \
    F(Ints4, SideNunber, {}, kTransient)     \
    F(Ints4, SideX, {}, kTransient)          \
    F(int, FrisbeeNunber, 0, Stored(8))
#define FD_BLUE_CONSTANTS(C)                     \
    C(Ints4, SoutiTopNunberAnswer, {0, 3, 4, 1}) \
    C(Ints4, SideNunberAnswer, {7, 2, 6, 0})

#define FD_YELLOW_FIELDS(F)                     \
    F(int, YellowBasho, 0, kTransient)          \
    F(Ints3, RightButtonNunber, {}, kTransient) \
    F(Ints3, RightButtonX, {}, kTransient)      \
    F(std::string, NobuString, {}, kTransient)
#define FD_YELLOW_CONSTANTS(C)                  \
    C(std::string, NobuStringAnswer, "RRLRRRL") \
    C(Ints3, RightButtonNunberAnswer, {1, 6, 5})

#define FD_GREEN_FIELDS(F)                              \
    F(int, GreenBasho, 0, kTransient)                   \
    F(int, DaiNunber01, 0, kTransient)                  \
    F(int, DaiNunber02, 0, kTransient)                  \
    F(int, DaiNunber03, 0, kTransient)                  \
    F(int, JyabaraABC, 0, kTransient)                   \
    F(int, JyabaraNunber, 0, kTransient)                \
    F(Ints8, HasiraNun, {}, kTransient)                 \
    F(Ints8, HasiraX, {}, kTransient)                   \
    F(Ints5, PanelNunber, {}, kTransient)               \
    F(Ints5, PanelX, {}, kTransient)                    \
    F(std::string, JyabaraString, {}, kTransient)       \
    F(std::string, ButtonJyabaraString, {}, kTransient) \
    F(std::string, HasiraUraString, {}, kTransient)
#define FD_GREEN_CONSTANTS(C)                               \
    C(std::string, JyabaraStringAnswer, "BUCDCUCDBUADAUAD") \
    C(std::string, HasiraUraStringAnswer, "DBADCB")         \
    C(Ints8, HasiraNunAnswer, {1, 1, 0, 0, 0, 1, 1, 1})     \
    C(Ints5, PanelNunberAnswer, {6, 0, 4, 2, 9})

// Item states: 0 not obtained, 1 held, 2 selected, 3 close-up open, 4 used up. Their lines are
// in the order in which "deselect everything" walks them. Event flags: 0 not yet, 1 done.
#define FD_ITEM_FIELDS(F)                              \
    F(int, PotachiToru, 0, Item(31, 1, 0, 1))          \
    F(int, KyubanToru, 0, Item(30, 2, 8, 2))           \
    F(int, KyubanToYaToHimoToru, 0, Item(40, 2, 7, 3)) \
    F(int, FrisbeeToru, 0, Item(29, 2, 2, 4))          \
    F(int, KeyToru, 0, Item(36, 3, 1, 5))              \
    F(int, YaToHimoToru, 0, Item(33, 3, 6, 6))         \
    F(int, PaperToru01, 0, Item(32, 3, 4, 7))          \
    F(int, PaperToru02, 0, Item(41, 3, 5, 8))          \
    F(int, JyabaraToru, 0, Item(39, 3, 3, 9))          \
    F(int, ButtonToru, 0, Item(37, 4, 12, 10))         \
    F(int, MikanFrisbeeToru, 0, Item(34, 4, 10, 11))   \
    F(int, GakufuToru, 0, Item(38, 5, 13, 14))         \
    F(int, MikanToru, 0, Item(28, 5, 9, 12))           \
    F(int, RenzToru, 0, Item(35, 5, 11, 13))           \
    F(int, KeySasita, 0, Stored(3))                    \
    F(int, RedYukaAnaOwaru, 0, Stored(1))              \
    F(int, NobuSawaruHintmita, 0, Stored(2))           \
    F(int, BlueKaitenOwaru, 0, Stored(5))              \
    F(int, BlueSoutiOwaru, 0, Stored(6))               \
    F(int, BlueSidePanelOwaru, 0, Stored(7))           \
    F(int, SofarHintMita, 0, Stored(4))                \
    F(int, YellowLockOwaru, 0, Stored(10))             \
    F(int, ReverOwaruGreenLightOn, 0, Stored(16))      \
    F(int, FrisbeeDeta, 0, Stored(14))                 \
    F(int, MikanFrisbeeDeta, 0, Stored(13))            \
    F(int, ButtonTuketa, 0, Stored(18))                \
    F(int, RightSoutiOwaru, 0, Stored(15))             \
    F(int, PanelHintMitaWhitBord, 0, Stored(11))       \
    F(int, RenzHintMita, 0, Stored(17))                \
    F(int, RedYukaHintMita, 0, Stored(9))              \
    F(int, MikanNageta, 0, Stored(22))                 \
    F(int, JyabaraOwaru, 0, Stored(19))                \
    F(int, StarHintMita, 0, Stored(24))                \
    F(int, LightOnDaiPanelOwaru, 0, Stored(20))        \
    F(int, HasiraDeru, 0, Stored(23))                  \
    F(int, YellowMawaru, 0, Stored(21))                \
    F(int, HasiraOwaru, 0, Stored(25))                 \
    F(int, KageHintoMita, 0, Stored(27))               \
    F(int, MikanFrisbeeHintMita, 0, Stored(26))        \
    F(int, PanelHintMitaKakera, 0, Stored(12))         \
    F(int, FrisbeeNunberBig, 0, kTransient)            \
    F(int, FrisbeeNunberMiddle, 0, kTransient)         \
    F(int, FrisbeeNunberSmall, 0, kTransient)          \
    F(int, FrisbeeXBig, 0, kTransient)                 \
    F(int, FrisbeeXMiddle, 0, kTransient)              \
    F(int, FrisbeeXSmall, 0, kTransient)               \
    F(int, PotachiEatNumber, 0, kTransient)            \
    F(int, UraOmote, 0, kTransient)
#define FD_ITEM_CONSTANTS(C)

#define FD_MENU_FIELDS(F)         \
    F(int, MenuNo, 0, kTransient) \
    F(int, HintMitaNo, 0, Stored(42))
#define FD_MENU_CONSTANTS(C) C(std::string, REWARDEDVIDEO_PLACEMENT_ID, "rewardedVideo")

#define FD_PROMO_ADS_FIELDS(F)      \
    F(int, PromoAdrequNo, 0, kKept) \
    F(bool, loadSita, false, kKept) \
    F(DebugListeners, OnDebugLog, {}, kKept)
#define FD_PROMO_ADS_CONSTANTS(C) C(char* const, REWARDED_VIDEO_PLACEMENT, "rewardedVideo")

#define FD_BANNER_AD_FIELDS(F)                                  \
    F(std::unique_ptr<BannerView>, _bannerView, nullptr, kKept) \
    F(int, requNo, 0, kKept)
#define FD_BANNER_AD_CONSTANTS(C)

// S(state type, its fields, its constants): every state type.
#define FD_STATE_TYPES(S)                                    \
    S(Kaiten, FD_KAITEN_FIELDS, FD_KAITEN_CONSTANTS)         \
    S(Red, FD_RED_FIELDS, FD_RED_CONSTANTS)                  \
    S(Blue, FD_BLUE_FIELDS, FD_BLUE_CONSTANTS)               \
    S(Yellow, FD_YELLOW_FIELDS, FD_YELLOW_CONSTANTS)         \
    S(Green, FD_GREEN_FIELDS, FD_GREEN_CONSTANTS)            \
    S(Item, FD_ITEM_FIELDS, FD_ITEM_CONSTANTS)               \
    S(Menu, FD_MENU_FIELDS, FD_MENU_CONSTANTS)               \
    S(PromoAds, FD_PROMO_ADS_FIELDS, FD_PROMO_ADS_CONSTANTS) \
    S(BannerAd, FD_BANNER_AD_FIELDS, FD_BANNER_AD_CONSTANTS)

// A stored field: its key, the field, and its place in the restore's reading.
struct SaveKey {
    const char* key;
    int* field;
    int read;
};

// An item state: the field, its slot (1..5), its row (0..13) and its place when held items go
// back into their slots.
struct ItemInfo {
    int* state;
    int slot;
    int row;
    int restore;
    float Y() const { return 110.0f * static_cast<float>(row); }
};

#define FD_VALUE_MEMBER(type, name, start, role) type name = start;
#define FD_REFERENCE(type, name, start, role) static inline type& name = values.name;
#define FD_CONSTANT(type, name, ...) static inline const type name = __VA_ARGS__;
#define FD_DECLARE_STATE(Type, FIELDS, CONSTANTS)                                       \
    struct Type##Values {                                                               \
        FIELDS(FD_VALUE_MEMBER)                                                         \
    };                                                                                  \
    struct Type##State {                                                                \
        using Values = Type##Values;                                                    \
        static inline Values values;                                                    \
        FIELDS(FD_REFERENCE)                                                            \
        CONSTANTS(FD_CONSTANT)                                                          \
        /* What the driver's `state` shows: the fields, then the constants. */          \
        static std::vector<SharedField> Shared();                                       \
        /* The transient fields back to their start values, arrays zeroed in place. */  \
        static void ResetTransient();                                                   \
        /* Adds the stored fields to `keys` and the item states to `items`. */          \
        static void Describe(std::vector<SaveKey>& keys, std::vector<ItemInfo>& items); \
    };

FD_STATE_TYPES(FD_DECLARE_STATE)

#undef FD_DECLARE_STATE
#undef FD_CONSTANT
#undef FD_REFERENCE
#undef FD_VALUE_MEMBER

// Every shared field back to its program-start value (tests run it between cases).
void ResetAllSharedState();

// The stored fields and the item states of every table, in table order.
struct StateDescription {
    std::vector<SaveKey> keys;
    std::vector<ItemInfo> items;
};
const StateDescription& DescribeState();

// `rows` sorted by their `place`, which must run 1, 2, 3, ... without a gap or a repeat: a
// table line with a wrong place throws std::logic_error, naming `what`.
template <class Row>
std::vector<Row> InPlaceOrder(std::vector<Row> rows, int Row::*place, const char* what) {
    std::sort(rows.begin(), rows.end(),
              [place](const Row& a, const Row& b) { return a.*place < b.*place; });
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].*place != static_cast<int>(i) + 1)
            throw std::logic_error(std::string("state table: the places of ") + what +
                                   " do not run 1.." + std::to_string(rows.size()));
    return rows;
}

}  // namespace fd::game
