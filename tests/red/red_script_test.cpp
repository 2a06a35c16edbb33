// RedScript with fakes: the view transitions and their orders, the back mapping, the seat with
// the chips and the bellows, and the floor squares.
#include "game/rooms/red/red_script.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "game/state/reset.h"
#include "game/state/shared_state.h"
#include "support/fakes.h"

namespace fd::game {
namespace {

using testing::FakeHost;

// The names serve twice, as keys of the objects map and as field names of RedScript, and SetUp
// fails for one that the type does not register. The six bellows sounds are left out because they
// are wired as one list field.
constexpr const char* kObjects[] = {
    "InImage01",          "InImage02",          "SofarImage01",        "SofarImage02",
    "SofarImage03",       "SofarImage04",       "SofarImage05",        "PotachiDeruButton",
    "JabaraDeruButton",   "SuwaruPotachiImage", "SuwaruJabaraImage01", "SuwaruJabaraImage02",
    "JabaraLongButton01", "JabaraLongButton02", "CarpetImage01",       "CarpetImage02",
    "CarpetImage03",      "CarpetSoutiImage01", "AnaImage01",          "AnaImage02",
    "AnaHintImage01",     "RedBackButton",      "RedOtoObject01",      "RedOtoObject02",
    "RedCover",           "RedAnimeObject01",   "RedGradAnimeObject"};

// Every step on the room's objects and controllers, in order, in one list.
using Steps = std::vector<std::string>;

// Logs every call, even one that changes nothing. That is why the expected lists contain lines
// such as "hide SofarImage03" for a picture that was hidden already.
class Recorded : public testing::FakeObject {
  public:
    Recorded(std::string name, Steps& steps) : name_(std::move(name)), steps_(&steps) {}
    void SetActive(bool a) override {
        steps_->push_back((a ? "show " : "hide ") + name_);
        active = a;
    }

  private:
    std::string name_;
    // Borrowed from the fixture and shared by all recorders, which is what puts calls on different
    // objects into one common order.
    Steps* steps_;
};

// Two of these write to the same list. The prefix keeps them apart: the fade's lines start with
// "fade ", those of the room's animator with "fire" or "play".
class RecordedAnimator : public AnimationController {
  public:
    RecordedAnimator(std::string prefix, Steps& steps)
        : prefix_(std::move(prefix)), steps_(&steps) {}
    void SetTrigger(const std::string& t) override { steps_->push_back(prefix_ + "fire " + t); }
    // Layer and start time are left out of the record, so no test here fixes them.
    void Play(const std::string& s, int, float) override {
        steps_->push_back(prefix_ + "play " + s);
    }

  private:
    std::string prefix_;
    Steps* steps_;
};

// Runs RedScript against recording fakes. No animation plays and no end event arrives, so a test
// sees what one call does at once: the cover and the animation objects it shows stay shown. What
// follows an animation has to be checked elsewhere.
class RedTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The room's state lives in static members that outlast a test, so it is cleared before
        // and again after each one; otherwise the order of the tests would matter.
        ResetAllSharedState();
        red.AttachHost(host);
        for (const char* name : kObjects) {
            // Built in place inside the map, whose elements do not move when more are added. The
            // pointer handed to the script on the next line therefore stays valid.
            objects.try_emplace(name, name, steps);
            // The type is given explicitly because the argument is a Recorded*, and Set has to ask
            // for the exact setter type the field was registered with.
            Set<SceneObject*>(name, &objects.at(name));
        }
        // With the room reserved, adding the six elements moves none of them. Their addresses go
        // to the script below, so the vector must not grow afterwards.
        bellows.reserve(6);
        for (int i = 0; i < 6; ++i) {
            bellows.emplace_back("RedJyabaraOto[" + std::to_string(i) + "]", steps);
        }
        std::vector<SceneObject*> list;
        for (auto& b : bellows) list.push_back(&b);
        Set<std::vector<SceneObject*>>("RedJyabaraOto", list);
        Set<AnimationController*>("RedAnimator01", &animator);
        Set<AnimationController*>("RedGradAnimator01", &fade);
    }
    void TearDown() override { ResetAllSharedState(); }

