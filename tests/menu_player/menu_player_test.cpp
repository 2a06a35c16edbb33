// The menu, the hints with their video, the title and ending scenes and the back key, played
// through the driver with each behaviour of the simulated ad networks.
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "frontends/common/driver.h"
#include "support/driver_session.h"
#include "support/in_process_game.h"
#include "support/json_answers.h"
#include "support/temp_folder.h"

namespace {

using fd::test::DriverOptions;
using fd::test::DriverSession;
using fd::test::Has;
using fd::test::Parsed;
using fd::test::WithSave;
using nlohmann::json;

// Whether some line of the list starts with `prefix`.
bool HasLineStarting(const json& list, const std::string& prefix) {
    // Anything but an array counts as having no such line, so a malformed answer fails a check
    // instead of throwing here.
    if (!list.is_array()) return false;
    return std::any_of(list.begin(), list.end(), [&](const json& line) {
        // Starting rfind at 0 makes it test the beginning of the line and nowhere else. The type
        // is checked first because get<std::string> throws on other values.
        return line.is_string() && line.get<std::string>().rfind(prefix, 0) == 0;
    });
}

// Sets the scene and the extra arguments and leaves the other options at their defaults.
DriverOptions InScene(std::string scene, std::vector<std::string> args = {}) {
    DriverOptions o;
    o.scene = std::move(scene);
    o.args = std::move(args);
    return o;
}

// Opens the menu from the hall and its hint control.
void OpenTheHintControl(DriverSession& game) {
    // Gives both ad networks time to answer, so the tests can count on a loaded video and a shown
    // banner after this helper.
    game.Send("wait 1");
    game.Send("tap MenuScript.MenuButtonClick");
    // The menu slides in behind its cover, which takes the taps meant for the hint control. Half a
    // second is enough for the cover to go.
    game.Send("wait 0.5");
    // What this tap brings depends on the save: the offer of a video in a new game, or the last
    // hint again if one was already given.
    game.Send("tap MenuScript.HintYesNoPanelOpenButton");
}

TEST(Hints, AFreshGamesHintIsPaidByAVideoThatHidesTheBannerAndIsThenRepeatedFree) {
    // Each Send adds a step to the script and returns a handle; the answers are looked up by
    // handle after Run. That is why the tests in this file list their steps first and check them
    // afterwards.
    DriverSession game;
    OpenTheHintControl(game);
    const auto offer = game.Send("shown");
    const auto before = game.Send("ads");
    // Reading the log empties it. This answer is dropped so that the later one holds just the
    // lines from the Yes tap onwards, without those of the start.
    game.Send("log");
    game.Send("tap MenuScript.HintYesButton");
    const auto during = game.Send("ads");
    const auto waiting = game.Send("shown");
    const auto blocked = game.Send("taps");
    // Together with the 0.15 below this brackets the moment of the hint: it is still missing 0.4
    // seconds after the tap and there after 0.55.
    game.Send("wait 0.4");
    const auto stillWaiting = game.Send("shown");
    game.Send("wait 0.15");
    const auto given = game.Send("shown");
    const auto saved = game.Send("prefs");
    // The hint is already on screen while the video still plays, so its arrival doesn't mark the
    // end of the video.
    const auto notYet = game.Send("ads");
    // Long enough for the video to end, the banner to return and the next video to load.
    game.Send("wait 3");
    const auto after = game.Send("ads");
    const auto log = game.Send("log");
    game.Send("tap MenuScript.HintCloseButtonClick");
    const auto closed = game.Send("shown");
    // Drops the sounds so far, so the answer read after the next tap holds that tap's sound alone.
    game.Send("sounds");
    game.Send("tap MenuScript.HintYesNoPanelOpenButton");
    const auto repeat = game.Send("shown");
    const auto sound = game.Send("sounds");
    const auto resaved = game.Send("prefs");
    game.Run();

    EXPECT_TRUE(Has(Parsed(game.Answer(offer)), "Menu/AdYesNoPanel"));
    EXPECT_FALSE(Has(Parsed(game.Answer(offer)), "Menu/HintCloseButton"));
    EXPECT_EQ(game.Answer(before), R"({"banner":"shown","video":"idle"})");
    EXPECT_EQ(game.Answer(during), R"({"banner":"hidden","video":"playing"})");
    EXPECT_TRUE(Has(Parsed(game.Answer(waiting)), "Menu/MenuCover"));
    EXPECT_FALSE(Has(Parsed(game.Answer(waiting)), "Menu/AdYesNoPanel"));
    // While the cover waits for the hint nothing can be tapped, so a second Yes can't ask for
    // another video.
    EXPECT_EQ(Parsed(game.Answer(blocked)), json::array());
    EXPECT_FALSE(Has(Parsed(game.Answer(stillWaiting)), "Menu/HintImage01"));
    EXPECT_TRUE(Has(Parsed(game.Answer(given)), "Menu/HintImage01"));
    EXPECT_TRUE(Has(Parsed(game.Answer(given)), "Menu/HintCloseButton"));
    EXPECT_FALSE(Has(Parsed(game.Answer(given)), "Menu/MenuCover"));
    // The default of -1 tells a missing key from a stored 0.
    EXPECT_EQ(Parsed(game.Answer(saved)).value("HintMitaNoSave", -1), 1);
    EXPECT_EQ(game.Answer(notYet), R"({"banner":"hidden","video":"playing"})");
    EXPECT_EQ(game.Answer(after), R"({"banner":"shown","video":"idle"})");
    // The start's own load was dropped with the earlier log, so the "Load Success" in these lines
    // is that of the next video.
    const json lines = Parsed(game.Answer(log));
    for (const char* line : {"隠れる", "OnPromoAdsShowStart: rewardedVideo",
                             "OnPromoAdsShowComplete: [COMPLETED]: rewardedVideo", "出る",
                             "Load Success: rewardedVideo"})
        EXPECT_TRUE(Has(lines, line)) << line << " in " << lines;
    EXPECT_FALSE(Has(Parsed(game.Answer(closed)), "Menu/HintImage01"));
    EXPECT_TRUE(Has(Parsed(game.Answer(closed)), "Menu/MenuImage"));  // the panel stays open
    EXPECT_TRUE(Has(Parsed(game.Answer(repeat)), "Menu/HintImage01"));
    EXPECT_FALSE(Has(Parsed(game.Answer(repeat)), "Menu/AdYesNoPanel"));
    EXPECT_TRUE(Has(Parsed(game.Answer(sound)), "Menu/MenuWinOpenOto"));
    // Repeating a hint must not count as a new one: the save is the same before and after it.
    EXPECT_EQ(Parsed(game.Answer(resaved)), Parsed(game.Answer(saved)));
}

TEST(Hints, DecliningTheOfferOnlyHidesIt) {
    DriverSession game;
    OpenTheHintControl(game);
    const auto no = game.Send("tap-object Menu/AdNoButton");
    const auto shown = game.Send("shown");
    const auto ads = game.Send("ads");
    const auto saved = game.Send("prefs");
    const auto taps = game.Send("taps");
    game.Run();
    EXPECT_EQ(game.Answer(no), "ok");
    const json on = Parsed(game.Answer(shown));
    EXPECT_FALSE(Has(on, "Menu/AdYesNoPanel"));
    EXPECT_FALSE(Has(on, "Menu/HintCloseButton"));
    EXPECT_TRUE(Has(on, "Menu/MenuImage"));
    EXPECT_EQ(game.Answer(ads), R"({"banner":"shown","video":"idle"})");
    // Declining stores nothing, so no hint counts as given, and the control checked below is free
    // for another try.
    EXPECT_EQ(game.Answer(saved), "{}");
    EXPECT_TRUE(Has(Parsed(game.Answer(taps)), "MenuScript.HintYesNoPanelOpenButton"));
}

TEST(Hints, EachBehaviourOfTheVideoNetworkStillGivesTheHint) {
    struct Case {
        const char* mode;
        bool video;  // a video is asked for; otherwise the hint comes at once
        const char* line;
    };
    // In the first three modes a video is asked for, even if it is skipped or fails to show. In
    // the last three none is available and the hint must come without one. Each line is matched as
    // a prefix, since some modes end theirs with a message.
    const Case cases[] = {
        {"ok", true, "OnPromoAdsShowComplete: [COMPLETED]: rewardedVideo"},
        {"skipped", true, "OnPromoAdsShowComplete: [SKIPPED]: rewardedVideo"},
        {"show-fails", true, "OnPromoAdsShowFailure: [VIDEO_PLAYER_ERROR]: "},
        {"no-fill", false, "Load Failed: [NO_FILL:rewardedVideo] "},
        {"init-fails", false, "Init Failed: [INTERNAL_ERROR]: "},
        {"none", false, "広告の初期化 広告関連のイベントが発生するように登録"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        DriverSession game(InScene("MainScene", {"--ads", c.mode}));
        OpenTheHintControl(game);
        game.Send("tap MenuScript.HintYesButton");
        const auto atOnce = game.Send("shown");
        const auto during = game.Send("ads");
        // The same 0.55 seconds after which a fresh game's hint is there, so a skipped or failed
        // video may not hold it up any longer than a finished one.
        game.Send("wait 0.55");
        const auto later = game.Send("shown");
        game.Send("wait 3");
        const auto after = game.Send("ads");
        const auto log = game.Send("log");
        const auto state = game.Send("state");
        game.Run();

        // The two checks are opposites: with a video the cover is up and the hint is still to
        // come, without one the hint is there at once and no cover appears.
        EXPECT_EQ(Has(Parsed(game.Answer(atOnce)), "Menu/HintImage01"), !c.video);
        EXPECT_EQ(Has(Parsed(game.Answer(atOnce)), "Menu/MenuCover"), c.video);
        EXPECT_TRUE(Has(Parsed(game.Answer(later)), "Menu/HintImage01"));
        EXPECT_FALSE(Has(Parsed(game.Answer(later)), "Menu/MenuCover"));
        // Without a video the banner never went away; with one it is back afterwards.
        if (!c.video) {
            EXPECT_EQ(game.Answer(during), R"({"banner":"shown","video":"idle"})");
        }
        EXPECT_EQ(game.Answer(after), R"({"banner":"shown","video":"idle"})");
        const json lines = Parsed(game.Answer(log));
        EXPECT_TRUE(HasLineStarting(lines, c.line)) << lines;
        // The line for hiding the banner appears whenever a video is asked for, including the one
        // that then fails to show.
        EXPECT_EQ(Has(lines, "隠れる"), c.video) << lines;
        // In mode "none" no ad component reports the platform as supported, so this line must be
        // absent there and present in the other five.
        EXPECT_EQ(HasLineStarting(lines, "Desktop supported by Advertisement"),
                  std::string(c.mode) != "none");
        // By now the first video has been used up or has failed, so true means that the next one
        // is loaded. Modes that can't load a video end with false.
        EXPECT_EQ(Parsed(game.Answer(state))["PromoAdsScript"]["loadSita"].get<bool>(), c.video);
    }
}

// The video's words are in the player's language, joined as the language joins a name and
// what it shows.
TEST(Hints, ThePlayingVideoIsToldInThePlayersLanguage) {
    DriverSession game(InScene("MainScene", {"--platform", "android", "--lang", "ja"}));
    OpenTheHintControl(game);
    game.Send("tap MenuScript.HintYesButton");
    // At 0.6 seconds the hint already lies under the video, so the description has to choose the
    // video over the hint.
    game.Send("wait 0.6");
    const auto describe = game.Send("describe");
    game.Run();
    // Comparing parsed JSON ignores spacing and key order. The empty list says that none of the
    // game's controls can be used now.
    EXPECT_EQ(Parsed(game.Answer(describe)),
              json::parse(R"({"text": "動画：動画のあとにごほうび", "controls": []})"));
}

// As in the window: a playing video takes every tap and the back key; the driver says so and
// the game hears nothing of them, then everything reaches the game again once it has ended.
TEST(Hints, WhileTheVideoPlaysTapsAndTheBackKeyAreTheVideosAndTheDriverSaysSo) {
    // Android, because the back key opens the quit panel on that platform. On the desktop the
    // panel would stay away even if the key did reach the game.
    DriverSession game(InScene("MainScene", {"--platform", "android"}));
    OpenTheHintControl(game);
    game.Send("tap MenuScript.HintYesButton");
    game.Send("wait 0.6");  // the hint is given under the video
    const auto shownUnder = game.Send("shown");
    const auto taps = game.Send("taps");
    const auto describe = game.Send("describe");
    // Input is tried four ways: by handler name, by object path, by key and by screen position.
    // The first three are refused with a reason; the click is accepted, but as a click on the
    // video.
    const auto tap = game.Send("tap MenuScript.HintCloseButtonClick");
    const auto tapObject = game.Send("tap-object Menu/HintCloseButton");
    const auto back = game.Send("key back");
    const auto click = game.Send("click 540 960");
    // Leaves the game some time to react, so any input that got through would show in the next
    // answer.
    game.Send("wait 0.1");
    const auto heard = game.Send("shown");
    const auto logUnder = game.Send("log");
    game.Send("wait 3");
    const auto ads = game.Send("ads");
    const auto tapsAfter = game.Send("taps");
    const auto describeAfter = game.Send("describe");
    const auto close = game.Send("tap MenuScript.HintCloseButtonClick");
    const auto backAfter = game.Send("key back");
    const auto shownAfter = game.Send("shown");
    game.Run();

    // The close button has to be on screen under the video. Otherwise refusing a tap on it would
    // prove nothing, and the rest of the test has no point.
    ASSERT_TRUE(Has(Parsed(game.Answer(shownUnder)), "Menu/HintCloseButton"));
    EXPECT_EQ(game.Answer(taps), "[]");
    // The screen in words is the video's, not the hint under it.
    EXPECT_EQ(Parsed(game.Answer(describe)),
              json::parse(R"({"text": "Video: Reward after the video", "controls": []})"));
    const std::string takesTaps = "error: not tappable: a video is playing; it takes every tap";
    EXPECT_EQ(game.Answer(tap), takesTaps);
    EXPECT_EQ(game.Answer(tapObject), takesTaps);
    EXPECT_EQ(game.Answer(back), "error: a video is playing; it takes the back key");
    EXPECT_EQ(game.Answer(click), "ok");  // a tap on the video is the viewer's click
    const json stillShown = Parsed(game.Answer(heard));
    EXPECT_TRUE(Has(stillShown, "Menu/HintCloseButton")) << "the hint was closed under the video";
    EXPECT_FALSE(Has(stillShown, "Menu/QuitObject01")) << "the back key reached the game";
    // The accepted click went to the ad network, which reports it in the log.
    EXPECT_TRUE(Has(Parsed(game.Answer(logUnder)), "OnPromoAdsShowClick: rewardedVideo"));

    EXPECT_EQ(game.Answer(ads), R"({"banner":"shown","video":"idle"})");
    EXPECT_TRUE(Has(Parsed(game.Answer(tapsAfter)), "MenuScript.HintCloseButtonClick"));
    EXPECT_EQ(Parsed(game.Answer(describeAfter))["text"].get<std::string>().find("Video:"),
              std::string::npos);
    // The same tap that was refused during the video works now, so it was the video that blocked
    // it and not the state of the menu.
    EXPECT_EQ(game.Answer(close), "ok");
    EXPECT_EQ(game.Answer(backAfter), "ok");
    EXPECT_TRUE(Has(Parsed(game.Answer(shownAfter)), "Menu/QuitObject01"));
}

// No input reaches the game while a video plays, so a player cannot change the scene under
// it; should the scene change anyway (here asked of the engine directly), the video's answers
// still arrive, in the next scene.
TEST(Hints, AVideoStillPlayingWhenTheSceneChangesIsAnsweredInTheNextScene) {
    // Runs the game inside the test process, because the scene has to be changed through the
    // engine itself; a tap can't do it while a video plays.
    fd::testing::InProcessGame game;
    fd::common::DriverHooks hooks;
    // Tells the driver about the video and the banner, which it needs to refuse taps under a video
    // and to answer "ads".
    hooks.ads = {&game.Video(), &game.Banner()};
    fd::common::Driver driver(game.Engine(), hooks);
    // The same steps as the helper above plus the Yes tap, each checked at once, since a step that
    // failed would leave no video for the scene change to interrupt.
    for (const char* command :
         {"wait 1", "tap MenuScript.MenuButtonClick", "wait 0.5",
          "tap MenuScript.HintYesNoPanelOpenButton", "tap MenuScript.HintYesButton", "wait 0.6"})
        ASSERT_EQ(driver.Execute(command), "ok") << command;
    EXPECT_EQ(driver.Execute("tap MenuScript.HintCloseButtonClick"),
              "error: not tappable: a video is playing; it takes every tap");
    game.Engine().LoadScene("TitleScene");
    // The video has run for about 1.8 seconds by now and must still be playing in the new scene.
    driver.Execute("wait 1.2");
    EXPECT_EQ(driver.Execute("scene"), "TitleScene");
    EXPECT_EQ(driver.Execute("ads"), R"({"banner":"hidden","video":"playing"})");
    // Empties the log so that the lines read below come from the title scene, after the change.
    driver.Execute("log");
    driver.Execute("wait 3");
    EXPECT_EQ(driver.Execute("ads"), R"({"banner":"shown","video":"idle"})");
    const json lines = Parsed(driver.Execute("log"));
    EXPECT_TRUE(Has(lines, "OnPromoAdsShowComplete: [COMPLETED]: rewardedVideo")) << lines;
    EXPECT_TRUE(Has(lines, "出る")) << lines;
    EXPECT_TRUE(Has(lines, "Load Success: rewardedVideo")) << lines;
    // The title scene's own ad components saw the run-wide guards.
    EXPECT_FALSE(HasLineStarting(lines, "Desktop supported")) << lines;
    EXPECT_FALSE(Has(lines, "Creating banner view")) << lines;
    // The next video was loaded even though the scene that showed the first one is gone.
    EXPECT_TRUE(Parsed(driver.Execute("state"))["PromoAdsScript"]["loadSita"].get<bool>());
}

TEST(Ads, TheFirstSceneStartsBothNetworksOnceAndTheNextScenesDoNot) {
    DriverSession game(InScene("TitleScene"));
    game.Send("tap TitleEndScript.NextScene");  // before either network has answered
    // Both networks answer after the scene change, so their answers have to find their way into
    // MainScene.
    game.Send("wait 1.5");
    const auto log = game.Send("log");
    const auto scene = game.Send("scene");
    const auto ads = game.Send("ads");
    const auto state = game.Send("state");
    game.Run();

    EXPECT_EQ(game.Answer(scene), "MainScene");
    EXPECT_EQ(game.Answer(ads), R"({"banner":"shown","video":"idle"})");
    const json lines = Parsed(game.Answer(log));
    // The whole log is compared, order and count included. If MainScene started a network again,
    // its lines would turn up twice and the comparison would fail.
    const json expected = {"Desktop supported by Advertisement",
                           "Desktop supported by Advertisement",
                           "広告の初期化 広告関連のイベントが発生するように登録",
                           "Creating banner view",
                           "Loading banner ad.",
                           "Init Success",
                           "ロードされました - 表示します",
                           "Load Success: rewardedVideo"};
    EXPECT_EQ(lines, expected);
    const json s = Parsed(game.Answer(state));
    // Both request counters stand at 1 after two scenes: the second scene's components saw that
    // the requests had been made.
    EXPECT_EQ(s["PromoAdsScript"]["PromoAdrequNo"], 1);
    EXPECT_EQ(s["BannerAdScript"]["requNo"], 1);
    EXPECT_EQ(s["BannerAdScript"]["_bannerView"], "banner");
    EXPECT_EQ(s["MenuScript"]["MenuNo"], 0);
    EXPECT_EQ(s["MenuScript"]["HintMitaNo"], 0);
}

TEST(Ads, AFailedBannerIsLoggedAndStaysAway) {
    DriverSession game(InScene("TitleScene", {"--banner", "fails"}));
    game.Send("wait 1");
    const auto log = game.Send("log");
    const auto ads = game.Send("ads");
    game.Run();
    EXPECT_TRUE(Has(Parsed(game.Answer(log)), "ロード失敗しました"));
    // The banner's failure leaves the video network alone; it is idle, not failed.
    EXPECT_EQ(game.Answer(ads), R"({"banner":"failed","video":"idle"})");
}

TEST(TitleAndEnd, TheTitlesThreeLinksOpenTheirPagesAndStartLeadsIntoTheGame) {
    DriverSession game(InScene("TitleScene"));
    game.Send("wait 0.5");
    game.Send("tap TitleEndScript.ReviewButton");
    game.Send("tap TitleEndScript.MoreButton");
    game.Send("tap TitleEndScript.PrivacyButton");
    const auto urls = game.Send("urls");
    const auto scene = game.Send("scene");
    game.Send("tap TitleEndScript.NextScene");
    // Read without a wait, so the main scene must be there as soon as the tap has been handled.
    const auto next = game.Send("scene");
    game.Run();
    const json opened = Parsed(game.Answer(urls));
    // Stops here if the count is wrong, because the checks below index the list.
    ASSERT_EQ(opened.size(), 3u) << opened;
    for (const auto& url : opened) EXPECT_EQ(url.get<std::string>().rfind("https://", 0), 0u);
    EXPECT_NE(opened[0], opened[1]);
    EXPECT_NE(opened[1], opened[2]);
    EXPECT_EQ(game.Answer(scene), "TitleScene");
    EXPECT_EQ(game.Answer(next), "MainScene");
}

// A burst of taps on a link within one frame, as a flood of touch events delivers it to the
// window: one page opens, as for the one tap a finger makes in a frame; a tap in each of the
// next frames opens one each.
TEST(TitleAndEnd, ABurstOfTapsOnALinkInOneFrameOpensItsPageOnce) {
    // The burst needs many taps with no frame in between, so it is delivered straight to the
    // engine; frames pass only in the driver's waits.
    fd::testing::InProcessGame game("TitleScene");
    const fd::common::AdsOverGame ads{&game.Video(), &game.Banner()};
    fd::common::DriverHooks hooks;
    hooks.ads = ads;
    fd::common::Driver driver(game.Engine(), hooks);
    ASSERT_EQ(driver.Execute("wait 0.5"), "ok");
    const auto targets = game.Tappable();
    // Finds the link by its handler name to get the screen position at which it can be tapped. The
    // iterator points into targets, which has to stay alive for the rest of the test.
    const auto review = std::find_if(targets.begin(), targets.end(), [](const auto& t) {
        return fd::common::TapName(*t.object) == "TitleEndScript.ReviewButton";
    });
    ASSERT_NE(review, targets.end());
    // None of these taps is followed by a frame, so all 20000 fall into the same one.
    for (int i = 0; i < 20000; ++i)
        fd::common::DeliverTap(game.Engine(), ads, review->x, review->y);
    driver.Execute("wait 0.1");
    // Reading the pages also empties the list, so the count at the end of the test starts from
    // zero.
    EXPECT_EQ(Parsed(driver.Execute("urls")), json({"https://example.com/review"}));
    for (int frame = 0; frame < 5; ++frame) {
        for (int i = 0; i < 100; ++i)
            fd::common::DeliverTap(game.Engine(), ads, review->x, review->y);
        // One frame at 60 per second. Five rounds of 100 taps give 500 taps in 5 frames and must
        // open 5 pages.
        driver.Execute("wait 0.0166667");
    }
    EXPECT_EQ(Parsed(driver.Execute("urls")).size(), 5u);
}

TEST(TitleAndEnd, TheEndingsDoorOpensOnATapAndStaysOpen) {
    DriverSession game(InScene("EndScene"));
    game.Send("wait 0.5");
    const auto closed = game.Send("shown");
    game.Send("tap TitleEndScript.OpenCloseClick");
    const auto open = game.Send("shown");
    // The open door no longer offers this tap, so the driver answers with an error and the door
    // can't be closed again.
    const auto again = game.Send("tap TitleEndScript.OpenCloseClick");
    // The link has to work with the door open as well; its page is the only one expected.
    game.Send("tap TitleEndScript.PrivacyButton");
    const auto urls = game.Send("urls");
    game.Run();
    EXPECT_TRUE(Has(Parsed(game.Answer(closed)), "End/OpenEndObject01"));
    EXPECT_FALSE(Has(Parsed(game.Answer(closed)), "End/OpenEndObject02"));
    EXPECT_FALSE(Has(Parsed(game.Answer(open)), "End/OpenEndObject01"));
    EXPECT_TRUE(Has(Parsed(game.Answer(open)), "End/OpenEndObject02"));
    EXPECT_EQ(game.Answer(again).rfind("error: not tappable", 0), 0u);
    EXPECT_EQ(Parsed(game.Answer(urls)).size(), 1u);
}

TEST(TitleAndEnd, WithoutASceneOptionTheGameStartsAtTheTitle) {
    // A folder of its own, so the run neither reads nor changes an existing save.
    const fd::test::TempFolder folder("fd_menu_default_scene");
    const std::string dir = folder.path().string();
    const std::string cmd =
        std::string("echo scene | ") + FD_BINARY + " --headless --save-dir '" + dir + "'";
    // Starts the program through a shell with one command on its input. No scene option is passed,
    // so the answer shows the program's own default.
    FILE* out = popen(cmd.c_str(), "r");
    ASSERT_NE(out, nullptr);
    char line[256] = {};
    // Reads one line and keeps its newline, which is why the expected text ends in one. With no
    // output fgets gives null and the test stops.
    ASSERT_NE(fgets(line, sizeof line, out), nullptr);
    pclose(out);
    EXPECT_EQ(std::string(line), "TitleScene\n");
}

TEST(BackKey, OnAndroidItOpensTheQuitPanelOnceAndOnDesktopNever) {
    struct Case {
        const char* scene;
        const char* area;
        const char* platform;
        bool opens;
    };
    // Android is tried in all three scenes, the desktop in two. The area's name is needed because
    // the panel's path starts with it and not with the scene's name.
    const Case cases[] = {
        {"TitleScene", "Title", "android", true}, {"MainScene", "Menu", "android", true},
        {"EndScene", "End", "android", true},     {"TitleScene", "Title", "desktop", false},
        {"MainScene", "Menu", "desktop", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.platform);
        DriverSession game(InScene(c.scene, {"--platform", c.platform}));
        const std::string panel = std::string(c.area) + "/QuitObject01";
        game.Send("wait 1");
        game.Send("key back");
        const auto first = game.Send("shown");
        // A second press must leave the panel open; a toggle would close it here.
        game.Send("key back");
        const auto second = game.Send("shown");
        // The No button can be tapped just while the panel is open, so on the desktop this tap has
        // to be refused. Either way the panel is hidden afterwards.
        const auto no = game.Send("tap-object " + std::string(c.area) + "/QuitNoButton");
        const auto after = game.Send("shown");
        game.Run();
        EXPECT_EQ(Has(Parsed(game.Answer(first)), panel), c.opens);
        EXPECT_EQ(Has(Parsed(game.Answer(second)), panel), c.opens);
        EXPECT_EQ(game.Answer(no) == "ok", c.opens);
        EXPECT_FALSE(Has(Parsed(game.Answer(after)), panel));
    }
}

TEST(BackKey, TheQuitPanelStaysUsableWhileACoverIsUp) {
    DriverSession game(InScene("MainScene", {"--platform", "android"}));
    game.Send("wait 1");
    game.Send("tap MenuScript.MenuButtonClick");  // the menu slides in behind its cover
    // Pressed with no wait after the menu tap, so the cover is still up when the panel opens.
    game.Send("key back");
    const auto shown = game.Send("shown");
    const auto taps = game.Send("taps");
    game.Send("tap MenuScript.QuitYesButton");
    const auto gone = game.Send("scene");
    game.Run();
    EXPECT_TRUE(Has(Parsed(game.Answer(shown)), "Menu/MenuCover"));
    EXPECT_TRUE(Has(Parsed(game.Answer(shown)), "Menu/QuitObject01"));
    // The exact list shows that the panel lies above the cover: its two buttons can be reached and
    // nothing beneath them can. No is listed by its path after an @, while Yes goes by its
    // handler.
    EXPECT_EQ(Parsed(game.Answer(taps)), json({"MenuScript.QuitYesButton", "@Menu/QuitNoButton"}));
    EXPECT_EQ(game.Answer(gone), "error: the app has quit");
}

// The values are all above zero, so a restored game can be told from a new one. The last two say
// that hint 2 was given, which makes it free to repeat.
constexpr const char* kSomeProgress = R"({
  "BlueSoutiOwaruSave": 1,
  "PotachiToruSave": 1,
  "SofarHintMitaSave": 1,
  "HintMitaNoSave": 2
})";

