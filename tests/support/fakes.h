// Small fakes of the platform interfaces for unit tests.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/ads.h"
#include "platform/component.h"
#include "platform/scene.h"
#include "platform/services.h"

namespace fd::testing {

// Keeps two maps so that a test can tell what was set from what was saved. After SetInt("A", 1),
// Flush() and SetInt("A", 2), memory holds 2 while flushed still holds 1. DeleteAll() likewise
// leaves flushed alone until the next Flush().
class FakePrefs : public Preferences {
  public:
    void SetInt(const std::string& key, std::int32_t value) override { memory[key] = value; }
    // An absent key reads as 0, the same as a stored 0; only HasKey() tells them apart.
    std::int32_t GetInt(const std::string& key) const override {
        auto it = memory.find(key);
        return it == memory.end() ? 0 : it->second;
    }
    bool HasKey(const std::string& key) const override { return memory.count(key) > 0; }
    void DeleteAll() override { memory.clear(); }
    void Flush() override {
        flushed = memory;
        ++flushes;
    }
    std::map<std::string, std::int32_t> memory, flushed;
    int flushes = 0;
};

// There is no parent here, so both activity queries answer from the one flag.
class FakeObject : public SceneObject, public UiRect {
  public:
    explicit FakeObject(bool startActive = false) : active(startActive) {}
    void SetActive(bool a) override { active = a; }
    bool ActiveSelf() const override { return active; }
    bool ActiveInHierarchy() const override { return active; }
    void SetLocalPosition(Vec3 p) override { pos = p; }
    Vec3 LocalPosition() const override { return pos; }
    using UiRect::SetLocalPosition;
    bool active;
    Vec3 pos;
};

class FakeAnimator : public AnimationController {
  public:
    void SetTrigger(const std::string& t) override { fired.push_back(t); }
    // Shares one list with SetTrigger(), which keeps the order between the two. The cast drops the
    // fraction of the time: Play("Idle", 0, 0.5f) is recorded as "play Idle 0 0".
    void Play(const std::string& s, int layer, float time) override {
        fired.push_back("play " + s + " " + std::to_string(layer) + " " +
                        std::to_string(static_cast<int>(time)));
    }
    std::vector<std::string> fired;
};

class FakeSoundPlayer : public SoundPlayer {
  public:
    // Stores the clip's address, so tests compare identity, and the clip must outlive any use of
    // the list.
    void PlayOneShot(const SoundClip& clip) override { played.push_back(&clip); }
    std::vector<const SoundClip*> played;
};

class FakeLog : public Log {
  public:
    void Write(const std::string& line) override { lines.push_back(line); }
    std::vector<std::string> lines;
};

class FakeScenes : public Scenes {
  public:
    void LoadScene(const std::string& name) override { loaded.push_back(name); }
    std::vector<std::string> loaded;
};

// One host per component under test: records delayed calls and sound players.
class FakeHost : public ComponentHost {
  public:
    // The services point into this same object, so a copied host would still reach the prefs, log
    // and scenes of the one it was copied from.
    FakeHost() {
        services.prefs = &prefs;
        services.log = &log;
        services.scenes = &scenes;
    }
    SceneObject& Object() override { return object; }
    // Nothing is run later: the component is ignored, and a test that wants the delayed operation
    // to happen has to call it itself.
    void Invoke(Component&, const std::string& op, float delay) override {
        invoked.push_back({op, delay});
    }
    SoundPlayer& AddSoundPlayer() override {
        // Every call hands out the same player, so sounds from all of them land in one list and
        // only this count shows how many were asked for.
        ++playersAdded;
        return player;
    }
    Services& Sys() override { return services; }

    FakeObject object{true};
    FakePrefs prefs;
    FakeLog log;
    FakeScenes scenes;
    FakeSoundPlayer player;
    Services services;
    int playersAdded = 0;
    std::vector<std::pair<std::string, float>> invoked;
};

}  // namespace fd::testing
