// The engine facilities that the game uses besides the scene itself.
#pragma once

#include <cstdint>
#include <string>

namespace fd {

class RewardedVideoSdk;
class BannerSdk;

// Integers under text keys. Setting changes memory only; Flush makes the store durable.
class Preferences {
  public:
    virtual ~Preferences() = default;
    virtual void SetInt(const std::string& key, std::int32_t value) = 0;
    // 0 when the key is absent.
    virtual std::int32_t GetInt(const std::string& key) const = 0;
    virtual bool HasKey(const std::string& key) const = 0;
    virtual void DeleteAll() = 0;
    virtual void Flush() = 0;
};

class Scenes {
  public:
    virtual ~Scenes() = default;
    // Takes effect at the end of the current frame.
    virtual void LoadScene(const std::string& name) = 0;
};

enum class RuntimePlatform { Android, Desktop };

class App {
  public:
    virtual ~App() = default;
    virtual RuntimePlatform Platform() const = 0;
    // The running platform's name as the engine spells it ("Android", "LinuxPlayer").
    virtual std::string PlatformName() const = 0;
    virtual void OpenURL(const std::string& url) = 0;
    virtual void Quit() = 0;
};

class BackKey {
  public:
    virtual ~BackKey() = default;
    // True during the one frame in which the device's back key went down.
    virtual bool WentDown() const = 0;
};

class Log {
  public:
    virtual ~Log() = default;
    virtual void Write(const std::string& line) = 0;
};

// Settings of the build, compiled into the app; nothing of them is stored at run time.
struct BuildSettings {
    std::string rewardedVideoGameId;
    std::string bannerAdUnitId;
    std::string reviewUrl;    // the game's page in the app store
    std::string moreAppsUrl;  // the maker's other apps
    std::string privacyUrl;   // the privacy policy
};

// Everything a component can reach besides its own scene references.
struct Services {
    Preferences* prefs = nullptr;
    Scenes* scenes = nullptr;
    App* app = nullptr;
    BackKey* backKey = nullptr;
    Log* log = nullptr;
    RewardedVideoSdk* rewardedVideo = nullptr;
    BannerSdk* banner = nullptr;
    BuildSettings settings;
};

}  // namespace fd