    // Wires a field through the type's own table, so the registered names are checked too.
    template <class V>
    void Set(const std::string& field, V value) {
        const Field* f = RedScript::Type().FindField(field);
        ASSERT_NE(f, nullptr) << field;
        // std::get throws if the field is registered with another type than V, so a changed field
        // type fails the test here and not later through a null pointer.
        std::get<std::function<void(Component&, V)>>(f->set)(red, value);
    }

    // Needed when one test plays several cases, since the fake's stored values and its flush count
    // would otherwise add up from case to case.
    void ForgetPrefs() {
        host.prefs.memory.clear();
        host.prefs.flushed.clear();
        host.prefs.flushes = 0;
    }
    bool On(const std::string& name) const { return objects.at(name).active; }
    // A set, so comparisons ignore order. It covers the objects in kObjects and not the bellows
    // sounds, which SoundsOf looks after.
    std::set<std::string> Shown() const {
        std::set<std::string> s;
        for (const auto& [name, obj] : objects)
            if (obj.active) s.insert(name);
        return s;
    }
    // Puts the scene in a view as the player would see it, without recording it.
    void Stand(int basho, const std::vector<const char*>& shown) {
        // Writes the flag directly and not through SetActive, so nothing is logged. Flags such as
        // PotachiDeta or the item states are not touched; a test sets those itself.
        for (auto& [name, obj] : objects) obj.active = false;
        for (const char* name : shown) objects.at(name).active = true;
        RedState::RedBasho = basho;
        steps.clear();
    }
    // Which bellows sound objects went from hidden to shown in the last call.
    std::vector<int> SoundsOf(const std::function<void()>& call) {
        for (auto& b : bellows) b.active = false;  // each sound hides itself once played
        // Whatever the call switches on is afterwards reported by index, 0 to 5. An empty result
        // means the play was silent.
        call();
        std::vector<int> played;
        for (int i = 0; i < 6; ++i)
            if (bellows[i].active) played.push_back(i);
        return played;
    }
    std::vector<std::string> Fired() const {
        std::vector<std::string> f;
        // Matches at the start of the line only, so "fade fire GrayToClear" is not taken for a
        // room animation. "fire Suwaru" loses its first five characters and becomes "Suwaru".
        for (const auto& s : steps)
            if (s.rfind("fire ", 0) == 0) f.push_back(s.substr(5));
        return f;
    }
    std::vector<std::string> Fades() const {
        std::vector<std::string> f;
        // The counterpart for the fade: ten characters of prefix are cut, and "fade fire
        // GrayToClear" gives "GrayToClear".
        for (const auto& s : steps)
            if (s.rfind("fade fire ", 0) == 0) f.push_back(s.substr(10));
        return f;
    }

    // Declared ahead of the recorders, which keep a pointer to it, so that it is built before them
    // and destroyed after them.
    Steps steps;
    FakeHost host;
    RedScript red;
    std::map<std::string, Recorded> objects;
    std::vector<Recorded> bellows;
    RecordedAnimator animator{"", steps};
    RecordedAnimator fade{"fade ", steps};
};

// --- Views ---