TEST(MenuExits, ClearingTheDataLeavesAnEmptySaveAndTheTitleAndANewGameAfterIt) {
    DriverSession game(WithSave(kSomeProgress));
    game.Send("wait 1");
    // The place of the item box shows what was restored: it is moved to -110 with this save and
    // stands at 0 in the new game at the end.
    const auto restored = game.Send("rect Items/ItemBox01");
    game.Send("tap MenuScript.MenuButtonClick");
    game.Send("wait 0.5");
    game.Send("tap MenuScript.PanelOpen");
    const auto confirm = game.Send("shown");
    game.Send("tap MenuScript.ClearYesButton");
    // Read right after the tap: the save is emptied at once and doesn't wait for the fade.
    const auto saved = game.Send("prefs");
    const auto fading = game.Send("taps");
    // Lets the fade's clip run to its end, where its event loads the title.
    game.Send("wait 1.2");
    const auto scene = game.Send("scene");
    // Clearing leaves some flags in memory. Entering the main scene restores them from the now
    // empty save, so the zeros below need this step.
    game.Send("tap TitleEndScript.NextScene");
    game.Send("wait 1");
    const auto state = game.Send("state");
    const auto slot = game.Send("rect Items/ItemBox01");
    const auto menu = game.Send("shown");
    game.Run();

    EXPECT_EQ(game.Answer(restored), "-110 0 0");
    EXPECT_TRUE(Has(Parsed(game.Answer(confirm)), "Menu/MenuObject01"));
    EXPECT_EQ(game.Answer(saved), "{}");
    EXPECT_EQ(Parsed(game.Answer(fading)), json::array());
    EXPECT_EQ(game.Answer(scene), "TitleScene");
    const json s = Parsed(game.Answer(state));
    EXPECT_EQ(s["ItemScript"]["PotachiToru"], 0);
    EXPECT_EQ(s["ItemScript"]["BlueSoutiOwaru"], 0);
    EXPECT_EQ(s["MenuScript"]["HintMitaNo"], 0);
    EXPECT_EQ(s["MenuScript"]["MenuNo"], 0);
    EXPECT_EQ(game.Answer(slot), "0 0 0");
    EXPECT_TRUE(Has(Parsed(game.Answer(menu)), "Menu/MenuButton"));
    EXPECT_FALSE(Has(Parsed(game.Answer(menu)), "Menu/MenuImage"));
}

