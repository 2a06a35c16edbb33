// The title and ending screens and the back key.
#include <gtest/gtest.h>

#include "fake_ads.h"
#include "game/scenes/quit_script.h"
#include "game/scenes/title_end_script.h"

namespace fd::game {
namespace {

using testing::AdsHost;
using testing::FakeObject;

TEST(QuitScriptTest, OnlyTheFrameInWhichTheBackKeyGoesDownOnAndroidOpensThePanel) {
    struct Case {
        RuntimePlatform platform;
        bool keyDown;
        bool opens;
    };
    // All four pairs of platform and key; just the pair of Android and a key going down may open
    // the panel.
    const Case cases[] = {
        {RuntimePlatform::Android, true, true},
        {RuntimePlatform::Android, false, false},
        {RuntimePlatform::Desktop, true, false},
        {RuntimePlatform::Desktop, false, false},
    };
    for (const Case& c : cases) {
        // New objects for each row, so a panel opened by one can't pass for a result of the next.
        AdsHost host;
        FakeObject panel;
        QuitScript quit;
        quit.AttachHost(host);
        quit.QuitObject01 = &panel;
        host.app.platform = c.platform;
        host.backKey.down = c.keyDown;
        // Starting from true means that the false expected in three rows has to come from Update
        // itself.
        quit.One = true;  // from an earlier frame
        quit.Update();
        EXPECT_EQ(panel.active, c.opens);
        EXPECT_EQ(quit.One, c.opens);
    }
}

TEST(QuitScriptTest, ASecondPressLeavesThePanelShownAndTheNextFrameClearsOne) {
    AdsHost host;
    FakeObject panel;
    QuitScript quit;
    quit.AttachHost(host);
    quit.QuitObject01 = &panel;
    host.app.platform = RuntimePlatform::Android;
    host.backKey.down = true;
    // The key counts as going down in both updates. The second must leave the panel open, not
    // toggle it.
    quit.Update();
    quit.Update();
    EXPECT_TRUE(panel.active);
    host.backKey.down = false;
    // Without a press One drops back to false, but the panel stays until something else hides it.
    quit.Update();
    EXPECT_TRUE(panel.active);
    EXPECT_FALSE(quit.One);
}

TEST(QuitScriptTest, AControlOpensThePanelOnEveryPlatform) {
    AdsHost host;
    FakeObject panel;
    QuitScript quit;
    quit.AttachHost(host);
    quit.QuitObject01 = &panel;
    // Calls the handler with neither platform nor key set up, since unlike Update it depends on
    // neither.
    quit.PanelOpen();
    EXPECT_TRUE(panel.active);
}

TEST(TitleEndScriptTest, TheDoorOpensOneWayOnly) {
    AdsHost host;
    // The closed door starts shown and the open one hidden.
    FakeObject closed(true), open;
    TitleEndScript end;
    end.AttachHost(host);
    end.OpenEndObject01 = &closed;
    end.OpenEndObject02 = &open;
    end.OpenCloseClick();
    // A handler that toggled would bring the closed door back on this second click.
    end.OpenCloseClick();
    EXPECT_FALSE(closed.active);
    EXPECT_TRUE(open.active);
}

TEST(TitleEndScriptTest, StartLoadsTheMainSceneAndTheLinksOpenTheBuildsAddresses) {
    AdsHost host;
    TitleEndScript title;
    title.AttachHost(host);
    title.ReviewButton();
    title.MoreButton();
    title.PrivacyButton();
    EXPECT_EQ(host.app.urls,
              (std::vector<std::string>{"https://example.org/review", "https://example.org/more",
                                        "https://example.org/privacy"}));
    // The three links open pages without leaving the scene; the load below comes from NextScene
    // alone.
    EXPECT_TRUE(host.scenes.loaded.empty());
    title.NextScene();
    EXPECT_EQ(host.scenes.loaded, std::vector<std::string>{"MainScene"});
}

}  // namespace
}  // namespace fd::game
