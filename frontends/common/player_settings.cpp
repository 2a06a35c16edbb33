/*
 * Keeps the chosen language as an index into kLanguages and picks the language of a run. Because
 * stored indices outlive the program, reordering kLanguages would change what players chose; new
 * languages belong at the end.
 */
#include "frontends/common/player_settings.h"

#include <array>

namespace fd::common {

namespace {

// The store keeps integers: a language is kept as its place in this list.
constexpr std::array<const char*, 2> kLanguages = {"en", "ja"};
constexpr const char* kLanguageKey = "language";

}  // namespace

std::optional<std::string> PlayerSettings::Language() const {
    if (!store_.HasKey(kLanguageKey)) return std::nullopt;
    const int n = store_.GetInt(kLanguageKey);
    // An index outside the list, such as -1 or 2, counts as no choice, so ChooseLanguage goes on
    // to the system's language.
    if (n < 0 || n >= static_cast<int>(kLanguages.size())) return std::nullopt;
    return kLanguages[static_cast<std::size_t>(n)];
}

// A language that is not in kLanguages changes nothing in the store.
void PlayerSettings::SetLanguage(const std::string& language) {
    for (std::size_t i = 0; i < kLanguages.size(); ++i)
        if (language == kLanguages[i]) {
            store_.SetInt(kLanguageKey, static_cast<int>(i));
            store_.Flush();
        }
}

std::string LanguageOfLocale(const std::string& locale) {
    // The code must end after two letters: "ja" and "ja-JP" match, "jav" does not.
    const bool japanese = locale.rfind("ja", 0) == 0 && (locale.size() == 2 || locale[2] == '_' ||
                                                         locale[2] == '-' || locale[2] == '.');
    return japanese ? "ja" : "en";
}

std::string ChooseLanguage(const std::string& forRun, const PlayerSettings& settings,
                           const std::string& system) {
    if (!forRun.empty()) return forRun;
    if (auto chosen = settings.Language()) return *chosen;
    return system;
}

}  // namespace fd::common