// A player who clears the data expects nothing of the old progress to remain: the copies of
// damaged saves kept aside, by this start and by earlier ones, go with the save.
TEST(MenuExits, ClearingTheDataLeavesTheFolderEmptyOfOldProgress) {
    // The text "one" stands where a number belongs. That entry is dropped on loading, as the first
    // answer below shows, and a copy of the damaged save is kept aside.
    DriverSession game(WithSave(R"({"PotachiToruSave": 1, "KeyToruSave": "one"})"));
    // Plays the part of a copy from an earlier start, so the folder holds one that this run didn't
    // make.
    std::ofstream(game.SaveDir() / "prefs.json.corrupt-20250101T000000Z")
        << R"({"BlueSoutiOwaruSave": 1, "KeyToruSave": 1)";
    game.Send("wait 1");
    const auto before = game.Send("prefs");
    game.Send("tap MenuScript.MenuButtonClick");
    game.Send("wait 0.5");
    game.Send("tap MenuScript.PanelOpen");
    game.Send("tap MenuScript.ClearYesButton");
    const auto after = game.Send("prefs");
    game.Run();

    EXPECT_EQ(game.Answer(before), R"({"PotachiToruSave":1})");
    EXPECT_EQ(game.Answer(after), "{}");
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(game.SaveDir()))
        names.push_back(e.path().filename().string());
    // The complete list of names, so a copy left behind under any name fails the test. The save
    // itself stays as a file.
    EXPECT_EQ(names, std::vector<std::string>{"prefs.json"});
    std::ifstream in(game.SaveDir() / "prefs.json");
    // An emptied save is an empty JSON object and a newline, not a file of zero length.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{}\n");
}

