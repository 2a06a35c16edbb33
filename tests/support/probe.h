// A test-only component: records every call it gets, with the instance that got it.
#pragma once

#include <string>
#include <vector>

#include "platform/component_type.h"

namespace fd::testing {

// Lets a test fire a component's operations and read back, from process-wide lists, what reached
// it and on which instance. The operations are bound by name in the component type; a few act on
// the engine instead of only recording, such as loading a scene or playing a clip. The lists are
// static, so entries pile up across objects and scenes until a test clears them.
class ProbeScript : public Component {
  public:
    static inline std::vector<std::string> calls;
    static inline int Count = 0;
    static inline std::string Said;  // a shared field that is no number
    static inline std::vector<const ProbeScript*> instances;

    SceneObject* Target = nullptr;
    UiRect* Strip = nullptr;
    AnimationController* Anim = nullptr;
    std::vector<SceneObject*> List;
    std::vector<const SoundClip*> Clips;

    // Bypasses Record, so `instances` gets no entry: after Start and Hit(3), `calls` holds two
    // entries and `instances` one, and the lists no longer match by index.
    void Start() override { calls.push_back("Start"); }
    void Hit(int n) { Record("Hit " + std::to_string(n)); }
    void Say(const std::string& s) { Record("Say " + s); }
    void Flag(bool b) { Record(b ? "Flag true" : "Flag false"); }
    void Later() {
        Record("Later");
        Invoke("Ping", 0.5f);
    }
    void Ping() { Record("Ping"); }
    void GoOther() {
        Record("GoOther");
        Sys().scenes->LoadScene("OtherScene");
        // Shows a test whether the operation still runs to its end after asking for another scene.
        Record("GoOther done");
    }
    void Go() { Anim->SetTrigger("Go"); }
    void PlayRun() { Anim->Play("RunState", 0, 0); }
    // Plays the second clip; at() throws when fewer than two are set.
    void Beep() { AddSoundPlayer().PlayOneShot(*Clips.at(1)); }

    static const ComponentType& Type() {
        static const ComponentType type =
            ComponentType::Of<ProbeScript>("ProbeScript")
                .Field("Target", &ProbeScript::Target)
                .Field("Strip", &ProbeScript::Strip)
                .Field("Anim", &ProbeScript::Anim)
                .Field("List", &ProbeScript::List)
                .Field("Clips", &ProbeScript::Clips)
                .Op("Hit", &ProbeScript::Hit)
                .Accepts(1, 9)
                .Op("Say", &ProbeScript::Say)
                .Accepts({"a", "b", "end", "x", "k"})
                .Op("Flag", &ProbeScript::Flag)
                .Op("Later", &ProbeScript::Later)
                .Op("Ping", &ProbeScript::Ping)
                .Op("GoOther", &ProbeScript::GoOther)
                .Op("Go", &ProbeScript::Go)
                .Op("PlayRun", &ProbeScript::PlayRun)
                .Op("Beep", &ProbeScript::Beep)
                .Shared({SharedOf("Count", &Count), SharedOf("Said", &Said)});
        return type;
    }

  private:
    void Record(const std::string& what) {
        calls.push_back(what);
        instances.push_back(this);
    }
};

}  // namespace fd::testing
