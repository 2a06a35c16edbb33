#include "game/state/save_keys.h"

#include "game/state/shared_state.h"

namespace fd::game {

namespace {
using I = ItemState;
}

const std::array<SaveKey, 42>& SaveKeys() {
    static const std::array<SaveKey, 42> keys{{
        {"RedYukaAnaOwaruSave", &I::RedYukaAnaOwaru},
        {"NobuSawaruHintmitaSave", &I::NobuSawaruHintmita},
        {"KeySasitaSave", &I::KeySasita},
        {"SofarHintMitaSave", &I::SofarHintMita},
        {"BlueKaitenOwaruSave", &I::BlueKaitenOwaru},
        {"BlueSoutiOwaruSave", &I::BlueSoutiOwaru},
        {"BlueSidePanelOwaruSave", &I::BlueSidePanelOwaru},
        {"FrisbeeNunberSave", &BlueState::FrisbeeNunber},
        {"RedYukaHintMitaSave", &I::RedYukaHintMita},
        {"YellowLockOwaruSave", &I::YellowLockOwaru},
        {"PanelHintMitaWhitBordSave", &I::PanelHintMitaWhitBord},
        {"PanelHintMitaKakeraSave", &I::PanelHintMitaKakera},
        {"MikanFrisbeeDetaSave", &I::MikanFrisbeeDeta},
        {"FrisbeeDetaSave", &I::FrisbeeDeta},
        {"RightSoutiOwaruSave", &I::RightSoutiOwaru},
        {"ReverOwaruGreenLightOnSave", &I::ReverOwaruGreenLightOn},
        {"RenzHintMitaSave", &I::RenzHintMita},
        {"ButtonTuketaSave", &I::ButtonTuketa},
        {"JyabaraOwaruSave", &I::JyabaraOwaru},
        {"LightOnDaiPanelOwaruSave", &I::LightOnDaiPanelOwaru},
        {"YellowMawaruSave", &I::YellowMawaru},
        {"MikanNagetaSave", &I::MikanNageta},
        {"HasiraDeruSave", &I::HasiraDeru},
        {"StarHintMitaSave", &I::StarHintMita},
        {"HasiraOwaruSave", &I::HasiraOwaru},
        {"MikanFrisbeeHintMitaSave", &I::MikanFrisbeeHintMita},
        {"KageHintoMitaSave", &I::KageHintoMita},
        {"MikanToruSave", &I::MikanToru},
        {"FrisbeeToruSave", &I::FrisbeeToru},
        {"KyubanToruSave", &I::KyubanToru},
        {"PotachiToruSave", &I::PotachiToru},
        {"PaperToru01Save", &I::PaperToru01},
        {"YaToHimoToruSave", &I::YaToHimoToru},
        {"MikanFrisbeeToruSave", &I::MikanFrisbeeToru},
        {"RenzToruSave", &I::RenzToru},
        {"KeyToruSave", &I::KeyToru},
        {"ButtonToruSave", &I::ButtonToru},
        {"GakufuToruSave", &I::GakufuToru},
        {"JyabaraToruSave", &I::JyabaraToru},
        {"KyubanToYaToHimoToruSave", &I::KyubanToYaToHimoToru},
        {"PaperToru02Save", &I::PaperToru02},
        {"HintMitaNoSave", &MenuState::HintMitaNo},
    }};
    return keys;
}

std::string KeyOf(const int& field) {
    for (const auto& k : SaveKeys())
        if (k.field == &field) return k.key;
    return {};
}

Milestone& Milestone::Set(int& field, int value) {
    field = value;
    return Store(field);
}

Milestone& Milestone::Store(const int& field) {
    std::string key = KeyOf(field);
    if (!key.empty()) prefs_.SetInt(key, field);
    return *this;
}

}  // namespace fd::game
