// The player's own settings: not progress, so apart from the 42 save keys. They live in
// settings.json beside prefs.json, kept and read as carefully as the save, and the full clear
// of the save leaves them alone.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/save/prefs_file.h"

namespace fd::app {

class PlayerSettings {
  public:
    static constexpr const char* kFileName = "settings.json";

    PlayerSettings(const std::filesystem::path& folder, engine::PrefsStore::Warn warn);

    // The language the player chose on screen, if any (and if the file names one we know).
    std::optional<std::string> Language() const;
    // Keeps the choice on disk at once.
    void SetLanguage(const std::string& language);

  private:
    engine::PrefsFile file_;
};

// The system's language for messages: LC_ALL, else LC_MESSAGES, else LANG; "ja" for a
// Japanese locale ("ja_JP.UTF-8"), else "en".
std::string SystemLanguage();

// The language of a run: the command line's choice, else the player's setting, else the
// system's.
std::string ChooseLanguage(const std::string& option, const PlayerSettings& settings);

}  // namespace fd::app