TEST_F(RedTest, ForwardTransitionsShowTheirViewWithTheirFadeAndAnimation) {
    // One row is one tap from a prepared view. The set in after is complete, so an object left up
    // by mistake fails the row just as a missing one does.
    struct Case {
        const char* what;
        int from;
        std::vector<const char*> before;
        // Holds a pointer to a member function; std::function calls it on the object passed in,
        // which is why the rows need no lambda.
        std::function<void(RedScript&)> tap;
        int to;
        std::set<std::string> after;
        std::vector<std::string> fades, fired;
    };
    // No item flag is set, so these are the ways taken while the hole is closed. In the last row
    // AnaHintImage01 is not yet expected, because the tap merely starts HintMiru and the clue's
    // picture is not shown by the tap itself.
    const Case cases[] = {
        {"entry",
         0,
         {},
         &RedScript::InRedClick,
         1,
         {"InImage01", "RedBackButton", "RedGradAnimeObject"},
         {"BlackToClear"},
         {}},
        {"step in",
         1,
         {"InImage01", "RedBackButton"},
         &RedScript::InRedClick02,
         2,
         {"InImage02", "RedBackButton", "RedGradAnimeObject"},
         {"GrayToClear"},
         {}},
        {"to the sofa",
         2,
         {"InImage02", "RedBackButton"},
         &RedScript::SofarUpButtonClick01,
         3,
         {"SofarImage01", "RedBackButton", "RedGradAnimeObject"},
         {"GrayToClear"},
         {}},
        {"to the carpet",
         2,
         {"InImage02", "RedBackButton"},
         &RedScript::CarpetUpButtonClick,
         6,
         {"CarpetImage01", "RedBackButton", "RedGradAnimeObject"},
         {"GrayToClear"},
         {}},
        {"turn the carpet back",
         6,
         {"CarpetImage01", "RedBackButton"},
         &RedScript::CarpetMekuruButtonClick,
         6,
         {"CarpetImage02", "RedBackButton", "RedGradAnimeObject", "RedCover", "RedAnimeObject01"},
         {"GrayToClear"},
         {"Mekuru"}},
        {"the floor device",
         6,
         {"CarpetImage02", "RedBackButton"},
         &RedScript::CarpetSoutiUpButtonClick,
         7,
         {"CarpetSoutiImage01", "RedBackButton", "RedGradAnimeObject"},
         {"GrayToClear"},
         {}},
        {"the clue in the hole",
         8,
         {"AnaImage01", "CarpetImage03", "RedBackButton"},
         &RedScript::AnaHintButtonClick,
         9,
         {"AnaImage01", "CarpetImage03", "RedBackButton", "RedCover", "RedAnimeObject01"},
         {},
         {"HintMiru"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Stand(c.from, c.before);
        c.tap(red);
        EXPECT_EQ(RedState::RedBasho, c.to);
        EXPECT_EQ(Shown(), c.after);
        EXPECT_EQ(Fades(), c.fades);
        EXPECT_EQ(Fired(), c.fired);
    }
}

// Compares the full list of steps, because here the order matters and not just the result: the
// cover goes up before the pictures change, and the animation object is shown before its trigger
// is fired.
TEST_F(RedTest, SittingDownAndStandingUpGoInTheirOrder) {
    ItemState::PotachiToru = 1;
    Stand(3, {"SofarImage01", "RedBackButton"});
    red.SofarUpButtonClick02();
    EXPECT_EQ(steps, (Steps{"show RedGradAnimeObject", "fade play GrayToClear",
                            "fade fire GrayToClear", "show RedCover", "hide SofarImage01",
                            "hide RedBackButton", "show SofarImage02", "show RedAnimeObject01",
                            "fire Suwaru", "show PotachiDeruButton"}));
    EXPECT_EQ(RedState::RedBasho, 4);

    // Takes the chips out and arms the long pull by hand, so that standing up has something to
    // undo. Starting from zeros, the checks at the end would pass without any reset.
    red.PotachiDeruButtonClick();
    ItemState::PotachiEatNumber = 2;
    RedState::JyabaraLongNum = 1;
    steps.clear();
    red.TatuButtonClick();
    // Standing up has no fade, unlike sitting down. It hides the chips, both bellows pictures and
    // all four seat buttons without asking which of them were up.
    EXPECT_EQ(steps, (Steps{"show RedCover", "hide SofarImage02", "hide SuwaruPotachiImage",
                            "hide SuwaruJabaraImage01", "hide SuwaruJabaraImage02",
                            "show SofarImage01", "show RedBackButton", "show RedAnimeObject01",
                            "fire Tatu", "hide PotachiDeruButton", "hide JabaraDeruButton",
                            "hide JabaraLongButton01", "hide JabaraLongButton02"}));
    EXPECT_EQ(RedState::RedBasho, 3);
    EXPECT_EQ(RedState::PotachiDeta, 0);
    EXPECT_EQ(RedState::JyabaraLongNum, 0);
    EXPECT_EQ(ItemState::PotachiEatNumber, 0);
}

// The buttons are decided at the moment of sitting down. The long pull's button needs the bellows
// and the mikan together, and a mikan value of 4 counts just as 1 does.
TEST_F(RedTest, TheSeatButtonsFollowWhatHasBeenFound) {
    struct Case {
        int chips, bellows, mikan;
        std::set<std::string> buttons;
    };
    const Case cases[] = {
        {0, 0, 0, {}},
        {1, 0, 0, {"PotachiDeruButton"}},
        {0, 1, 0, {"JabaraDeruButton"}},
        {0, 1, 1, {"JabaraDeruButton", "JabaraLongButton01"}},
        {0, 0, 1, {}},  // the long pull needs the bellows
        {1, 1, 4, {"PotachiDeruButton", "JabaraDeruButton", "JabaraLongButton01"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::vector{c.chips, c.bellows, c.mikan}));
        ItemState::PotachiToru = c.chips;
        ItemState::JyabaraToru = c.bellows;
        ItemState::MikanToru = c.mikan;
        // Hides everything left from the previous case, so a button found afterwards must have
        // been shown by this call.
        Stand(3, {"SofarImage01", "RedBackButton"});
        red.SofarUpButtonClick02();
        std::set<std::string> buttons;
        for (const char* b :
             {"PotachiDeruButton", "JabaraDeruButton", "JabaraLongButton01", "JabaraLongButton02"})
            if (On(b)) buttons.insert(b);
        EXPECT_EQ(buttons, c.buttons);
    }
}

// Without the clue the call returns before it does anything, hence the empty list. With it,
// SofarImage03 is laid over SofarImage01, which stays up, and that is why both are in the expected
// set.
TEST_F(RedTest, TheSofaSpotOpensOnlyAfterTheSofaClue) {
    Stand(3, {"SofarImage01", "RedBackButton"});
    red.SofarUpButtonClick03();
    EXPECT_TRUE(steps.empty()) << "not even a fade";
    EXPECT_EQ(RedState::RedBasho, 3);

    ItemState::SofarHintMita = 1;
    red.SofarUpButtonClick03();
    EXPECT_EQ(RedState::RedBasho, 5);
    EXPECT_EQ(Shown(), (std::set<std::string>{"SofarImage01", "SofarImage03", "RedBackButton",
                                              "RedGradAnimeObject"}));
    EXPECT_EQ(Fades(), (std::vector<std::string>{"GrayToClear"}));

    steps.clear();
    red.KeyHoleOpenButtonClick();
    EXPECT_EQ(steps, (Steps{"hide SofarImage03", "show SofarImage04"}));

    // Set up afresh because the tap before has already swapped the pictures. With KeySasita at 1
    // the same tap must leave SofarImage03 alone.
    Stand(5, {"SofarImage01", "SofarImage03", "RedBackButton"});
    ItemState::KeySasita = 1;
    red.KeyHoleOpenButtonClick();
    EXPECT_TRUE(steps.empty()) << "the key is already in";
}

// Once RedYukaAnaOwaru is 1, the two carpet taps have no fade, cover or trigger. Each hides the
// old picture, shows a sound object and then shows the new picture, and the view number remains 6.
TEST_F(RedTest, TheCarpetDeviceAndHoleTakeTheShortWayOnceTheHoleIsOpen) {
    ItemState::RedYukaAnaOwaru = 1;
    Stand(6, {"CarpetImage01", "RedBackButton"});
    red.CarpetMekuruButtonClick();
    EXPECT_EQ(steps, (Steps{"hide CarpetImage01", "show RedOtoObject01", "show CarpetImage02"}));
    steps.clear();
    red.CarpetSoutiUpButtonClick();
    EXPECT_EQ(steps, (Steps{"hide CarpetImage02", "show RedOtoObject02", "show CarpetImage03"}));
    EXPECT_EQ(RedState::RedBasho, 6);

    struct Case {
        int frisbee;
        Steps steps;
    };
    // Looking into the hole differs by the frisbee. At 0 the view is covered, the carpet picture
    // is hidden and Nozoku plays; at 1 AnaImage02 is simply shown after the fade and the carpet
    // picture is not touched.
    const Case looks[] = {
        {0,
         {"show RedGradAnimeObject", "fade play GrayToClear", "fade fire GrayToClear",
          "show RedCover", "hide CarpetImage03", "show AnaImage01", "show RedAnimeObject01",
          "fire Nozoku"}},
        {1,
         {"show RedGradAnimeObject", "fade play GrayToClear", "fade fire GrayToClear",
          "show AnaImage02"}},
    };
    for (const auto& c : looks) {
        SCOPED_TRACE(c.frisbee);
        ItemState::FrisbeeToru = c.frisbee;
        Stand(6, {"CarpetImage03", "RedBackButton"});
        red.AnaNozokuButtonClick();
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(RedState::RedBasho, 8);
    }
}

// The animation plays on both looks, but the store is flushed once. The count is not cleared
// between them, so 1 after the second look proves that nothing was written again.
TEST_F(RedTest, TheClueInTheHoleIsStoredTheFirstTimeOnly) {
    for (int look = 1; look <= 2; ++look) {
        Stand(8, {"AnaImage01", "CarpetImage03", "RedBackButton"});
        red.AnaHintButtonClick();
        EXPECT_EQ(Fired(), (std::vector<std::string>{"HintMiru"}));
        EXPECT_EQ(ItemState::NobuSawaruHintmita, 1);
        EXPECT_EQ(host.prefs.flushes, 1) << "look " << look;
        EXPECT_EQ(host.prefs.flushed.at("NobuSawaruHintmitaSave"), 1);
    }
}

// Each row fixes the fade, the order of hiding and showing, and the target view. Views 5 and 6
// hide all their possible pictures, because the player may leave at different stages and the
// script does not check which one is up.
TEST_F(RedTest, TheBackButtonMapsEveryViewInItsOrder) {
    struct Case {
        int from;
        std::vector<const char*> before;
        int frisbee;
        int to;
        Steps steps;
    };
    const Steps black = {"show RedGradAnimeObject", "fade play BlackToClear",
                         "fade fire BlackToClear"};
    const Steps gray = {"show RedGradAnimeObject", "fade play GrayToClear",
                        "fade fire GrayToClear"};
    // Takes the fade by value and extends that copy, so black and gray can be reused unchanged by
    // the other rows.
    auto then = [](Steps fadeSteps, Steps rest) {
        fadeSteps.insert(fadeSteps.end(), rest.begin(), rest.end());
        return fadeSteps;
    };
    // View 9 is the exception among the rows: it returns with an animation in place of a fade, and
    // the frisbee flag picks AnaImage01 or AnaImage02 to go back to. Views 4 and 0 have no target,
    // so the fade runs and the view stays.
    const Case cases[] = {
        {1,
         {"InImage01", "RedBackButton"},
         0,
         0,
         then(black, {"hide InImage01", "hide RedBackButton"})},
        {2, {"InImage02", "RedBackButton"}, 0, 1, then(gray, {"hide InImage02", "show InImage01"})},
        {3,
         {"SofarImage01", "RedBackButton"},
         0,
         2,
         then(gray, {"show InImage02", "hide SofarImage01"})},
        {5,
         {"SofarImage01", "SofarImage04", "SofarImage05", "RedBackButton"},
         0,
         3,
         then(gray, {"hide SofarImage03", "hide SofarImage04", "hide SofarImage05",
                     "show SofarImage01"})},
        {6,
         {"CarpetImage02", "RedBackButton"},
         0,
         2,
         then(gray, {"hide CarpetImage01", "hide CarpetImage02", "hide CarpetImage03",
                     "show InImage02"})},
        {7,
         {"CarpetSoutiImage01", "RedBackButton"},
         0,
         6,
         then(gray, {"hide CarpetSoutiImage01", "show CarpetImage02"})},
        {8,
         {"AnaImage02", "CarpetImage03", "RedBackButton"},
         1,
         6,
         then(gray, {"hide AnaImage01", "hide AnaImage02", "show CarpetImage03"})},
        {9,
         {"AnaImage01", "AnaHintImage01", "CarpetImage03", "RedBackButton"},
         0,
         8,
         {"show RedCover", "show RedAnimeObject01", "fire HintMiruKaeru", "hide AnaHintImage01",
          "show AnaImage01"}},
        {9,
         {"AnaImage02", "AnaHintImage01", "CarpetImage03", "RedBackButton"},
         1,
         8,
         {"show RedCover", "show RedAnimeObject01", "fire HintMiruKaeru", "hide AnaHintImage01",
          "show AnaImage02"}},
        {4, {"SofarImage02"}, 0, 4, gray},  // seated: no row, the fade only
        {0, {}, 0, 0, gray},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("view " + std::to_string(c.from));
        // Set before the tap, since the picture shown on leaving view 9 depends on it.
        ItemState::FrisbeeToru = c.frisbee;
        Stand(c.from, c.before);
        red.RedBackButtonClick();
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(RedState::RedBasho, c.to);
    }
}

// --- The seat ---

TEST_F(RedTest, ChipsAndBellowsExcludeEachOther) {
    Stand(4, {"SofarImage02"});
    red.PotachiDeruButtonClick();
    EXPECT_EQ(Fired(), (std::vector<std::string>{"PotachiDeru"}));
    EXPECT_EQ(RedState::PotachiDeta, 1);
    steps.clear();
    red.PotachiDeruButtonClick();
    EXPECT_TRUE(steps.empty()) << "already out";

    red.JabaraDeruButtonClick();
    EXPECT_EQ(steps,
              (Steps{"hide SuwaruPotachiImage", "show SuwaruJabaraImage01", "hide SofarImage02",
                     "show RedCover", "show RedAnimeObject01", "fire JabaraDeru"}));
    EXPECT_EQ(RedState::JabaraDeta, 1);
    EXPECT_EQ(RedState::PotachiDeta, 0);
    steps.clear();
    red.JabaraDeruButtonClick();
    EXPECT_TRUE(steps.empty()) << "already out";
}

// The same button method works as a switch. Exactly one of the two button pictures is up at a
// time, the second standing for armed.
TEST_F(RedTest, TheLongPullButtonArmsAndDisarms) {
    Stand(4, {"SuwaruJabaraImage01", "JabaraLongButton01"});
    red.JyabaraLongNumButtonClick();
    EXPECT_EQ(RedState::JyabaraLongNum, 1);
    EXPECT_TRUE(On("JabaraLongButton02") && !On("JabaraLongButton01"));
    red.JyabaraLongNumButtonClick();
    EXPECT_EQ(RedState::JyabaraLongNum, 0);
    EXPECT_TRUE(On("JabaraLongButton01") && !On("JabaraLongButton02"));
}

// What a play does depends on three flags, tested in a fixed order: for a pull, a score value of 4
// with no mikan yet comes first, then the arming, then the plain pull. A push plays JabaraOsu in
// every row and leaves the rest to the end of its animation.
TEST_F(RedTest, PushAndPullPlayTheirAnimationAndSoundOrHandOutTheMikan) {
    constexpr int kPull = 1, kPush = 2;
    struct Case {
        const char* what;
        // A score of 1 means it has been found, 4 that it is in the bellows. The mikan is handed
        // out for 4 and not for 1.
        int score, mikan, armed, jnun;
        const char* trigger;
        bool sound;
        int mikanAfter, armedAfter;
        bool stored;
        const char* picture;  // the bellows picture left on the seat
    };
    // In the last row both reasons apply. The mikan wins and the arming is not used up, so
    // armedAfter stays 1 and the long pull remains available for the next play.
    const Case cases[] = {
        {"pull", 1, 0, 0, kPull, "JabaraHiku", true, 0, 0, false, "SuwaruJabaraImage02"},
        {"push", 1, 0, 0, kPush, "JabaraOsu", true, 0, 0, false, "SuwaruJabaraImage01"},
        {"pull with the score in", 4, 0, 0, kPull, "MiaknMorau", false, 1, 0, true,
         "SuwaruJabaraImage02"},
        {"push with the score in: the end event decides", 4, 0, 0, kPush, "JabaraOsu", true, 0, 0,
         false, "SuwaruJabaraImage01"},
        {"pull after the mikan", 4, 1, 0, kPull, "JabaraHiku", true, 1, 0, false,
         "SuwaruJabaraImage02"},
        {"armed pull", 4, 1, 1, kPull, "JyabaraLong", false, 1, 0, false, "SuwaruJabaraImage02"},
        {"armed push: still armed until its end event", 1, 0, 1, kPush, "JabaraOsu", true, 0, 1,
         false, "SuwaruJabaraImage01"},
        {"armed pull with the score in: the mikan first", 4, 0, 1, kPull, "MiaknMorau", false, 1, 1,
         true, "SuwaruJabaraImage02"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Also puts the sound counter back to 0, which is why every row with a sound expects index
        // 0 and not the next one in turn.
        ResetAllSharedState();
        ForgetPrefs();
        ItemState::GakufuToru = c.score;
        ItemState::MikanToru = c.mikan;
        RedState::JyabaraLongNum = c.armed;
        // Starts from the picture opposite to the play, pushed together before a pull and pulled
        // out before a push, so the final picture must come from the call.
        Stand(4, {c.armed ? "JabaraLongButton02" : "JabaraLongButton01",
                  c.jnun == kPull ? "SuwaruJabaraImage01" : "SuwaruJabaraImage02"});
        const auto sounds = SoundsOf([&] { red.JabaraPlayButtonClick(c.jnun); });
        EXPECT_EQ(Fired(), (std::vector<std::string>{c.trigger}));
        EXPECT_EQ(sounds, c.sound ? std::vector<int>{0} : std::vector<int>{});
        EXPECT_EQ(ItemState::MikanToru, c.mikanAfter);
        EXPECT_EQ(RedState::JyabaraLongNum, c.armedAfter);
        // The mikan is stored in the same call that hands it out, without waiting for its
        // animation to end. The other rows must not write that key.
        EXPECT_EQ(host.prefs.flushed.count("MikanToruSave"), c.stored ? 1u : 0u);
        EXPECT_TRUE(On("RedCover") && On("RedAnimeObject01"));
        EXPECT_TRUE(On(c.picture));
        // Every play but the mikan's shows the button unarmed; the mikan leaves it as it was.
        const bool armedButtonLeft = c.armed && std::string(c.trigger) == "MiaknMorau";
        EXPECT_EQ(On("JabaraLongButton02"), armedButtonLeft);
        EXPECT_EQ(On("JabaraLongButton01"), !armedButtonLeft);
    }
}

// The counter that picks the sound must survive both standing up and NonSave. Two plays give 0 and
// 1, the five after the resets go on with 2, 3, 4 and 5 and then wrap to 0, and the counter ends
// at 1, the next to be played.
TEST_F(RedTest, TheSixSoundsTakeTurnsAcrossStandingUpAndLeavingTheGame) {
    Stand(4, {"SuwaruJabaraImage01"});
    std::vector<int> order;
    auto play = [&] {
        // Appends whatever sounded, so a play with two sounds or with none would shift the whole
        // sequence and be noticed.
        for (int s : SoundsOf([&] { red.JabaraPlayButtonClick(1); })) order.push_back(s);
    };
    for (int i = 0; i < 2; ++i) play();
    red.TatuButtonClick();
    NonSave();
    for (int i = 0; i < 5; ++i) play();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 0}));
    EXPECT_EQ(RedState::JyabaraNum, 1);
}

