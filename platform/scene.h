// What the game sees of the scene: objects it shows and hides, UI rectangles it moves,
// animation controllers it triggers, and the sound players it plays clips on.
#pragma once

#include <string>

namespace fd {

struct Vec3 {
    float x = 0, y = 0, z = 0;
    bool operator==(const Vec3&) const = default;
};

class SceneObject {
  public:
    virtual ~SceneObject() = default;
    virtual void SetActive(bool active) = 0;
    // The object's own flag, whatever its parents say.
    virtual bool ActiveSelf() const = 0;
    // Shown: the object and all of its ancestors are active.
    virtual bool ActiveInHierarchy() const = 0;
};

class UiRect {
  public:
    virtual ~UiRect() = default;
    virtual void SetLocalPosition(Vec3 position) = 0;
    virtual Vec3 LocalPosition() const = 0;
    void SetLocalPosition(float x, float y, float z) { SetLocalPosition(Vec3{x, y, z}); }
};

class AnimationController {
  public:
    virtual ~AnimationController() = default;
    // Starts the clip bound to the trigger from time 0; a trigger without a clip is only recorded.
    virtual void SetTrigger(const std::string& trigger) = 0;
    // Starts the clip of the state from `time` on `layer` (the game always uses layer 0, time 0).
    virtual void Play(const std::string& state, int layer = 0, float time = 0) = 0;
};

// A sound described by the content; the game only passes it to a sound player.
class SoundClip {
  public:
    virtual ~SoundClip() = default;
};

class SoundPlayer {
  public:
    virtual ~SoundPlayer() = default;
    // Plays the clip once; sounds already playing go on, so one-shots overlap.
    virtual void PlayOneShot(const SoundClip& clip) = 0;
};

// Null-tolerant steps for references that the scene may leave unset.
inline void Show(SceneObject* obj) {
    if (obj) obj->SetActive(true);
}
inline void Hide(SceneObject* obj) {
    if (obj) obj->SetActive(false);
}
inline void Fire(AnimationController* controller, const std::string& trigger) {
    if (controller) controller->SetTrigger(trigger);
}
inline void MoveTo(UiRect* rect, float x, float y) {
    if (rect) rect->SetLocalPosition(x, y, 0);
}

}  // namespace fd
