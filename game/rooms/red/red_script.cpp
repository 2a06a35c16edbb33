#include "game/rooms/red/red_script.h"

#include <algorithm>

#include "game/navigation/room_pattern.h"
#include "game/state/save_keys.h"

namespace fd::game {

namespace {

constexpr int kDoorView = 1;
constexpr int kStepInView = 2;
constexpr int kSofaView = 3;
constexpr int kSeatView = 4;
constexpr int kSofaSpotView = 5;
constexpr int kCarpetView = 6;
constexpr int kSquaresView = 7;
constexpr int kHoleView = 8;
constexpr int kHintView = 9;  // the back button there plays an animation instead of a fade

constexpr int kPull = 1;
constexpr int kPush = 2;

// The score has gone into the bellows and the mikan has not come out yet.
bool MikanIsDue() {
    return ItemState::GakufuToru == 4 && ItemState::MikanToru == 0;
}

// The floor squares' letters: up, down and level.
const std::vector<std::string>& SquareLetters() {
    static const std::vector<std::string> letters = {"U", "D", "S"};
    return letters;
}

bool IsSquareLetter(const std::string& letter) {
    const auto& letters = SquareLetters();
    return std::find(letters.begin(), letters.end(), letter) != letters.end();
}

// How long the solved floor device waits before the hole opens.
constexpr float kHoleOpensAfter = 1.5f;

}  // namespace

void RedScript::GradationTrueBlack() {
    PlayFade(RedGradAnimeObject, RedGradAnimator01, kBlackToClear);
}
void RedScript::GradationTrueGray() {
    PlayFade(RedGradAnimeObject, RedGradAnimator01, kGrayToClear);
}

void RedScript::Animate(const std::string& trigger) {
    StartAnimation(RedCover, RedAnimeObject01, RedAnimator01, trigger);
}

// --- Views ---

void RedScript::InRedClick() {
    GradationTrueBlack();
    Show(InImage01);
    Show(RedBackButton);
    RedBasho = kDoorView;
}

void RedScript::InRedClick02() {
    GradationTrueGray();
    Hide(InImage01);
    Show(InImage02);
    RedBasho = kStepInView;
}

void RedScript::SofarUpButtonClick01() {
    GradationTrueGray();
    Hide(InImage02);
    Show(SofarImage01);
    RedBasho = kSofaView;
}

// Sitting down: the back button goes; standing up is the seat's own way back.
void RedScript::SofarUpButtonClick02() {
    GradationTrueGray();
    Show(RedCover);
    Hide(SofarImage01);
    Hide(RedBackButton);
    Show(SofarImage02);
    Show(RedAnimeObject01);
    Fire(RedAnimator01, "Suwaru");
    RedBasho = kSeatView;
    ShowSeatButtons();
}

void RedScript::ShowSeatButtons() {
    if (ItemState::PotachiToru != 0) Show(PotachiDeruButton);
    if (ItemState::JyabaraToru != 0) {
        Show(JabaraDeruButton);
        if (ItemState::MikanToru != 0) Show(JabaraLongButton01);
    }
}

// Standing up puts everything back: nothing out, the long pull not armed, the chips counted
// from the start again.
void RedScript::TatuButtonClick() {
    Show(RedCover);
    Hide(SofarImage02);
    Hide(SuwaruPotachiImage);
    Hide(SuwaruJabaraImage01);
    Hide(SuwaruJabaraImage02);
    Show(SofarImage01);
    Show(RedBackButton);
    Show(RedAnimeObject01);
    Fire(RedAnimator01, "Tatu");
    RedBasho = kSofaView;
    Hide(PotachiDeruButton);
    Hide(JabaraDeruButton);
    Hide(JabaraLongButton01);
    Hide(JabaraLongButton02);
    JabaraDeta = 0;
    JyabaraLongNum = 0;
    PotachiDeta = 0;
    ItemState::PotachiEatNumber = 0;
}

// The spot on the sofa that the chips' bag points at.
void RedScript::SofarUpButtonClick03() {
    if (ItemState::SofarHintMita != 1) return;
    GradationTrueGray();
    Hide(SofarImage02);
    Show(SofarImage03);
    RedBasho = kSofaSpotView;
}

void RedScript::KeyHoleOpenButtonClick() {
    if (ItemState::KeySasita != 0) return;
    Hide(SofarImage03);
    Show(SofarImage04);
}

void RedScript::CarpetUpButtonClick() {
    GradationTrueGray();
    Hide(InImage02);
    Show(CarpetImage01);
    RedBasho = kCarpetView;
}

// Once the hole has been opened the carpet is simply turned back, with a sound.
void RedScript::CarpetMekuruButtonClick() {
    Hide(CarpetImage01);
    if (ItemState::RedYukaAnaOwaru != 0) {
        Show(RedOtoObject01);
    } else {
        GradationTrueGray();
        Animate("Mekuru");
    }
    Show(CarpetImage02);
}

// The device under the carpet: its squares while the hole is closed, the open hole after.
void RedScript::CarpetSoutiUpButtonClick() {
    Hide(CarpetImage02);
    if (ItemState::RedYukaAnaOwaru != 0) {
        Show(RedOtoObject02);
        Show(CarpetImage03);
        return;
    }
    GradationTrueGray();
    Show(CarpetSoutiImage01);
    RedBasho = kSquaresView;
}

void RedScript::AnaNozokuButtonClick() {
    GradationTrueGray();
    if (ItemState::FrisbeeToru != 0) {
        Show(AnaImage02);
    } else {
        Show(RedCover);
        Hide(CarpetImage03);
        Show(AnaImage01);
        Show(RedAnimeObject01);
        Fire(RedAnimator01, "Nozoku");
    }
    RedBasho = kHoleView;
}

// The clue itself comes with the animation.
void RedScript::AnaHintButtonClick() {
    Animate("HintMiru");
    RedBasho = kHintView;
    if (ItemState::NobuSawaruHintmita == 0)
        Milestone(Prefs()).Set(ItemState::NobuSawaruHintmita, 1).Flush();
}

void RedScript::RedBackButtonClick() {
    if (RedBasho == kDoorView)
        GradationTrueBlack();
    else if (RedBasho != kHintView)
        GradationTrueGray();
    switch (RedBasho) {
        case kDoorView:
            Hide(InImage01);
            Hide(RedBackButton);
            RedBasho = 0;
            break;
        case kStepInView:
            Hide(InImage02);
            Show(InImage01);
            RedBasho = kDoorView;
            break;
        case kSofaView:
            Show(InImage02);
            Hide(SofarImage01);
            RedBasho = kStepInView;
            break;
        case kSofaSpotView:
            Hide(SofarImage03);
            Hide(SofarImage04);
            Hide(SofarImage05);
            Show(SofarImage01);
            RedBasho = kSofaView;
            break;
        case kCarpetView:
            Hide(CarpetImage01);
            Hide(CarpetImage02);
            Hide(CarpetImage03);
            Show(InImage02);
            RedBasho = kStepInView;
            break;
        case kSquaresView:
            Hide(CarpetSoutiImage01);
            Show(CarpetImage02);
            UDSquareString.clear();  // an unfinished entry is lost on leaving
            RedBasho = kCarpetView;
            break;
        case kHoleView:
            Hide(AnaImage01);
            Hide(AnaImage02);
            Show(CarpetImage03);
            RedBasho = kCarpetView;
            break;
        case kHintView:
            Animate("HintMiruKaeru");
            Hide(AnaHintImage01);
            Show(ItemState::FrisbeeToru != 0 ? AnaImage02 : AnaImage01);
            RedBasho = kHoleView;
            break;
        default:
            break;  // seated (the back button is hidden there) or outside: the fade only
    }
}

// --- The seat ---

void RedScript::PotachiDeruButtonClick() {
    if (PotachiDeta != 0) return;
    Show(SuwaruPotachiImage);
    Hide(SuwaruJabaraImage01);
    Hide(SuwaruJabaraImage02);
    Hide(SofarImage02);
    Animate("PotachiDeru");
    PotachiDeta = 1;
    JabaraDeta = 0;
}

void RedScript::JabaraDeruButtonClick() {
    if (JabaraDeta != 0) return;
    Hide(SuwaruPotachiImage);
    Show(SuwaruJabaraImage01);
    Hide(SofarImage02);
    Animate("JabaraDeru");
    JabaraDeta = 1;
    PotachiDeta = 0;
}

void RedScript::ShowLongPullUnarmed() {
    Show(JabaraLongButton01);
    Hide(JabaraLongButton02);
}

void RedScript::JyabaraLongNumButtonClick() {
    if (JyabaraLongNum == 1) {
        ShowLongPullUnarmed();
        JyabaraLongNum = 0;
    } else {
        Show(JabaraLongButton02);
        Hide(JabaraLongButton01);
        JyabaraLongNum = 1;
    }
}

// The six bellows sounds take turns over the whole run.
void RedScript::NextBellowsSound() {
    if (!InRange(JyabaraNum, RedJyabaraOto)) return;
    Show(RedJyabaraOto[JyabaraNum]);
    ++JyabaraNum;
}

// Only a pull and a push exist; content can pass nothing else, and anything else does nothing.
void RedScript::JabaraPlayButtonClick(int JNun) {
    if (JNun != kPull && JNun != kPush) return;
    Show(RedCover);
    Show(RedAnimeObject01);
    if (JyabaraNum == static_cast<int>(RedJyabaraOto.size())) JyabaraNum = 0;
    if (JNun == kPush)
        Push();
    else
        Pull();
}

// The push's animation ends in the same checks as a pull: an armed long pull stays armed
// until then, while its button already shows unarmed.
void RedScript::Push() {
    Fire(RedAnimator01, "JabaraOsu");
    NextBellowsSound();
    Show(SuwaruJabaraImage01);
    Hide(SuwaruJabaraImage02);
    if (JyabaraLongNum == 1) ShowLongPullUnarmed();
}

void RedScript::Pull() {
    if (MikanIsDue()) {
        Fire(RedAnimator01, "MiaknMorau");
        Milestone(Prefs()).Set(ItemState::MikanToru, 1).Flush();
    } else if (JyabaraLongNum == 1) {
        ShowLongPullUnarmed();
        JyabaraLongNum = 0;
        Fire(RedAnimator01, "JyabaraLong");
    } else {
        Fire(RedAnimator01, "JabaraHiku");
        NextBellowsSound();
    }
    Hide(SuwaruJabaraImage01);
    Show(SuwaruJabaraImage02);
}

// --- The floor squares ---

// Every square adds its letter; once the floor clue has been seen, the last ten letters are
// compared after each tap, so a right run opens the hole whatever came before it.
void RedScript::UpDownSquareButtonClick(const std::string& SoutiString) {
    if (!IsSquareLetter(SoutiString)) return;
    UDSquareString += SoutiString;
    if (ItemState::RedYukaHintMita != 1) return;
    if (!EndsWith(UDSquareString, UDSquareStringAnser)) return;
    Show(RedCover);
    Milestone(Prefs()).Set(ItemState::RedYukaAnaOwaru, 1).Flush();
    Invoke("RedYukaAnaOwaru01", kHoleOpensAfter);
}

void RedScript::RedYukaAnaOwaru01() {
    GradationTrueGray();
    Hide(CarpetSoutiImage01);
    Show(RedOtoObject02);
    Show(CarpetImage03);
    RedBasho = kCarpetView;
    Hide(RedCover);
}

const ComponentType& RedScript::Type() {
    using S = RedScript;
    static const ComponentType type =
        ComponentType::Of<S>("RedScript")
            .Field("InImage01", &S::InImage01)
            .Field("InImage02", &S::InImage02)
            .Field("SofarImage01", &S::SofarImage01)
            .Field("SofarImage02", &S::SofarImage02)
            .Field("SofarImage03", &S::SofarImage03)
            .Field("SofarImage04", &S::SofarImage04)
            .Field("SofarImage05", &S::SofarImage05)
            .Field("PotachiDeruButton", &S::PotachiDeruButton)
            .Field("JabaraDeruButton", &S::JabaraDeruButton)
            .Field("SuwaruPotachiImage", &S::SuwaruPotachiImage)
            .Field("SuwaruJabaraImage01", &S::SuwaruJabaraImage01)
            .Field("SuwaruJabaraImage02", &S::SuwaruJabaraImage02)
            .Field("JabaraLongButton01", &S::JabaraLongButton01)
            .Field("JabaraLongButton02", &S::JabaraLongButton02)
            .Field("CarpetImage01", &S::CarpetImage01)
            .Field("CarpetImage02", &S::CarpetImage02)
            .Field("CarpetImage03", &S::CarpetImage03)
            .Field("CarpetSoutiImage01", &S::CarpetSoutiImage01)
            .Field("AnaImage01", &S::AnaImage01)
            .Field("AnaImage02", &S::AnaImage02)
            .Field("AnaHintImage01", &S::AnaHintImage01)
            .Field("RedBackButton", &S::RedBackButton)
            .Field("RedOtoObject01", &S::RedOtoObject01)
            .Field("RedOtoObject02", &S::RedOtoObject02)
            .Field("RedCover", &S::RedCover)
            .Field("RedAnimeObject01", &S::RedAnimeObject01)
            .Field("RedGradAnimeObject", &S::RedGradAnimeObject)
            .Field("RedJyabaraOto", &S::RedJyabaraOto)
            .Field("RedAnimator01", &S::RedAnimator01)
            .Field("RedGradAnimator01", &S::RedGradAnimator01)
            .Field("RedRectObject01", &S::RedRectObject01)
            .Field("RedRectObject02", &S::RedRectObject02)
            .Field("RedRectObject03", &S::RedRectObject03)
            .Op("InRedClick", &S::InRedClick)
            .Op("InRedClick02", &S::InRedClick02)
            .Op("SofarUpButtonClick01", &S::SofarUpButtonClick01)
            .Op("SofarUpButtonClick02", &S::SofarUpButtonClick02)
            .Op("TatuButtonClick", &S::TatuButtonClick)
            .Op("SofarUpButtonClick03", &S::SofarUpButtonClick03)
            .Op("KeyHoleOpenButtonClick", &S::KeyHoleOpenButtonClick)
            .Op("CarpetUpButtonClick", &S::CarpetUpButtonClick)
            .Op("CarpetMekuruButtonClick", &S::CarpetMekuruButtonClick)
            .Op("CarpetSoutiUpButtonClick", &S::CarpetSoutiUpButtonClick)
            .Op("AnaNozokuButtonClick", &S::AnaNozokuButtonClick)
            .Op("AnaHintButtonClick", &S::AnaHintButtonClick)
            .Op("RedBackButtonClick", &S::RedBackButtonClick)
            .Op("GradationTrueBlack", &S::GradationTrueBlack)
            .Op("GradationTrueGray", &S::GradationTrueGray)
            .Op("PotachiDeruButtonClick", &S::PotachiDeruButtonClick)
            .Op("JabaraDeruButtonClick", &S::JabaraDeruButtonClick)
            .Op("JyabaraLongNumButtonClick", &S::JyabaraLongNumButtonClick)
            .Op("JabaraPlayButtonClick", &S::JabaraPlayButtonClick)
            .Accepts(kPull, kPush)
            .Op("UpDownSquareButtonClick", &S::UpDownSquareButtonClick)
            .Accepts(SquareLetters())
            .Op("RedYukaAnaOwaru01", &S::RedYukaAnaOwaru01)
            .Shared(RedState::Shared());
    return type;
}

}  // namespace fd::game
