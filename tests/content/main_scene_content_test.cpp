// Rules that the authored main scene keeps as it grows, checked on the content itself.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/content/content.h"
#include "game/registry.h"

namespace {

using fd::engine::ObjectDef;

const fd::engine::SceneDef& MainScene() {
    static const fd::engine::ComponentRegistry registry(fd::game::ComponentTypes());
    static const fd::engine::SceneDef scene =
        fd::engine::LoadScene(FD_CONTENT_DIR, "MainScene", registry);
    return scene;
}

void EachObject(const std::function<void(const ObjectDef&)>& visit) {
    std::function<void(const ObjectDef&)> walk = [&](const ObjectDef& d) {
        visit(d);
        for (const auto& c : d.children) walk(c);
    };
    for (const auto& area : MainScene().areas) walk(area);
}

bool IsCover(const ObjectDef& d) {
    return d.name.find("Cover") != std::string::npos && d.catchesTaps && !d.tap;
}

// A cover takes every tap while it is up, so it must lie above the slot bar and the menu
// button, which come later in the tree: every cover is on a layer above the pictures.
TEST(MainSceneContent, EveryCoverLiesAboveEveryPictureAndTapArea) {
    int covers = 0;
    EachObject([&](const ObjectDef& d) {
        if (!IsCover(d)) return;
        ++covers;
        EXPECT_EQ(d.layer, 1) << d.path;
        EXPECT_FALSE(d.hasRect) << d.path << " must cover the whole screen";
    });
    EXPECT_GT(covers, 0);
    // Only what must stay usable while a cover is up (the quit panel) lies above the covers.
    EachObject([&](const ObjectDef& d) {
        if (d.tap && d.layer == 1) ADD_FAILURE() << d.path << " is a tap area on a cover's layer";
    });
}

}  // namespace
