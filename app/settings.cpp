/*
 * Keeps the player's language in a PrefsFile and settles which language a run uses. The file holds
 * a number, turned into a language code on reading and back on writing, and whatever can't be
 * turned counts as no choice.
 */
#include "app/settings.h"

#include <array>
#include <cstdlib>

namespace fd::app {

namespace {

// The store keeps integers: a language is kept as its place in this list.
constexpr std::array<const char*, 2> kLanguages = {"en", "ja"};
constexpr const char* kLanguageKey = "language";

}  // namespace

PlayerSettings::PlayerSettings(const std::filesystem::path& folder, engine::PrefsStore::Warn warn)
    : file_(folder, std::move(warn), kFileName) {}

std::optional<std::string> PlayerSettings::Language() const {
    // Asked first because 0 is a real choice, "en".
    if (!file_.HasKey(kLanguageKey)) return std::nullopt;
    const int n = file_.GetInt(kLanguageKey);
    // With two languages, a stored 2 or -1 reads as no choice instead of indexing past the list.
    if (n < 0 || n >= static_cast<int>(kLanguages.size())) return std::nullopt;
    return kLanguages[static_cast<std::size_t>(n)];
}

void PlayerSettings::SetLanguage(const std::string& language) {
    for (std::size_t i = 0; i < kLanguages.size(); ++i)
        if (language == kLanguages[i]) {
            // The stored number is the list position, so reordering kLanguages would change what
            // existing files mean. An unknown language matches nothing and writes nothing.
            file_.SetInt(kLanguageKey, static_cast<int>(i));
            file_.Flush();
        }
}

std::string SystemLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0') continue;
        // The first non-empty variable decides alone: LC_ALL=C gives "en" even with
        // LANG=ja_JP.UTF-8.
        return std::string(value).rfind("ja", 0) == 0 ? "ja" : "en";
    }
    return "en";
}

std::string ChooseLanguage(const std::string& option, const PlayerSettings& settings) {
    if (!option.empty()) return option;
    if (auto chosen = settings.Language()) return *chosen;
    return SystemLanguage();
}

}  // namespace fd::app
