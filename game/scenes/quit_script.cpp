/*
 * Shows the quit panel when the back key goes down on Android, checked once per frame.
 */
#include "game/scenes/quit_script.h"

namespace fd::game {

void QuitScript::Update() {
    // Cleared before the platform check, so no early return leaves a stale true; PanelOpen called
    // by itself never sets it.
    One = false;
    if (Sys().app->Platform() != RuntimePlatform::Android) return;
    if (Sys().backKey->WentDown()) {
        PanelOpen();
        One = true;
    }
}

void QuitScript::PanelOpen() {
    Show(QuitObject01);
}

const ComponentType& QuitScript::Type() {
    static const ComponentType type = ComponentType::Of<QuitScript>("QuitScript")
                                          .Field("QuitObject01", &QuitScript::QuitObject01)
                                          .Op("PanelOpen", &QuitScript::PanelOpen);
    return type;
}

}  // namespace fd::game
