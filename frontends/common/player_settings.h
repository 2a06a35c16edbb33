// The player's own settings: not progress, so apart from the 42 save keys. Each front end keeps
// them in a store of their own beside the save (settings.json on the desktop, its own key in
// the browser's storage), read and written as carefully as the save; the full clear of the save
// leaves them alone.
#pragma once

#include <optional>
#include <string>

#include "engine/save/prefs_store.h"

namespace fd::common {

class PlayerSettings {
  public:
    explicit PlayerSettings(engine::PrefsStore& store) : store_(store) {}

    // The language the player chose on screen, if any (and if the store names one we know).
    std::optional<std::string> Language() const;
    // Keeps the choice at once.
    void SetLanguage(const std::string& language);

  private:
    engine::PrefsStore& store_;
};

// The language of a locale or a browser's language tag: "ja" for "ja_JP.UTF-8" or "ja-JP",
// "en" for any other.
std::string LanguageOfLocale(const std::string& locale);

// The language of a run: the player's explicit choice for this run (a command-line option, an
// address), else the one kept in the settings, else the system's.
std::string ChooseLanguage(const std::string& forRun, const PlayerSettings& settings,
                           const std::string& system);

}  // namespace fd::common