TEST(MenuExits, BackToTheTitleKeepsTheSaveAndComesBackWithTheMenuClosed) {
    DriverSession game(WithSave(kSomeProgress));
    game.Send("wait 1");
    const auto before = game.Send("prefs");
    game.Send("tap MenuScript.MenuButtonClick");
    game.Send("wait 0.5");
    game.Send("tap MenuScript.ToTitleButton");
    // Taken before the fade has run, so the menu's number must be back at 0 from the tap itself.
    const auto reset = game.Send("state");
    const auto fading = game.Send("taps");
    game.Send("wait 1.2");
    const auto scene = game.Send("scene");
    const auto after = game.Send("prefs");
    game.Send("tap TitleEndScript.NextScene");
    game.Send("wait 1");
    const auto menu = game.Send("shown");
    const auto state = game.Send("state");
    game.Run();

    EXPECT_EQ(Parsed(game.Answer(reset))["MenuScript"]["MenuNo"], 0);
    EXPECT_EQ(Parsed(game.Answer(fading)), json::array());
    EXPECT_EQ(game.Answer(scene), "TitleScene");
    // Going to the title resets the run but not the progress: the save holds the same values as
    // before.
    EXPECT_EQ(Parsed(game.Answer(after)), Parsed(game.Answer(before)));
    EXPECT_TRUE(Has(Parsed(game.Answer(menu)), "Menu/MenuButton"));
    EXPECT_FALSE(Has(Parsed(game.Answer(menu)), "Menu/MenuImage"));
    // The item and the hint number come back from the save when the main scene is entered again,
    // while the menu stays closed.
    EXPECT_EQ(Parsed(game.Answer(state))["ItemScript"]["PotachiToru"], 1);
    EXPECT_EQ(Parsed(game.Answer(state))["MenuScript"]["HintMitaNo"], 2);
}