// The rule is kept in two places: the method ignores a wrong number, and the operation's own check
// lets content be refused on loading. Both are tested, since a caller in code does not pass
// through the second.
TEST_F(RedTest, OnlyPullAndPushArePlayedAndContentMayPassNothingElse) {
    Stand(4, {"SuwaruJabaraImage01", "JabaraLongButton01"});
    for (int bad : {0, 3, -1, 100}) {
        SCOPED_TRACE(bad);
        red.JabaraPlayButtonClick(bad);
        EXPECT_TRUE(steps.empty());
        EXPECT_FALSE(On("RedCover"));
        // A refused play must not use up a turn of the six sounds either.
        EXPECT_EQ(RedState::JyabaraNum, 0);
    }
    const Operation* op = RedScript::Type().FindOp("JabaraPlayButtonClick");
    ASSERT_NE(op, nullptr);
    for (auto [value, accepted] :
         {std::pair{0, false}, std::pair{1, true}, std::pair{2, true}, std::pair{3, false}}) {
        OpArg arg;
        arg.kind = ArgKind::Int;
        arg.i = value;
        EXPECT_EQ(op->Accepts(arg), accepted) << value;
    }
}

// --- The floor squares ---

TEST_F(RedTest, TheLastTenLettersOpenTheHoleOnceTheFloorClueHasBeenSeen) {
    struct Case {
        const char* what;
        int clue;
        std::string taps;
        bool opens;
    };
    // In the third row UUSD comes first and the ten right letters follow, 14 in all. The fifth row
    // has S in place of U as its sixth letter. In the sixth the last ten no longer match at the
    // end, yet the hole was opened one letter earlier.
    const Case cases[] = {
        {"the answer before the clue", 0, "SDUDDUSSUD", false},
        {"the answer after the clue", 1, "SDUDDUSSUD", true},
        {"wrong letters first", 1, "UUSDSDUDDUSSUD", true},
        {"nine of ten", 1, "SDUDDUSSU", false},
        {"a wrong letter inside", 1, "SDUDDSSSUD", false},
        {"the answer then one more", 1, "SDUDDUSSUDU", true},  // it opened at the tenth
        {"the clue flag is not exactly 1", 2, "SDUDDUSSUD", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetAllSharedState();
        ForgetPrefs();
        host.invoked.clear();
        ItemState::RedYukaHintMita = c.clue;
        Stand(7, {"CarpetSoutiImage01", "RedBackButton"});
        bool opened = false;
        // The result is looked at after every letter and kept, so an opening at the tenth letter
        // still counts when an eleventh follows. In the real program the cover stops such a tap;
        // the direct call here does not.
        for (char letter : c.taps) {
            red.UpDownSquareButtonClick(std::string(1, letter));
            opened = opened || !host.invoked.empty();
        }
        // The string holds the whole history, not just the ten letters compared, and the match
        // does not clear it.
        EXPECT_EQ(RedState::UDSquareString, c.taps);
        EXPECT_EQ(opened, c.opens);
        EXPECT_EQ(ItemState::RedYukaAnaOwaru, c.opens ? 1 : 0);
        EXPECT_EQ(On("RedCover"), c.opens);
        if (c.opens) {
            // The fake host notes the delayed call without making it, so the name and the 1.5
            // seconds can be checked here. The call's own work is tested separately by calling
            // RedYukaAnaOwaru01 directly.
            EXPECT_EQ(host.invoked.front(),
                      (std::pair<std::string, float>{"RedYukaAnaOwaru01", 1.5f}));
            // Already stored while the delayed call is still pending, so the opened hole does not
            // depend on the pause being waited out.
            EXPECT_EQ(host.prefs.flushed.at("RedYukaAnaOwaruSave"), 1);
        } else {
            EXPECT_EQ(host.prefs.flushes, 0);
        }
    }
}

// Longer, empty and lower-case texts are ignored as well as a wrong letter. Anything let through
// would sit in UDSquareString and break up a right sequence.
TEST_F(RedTest, SquaresPassOnlyTheirThreeLetters) {
    for (const char* bad : {"X", "", "UD", "u"}) red.UpDownSquareButtonClick(bad);
    EXPECT_EQ(RedState::UDSquareString, "");
    const Operation* op = RedScript::Type().FindOp("UpDownSquareButtonClick");
    ASSERT_NE(op, nullptr);
    for (auto [text, accepted] : {std::pair{"U", true}, std::pair{"D", true}, std::pair{"S", true},
                                  std::pair{"X", false}}) {
        OpArg arg;
        arg.kind = ArgKind::Text;
        arg.text = text;
        EXPECT_EQ(op->Accepts(arg), accepted) << text;
    }
}

// Called directly, in the state the tenth letter leaves behind: view 7 with the cover up. The
// cover has to come down last, after the new picture is in place, because nothing else in this
// call would give the screen back.
TEST_F(RedTest, TheHoleOpensAfterThePauseAndGivesTheScreenBack) {
    Stand(7, {"CarpetSoutiImage01", "RedBackButton", "RedCover"});
    red.RedYukaAnaOwaru01();
    EXPECT_EQ(steps, (Steps{"show RedGradAnimeObject", "fade play GrayToClear",
                            "fade fire GrayToClear", "hide CarpetSoutiImage01",
                            "show RedOtoObject02", "show CarpetImage03", "hide RedCover"}));
    EXPECT_EQ(RedState::RedBasho, 6);
}

// Three letters are enough, as a partial sequence is what would do harm if it were kept. The view
// is checked too, so that emptying the string is tied to a real step back to 6.
TEST_F(RedTest, LeavingTheSquaresForgetsTheLettersSoFar) {
    Stand(7, {"CarpetSoutiImage01", "RedBackButton"});
    for (const char* l : {"S", "D", "U"}) red.UpDownSquareButtonClick(l);
    red.RedBackButtonClick();
    EXPECT_EQ(RedState::UDSquareString, "");
    EXPECT_EQ(RedState::RedBasho, 6);
}

}  // namespace
}  // namespace fd::game
