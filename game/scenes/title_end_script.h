// The title and ending screens: the start of the game, the three web pages, and the ending's
// door that opens on a tap.
#pragma once

#include "platform/component_type.h"

namespace fd::game {

class TitleEndScript : public Component {
  public:
    SceneObject* OpenEndObject01 = nullptr;
    SceneObject* OpenEndObject02 = nullptr;

    void OpenCloseClick();
    void NextScene();
    void ReviewButton();
    void MoreButton();
    void PrivacyButton();

    static const ComponentType& Type();
};

}  // namespace fd::game
