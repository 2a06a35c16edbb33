/*
 * Runs AnimeScript's handlers directly against fakes, with no clip playing, and checks what each
 * one shows, fires, saves or loads. The fixture gives the script its scene objects and animators,
 * then calls Start, so a test begins with a script that is ready to use. Handlers read and write
 * static state such as ItemState and RedState, which outlives a test, so it is reset both before
 * and after. Tests that loop over cases must also put back by hand whatever the previous pass
 * changed.
 */
#include <gtest/gtest.h>

#include "game/presentation/anime_script.h"
#include "game/state/shared_state.h"
#include "support/fakes.h"

namespace fd::game {
namespace {

using testing::FakeAnimator;
using testing::FakeHost;
using testing::FakeObject;

class AnimeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetAllSharedState();
        anime.AttachHost(host);
        anime.AnimeCoverObject = &cover;
        anime.AnimeObject01 = &layer;
        anime.AnimeObject05 = &fifth;
        anime.AnimeGradationObject01 = &overlay;
        anime.AnimeImageObject01 = &image1;
        anime.AnimeImageObject02 = &image2;
        anime.Animator01 = &animator;
        anime.GradationAnimator01 = &fade;
        anime.AnimeRect02 = &slot2;
        anime.ItemGetOtoObject = &getSound;
        // Holds the addresses of the script's seven pointers, so that the loop can fill them;
        // jyabara[i] stands for sound i + 1.
        SceneObject** sounds[] = {&anime.JyabaraOto01, &anime.JyabaraOto02, &anime.JyabaraOto03,
                                  &anime.JyabaraOto04, &anime.JyabaraOto05, &anime.JyabaraOto06,
                                  &anime.JyabaraOto07};
        for (int i = 0; i < 7; ++i) *sounds[i] = &jyabara[i];
        cover.active = layer.active = true;
        anime.Start();
    }
    void TearDown() override { ResetAllSharedState(); }
    // Turns the array index into the sound's number from 1 to 7. The lowest active one is
    // returned, and 0 means silence.
    int ShownSound() const {
        for (int i = 0; i < 7; ++i)
            if (jyabara[i].active) return i + 1;
        return 0;
    }

    FakeHost host;
    FakeObject cover, layer, fifth, overlay, image1, image2, slot2, getSound, jyabara[7];
    FakeAnimator animator, fade;
    AnimeScript anime;
};

TEST_F(AnimeTest, CreationAddsItsOwnSoundPlayer) {
    // SetUp has already run AttachHost and Start, so the count covers both: together they add
    // exactly one player.
    EXPECT_EQ(host.playersAdded, 1);
}

TEST_F(AnimeTest, FrisbeeEndTurnsTheRoomOnceThenEndsTheAnimation) {
    anime.FrisbeeEnd();
    EXPECT_EQ(ItemState::BlueKaitenOwaru, 1);
    EXPECT_EQ(host.prefs.flushed,
              (std::map<std::string, std::int32_t>{{"BlueKaitenOwaruSave", 1}}));
    // The first call only starts the turn, so the cover and the layer must stay up while it plays.
    // A later call takes them down.
    EXPECT_EQ(animator.fired, std::vector<std::string>{"BlueKaiten"});
    EXPECT_EQ(fade.fired.back(), "GrayToClearLong");
    EXPECT_TRUE(cover.active && layer.active);

    struct Case {
        int kaiten, paper;
        bool paperShown;
    };
    // Once the turn is stored, FrisbeeEnd ends the animation and saves nothing. The paper's
    // picture appears only for a turn value of exactly 1 with the paper not yet taken: {1, 1} and
    // {2, 0} both leave it hidden.
    for (const auto& c : {Case{1, 0, true}, Case{1, 1, false}, Case{2, 0, false}}) {
        ItemState::BlueKaitenOwaru = c.kaiten;
        ItemState::PaperToru01 = c.paper;
        cover.active = layer.active = true;
        image2.active = false;
        host.prefs.flushes = 0;
        anime.FrisbeeEnd();
        EXPECT_FALSE(cover.active || layer.active);
        EXPECT_EQ(image2.active, c.paperShown);
        EXPECT_EQ(host.prefs.flushes, 0);
    }
}

TEST_F(AnimeTest, KakeraShowsTheFragmentOnlyWhenTheLockIsExactlySolved) {
    // The 2 is there to tell "equals 1" from "is not zero": it must hide the fragment just as 0
    // does.
    for (auto [lock, shown] : {std::pair{0, false}, std::pair{2, false}, std::pair{1, true}}) {
        fifth.active = false;
        ItemState::YellowLockOwaru = lock;
        anime.KakeraTrue();
        EXPECT_EQ(fifth.active, shown) << lock;
    }
}

