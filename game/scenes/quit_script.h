// The back key on Android: the frame in which it goes down opens the quit panel. Elsewhere the
// key does nothing and only a control opens the panel.
#pragma once

#include "platform/component_type.h"

namespace fd::game {

class QuitScript : public Component {
  public:
    SceneObject* QuitObject01 = nullptr;
    // Cleared at the start of every frame, set in the frame the back key opened the panel.
    bool One = false;

    void Update() override;
    void PanelOpen();

    static const ComponentType& Type();
};

}  // namespace fd::game