TEST(MenuExits, QuittingThroughTheMenuEndsTheAppAndLeavesTheSaveAsItWas) {
    DriverSession game(WithSave(kSomeProgress));
    game.Send("wait 1");
    game.Send("tap MenuScript.MenuButtonClick");
    game.Send("wait 0.5");
    // Opens the panel with the control in the menu, so this way out needs neither a back key nor
    // Android.
    game.Send("tap QuitScript.PanelOpen");
    const auto panel = game.Send("shown");
    game.Send("tap MenuScript.QuitYesButton");
    const auto gone = game.Send("scene");
    game.Run();
    EXPECT_TRUE(Has(Parsed(game.Answer(panel)), "Menu/QuitObject01"));
    EXPECT_EQ(game.Answer(gone), "error: the app has quit");
    // The app is gone and answers no more commands, so the file itself is read. Comparing it as
    // JSON leaves its layout out.
    std::ifstream file(game.SaveDir() / "prefs.json");
    EXPECT_EQ(json::parse(file), json::parse(kSomeProgress));
}

TEST(MenuExits, TheHintOfASavedGameIsRepeatedFreeAfterARestart) {
    DriverSession game(WithSave(kSomeProgress));
    // The save says hint 2 was already given, so the tap at the end of this helper brings the hint
    // straight away, with no offer.
    OpenTheHintControl(game);
    const auto shown = game.Send("shown");
    const auto ads = game.Send("ads");
    game.Run();
    EXPECT_TRUE(Has(Parsed(game.Answer(shown)), "Menu/HintImage02"));
    EXPECT_FALSE(Has(Parsed(game.Answer(shown)), "Menu/AdYesNoPanel"));
    // A shown banner and an idle video mean that the repeated hint didn't cost a video.
    EXPECT_EQ(game.Answer(ads), R"({"banner":"shown","video":"idle"})");
}

}  // namespace