TEST_F(AnimeTest, BellowsSoundIsChosenByButtonThenPosition) {
    struct Case {
        int abc, pos, sound;
    };
    // Button 0 gives sound 7 at either position tried. For buttons 1 to 3 the sound is (abc - 1) *
    // 2 + pos + 1, so {2, 1} gives 4. A position of 2, or a button of 4 or -1, gives silence.
    const Case cases[] = {{0, 0, 7}, {0, 5, 7}, {1, 0, 1}, {1, 1, 2}, {2, 0, 3}, {2, 1, 4},
                          {3, 0, 5}, {3, 1, 6}, {1, 2, 0}, {4, 0, 0}, {-1, 1, 0}};
    for (const auto& c : cases) {
        // A sound left on by the previous case could be found first by ShownSound and hide the new
        // choice.
        for (auto& s : jyabara) s.active = false;
        GreenState::JyabaraABC = c.abc;
        GreenState::JyabaraNunber = c.pos;
        anime.JyabaraOtoChoice();
        EXPECT_EQ(ShownSound(), c.sound) << c.abc << " " << c.pos;
    }
}

TEST_F(AnimeTest, BellowsEndHandsOutTheMikanOrPlaysTheLongPullOrEnds) {
    struct Case {
        int gakufu, mikan, longNum;
        const char* trigger;  // empty: the animation ends
        int mikanAfter, longAfter;
    };
    // The mikan goes first: with the score at 4 and no mikan, it is handed out and the toggle
    // stays at 1. With the mikan held, a toggle of 1 plays the long pull and drops to 0, while 0
    // ends the animation and rises to 1. With the score at 1 nothing changes and the animation
    // ends.
    const Case cases[] = {
        {4, 0, 1, "MiaknMorau", 1, 1},
        {4, 1, 1, "JyabaraLong", 1, 0},
        {4, 1, 0, "", 1, 0},
        {1, 0, 0, "", 0, 0},
    };
    for (const auto& c : cases) {
        ItemState::GakufuToru = c.gakufu;
        ItemState::MikanToru = c.mikan;
        RedState::JyabaraLongNum = c.longNum;
        animator.fired.clear();
        host.prefs.flushed.clear();
        cover.active = layer.active = true;
        anime.Jyabara02GakufuSasita();
        EXPECT_EQ(ItemState::MikanToru, c.mikanAfter);
        EXPECT_EQ(RedState::JyabaraLongNum, c.longAfter);
        if (*c.trigger) {
            EXPECT_EQ(animator.fired, std::vector<std::string>{c.trigger});
            EXPECT_TRUE(cover.active);
        } else {
            EXPECT_TRUE(animator.fired.empty());
            EXPECT_FALSE(cover.active || layer.active);
        }
    }
    // Only the mikan is saved; the long-pull toggle never is.
    ItemState::MikanToru = 0;
    ItemState::GakufuToru = 4;
    anime.Jyabara02GakufuSasita();
    EXPECT_EQ(host.prefs.flushed, (std::map<std::string, std::int32_t>{{"MikanToruSave", 1}}));
}

TEST_F(AnimeTest, ItemPicturesGoIntoSlotsWithTheGetSound) {
    anime.FrisbeeToru();
    // The height of 220 is the frisbee's row 2 times 110, the same place the restore gives this
    // strip.
    EXPECT_EQ(slot2.pos, (Vec3{-110, 220, 0}));
    EXPECT_TRUE(getSound.active);
    // Switched off by hand, so that the check below shows that clearing the slot does not sound it
    // again.
    getSound.active = false;
    anime.FrisbeeInFalse();
    EXPECT_EQ(slot2.pos, Vec3{});
    EXPECT_FALSE(getSound.active);
    EXPECT_EQ(ItemState::FrisbeeToru, 0);  // pictures only
}

TEST_F(AnimeTest, OneShotSoundsNeedTheirClip) {
    struct Clip : SoundClip {};
    Clip a, b;
    // OtoAnime01 plays index 1, which is b, so its number is the array index and not a count from
    // 1.
    anime.audioClip = {&a, &b};
    anime.OtoAnime01();
    anime.OtoAnime05();  // no sixth clip: nothing
    EXPECT_EQ(host.player.played, std::vector<const SoundClip*>{&b});
}

TEST_F(AnimeTest, ToEndSceneLoadsTheEnding) {
    anime.ToEndScene();
    EXPECT_EQ(host.scenes.loaded, std::vector<std::string>{"EndScene"});
}

}  // namespace
}  // namespace fd::game
