// The base of every game component and what the engine offers it: its object, delayed calls
// of its own operations by name, a sound player of its own, and the platform services.
#pragma once

#include <string>

#include "platform/scene.h"
#include "platform/services.h"

namespace fd {

class Component;

// Implemented by the engine (and by test fakes) for each component instance.
class ComponentHost {
  public:
    virtual ~ComponentHost() = default;
    virtual SceneObject& Object() = 0;
    virtual void Invoke(Component& self, const std::string& operation, float delaySeconds) = 0;
    virtual SoundPlayer& AddSoundPlayer() = 0;
    virtual Services& Sys() = 0;
};

class Component {
  public:
    virtual ~Component() = default;
    // The creation step, run once in the first frame of the component's scene.
    virtual void Start() {}
    // The per-frame step.
    virtual void Update() {}

    void AttachHost(ComponentHost& host) { host_ = &host; }
    bool HasHost() const { return host_ != nullptr; }

  protected:
    SceneObject& GameObject() { return host_->Object(); }
    // Runs the registered operation `operation` of this same instance after `delaySeconds`.
    void Invoke(const std::string& operation, float delaySeconds) {
        host_->Invoke(*this, operation, delaySeconds);
    }
    SoundPlayer& AddSoundPlayer() { return host_->AddSoundPlayer(); }
    Services& Sys() { return host_->Sys(); }
    Preferences& Prefs() { return *Sys().prefs; }
    Log& EngineLog() { return *Sys().log; }

  private:
    ComponentHost* host_ = nullptr;
};

}  // namespace fd
