// What the Green room's code relies on in its content: hidden pictures, tap areas clear of the
// slot bar, the dial and switch instances with their strips, the clips and the fades.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/content/content.h"
#include "game/registry.h"

namespace {

using fd::engine::ClipDef;
using fd::engine::KeyDef;
using fd::engine::ObjectDef;

// Loads the scene once, on the first call, and returns a reference into that static copy. Find,
// ClipOf and LastEvent hand out bare pointers into the same tree, and these stay valid because it
// lives until the program ends.
const ObjectDef& Green() {
    static const fd::engine::ComponentRegistry registry(fd::game::ComponentTypes());
    static const fd::engine::SceneDef scene =
        fd::engine::LoadScene(FD_CONTENT_DIR, "MainScene", registry);
    for (const auto& area : scene.areas)
        if (area.name == "Green") return area;
    throw std::runtime_error("no Green area");
}

struct Frame {
    float top = 0, bottom = fd::engine::kReferenceHeight;
};

// Visits every object with its frame on the screen (an object without a rect has its parent's).
void Walk(const std::function<void(const ObjectDef&, Frame)>& visit) {
    // The lambda calls itself, so it needs a named std::function. y0 is the top edge of the
    // nearest ancestor with a rect, and d.y counts down from there: a child at y 50 with height
    // 200 in a parent at 100 lies at 150..350. An object without a rect passes its parent's edge
    // and frame on unchanged.
    std::function<void(const ObjectDef&, float, Frame)> walk = [&](const ObjectDef& d, float y0,
                                                                   Frame parent) {
        Frame f = parent;
        float y = y0;
        if (d.hasRect) {
            y = y0 + d.y;
            f = {y, y + d.h};
        }
        visit(d, f);
        for (const auto& c : d.children) walk(c, y, f);
    };
    walk(Green(), 0, Frame{});
}

// Compares bare names, not paths, and keeps overwriting the result, so the last match in the walk
// wins when a name occurs twice. Returns null when nothing matches.
const ObjectDef* Find(const std::string& name) {
    const ObjectDef* found = nullptr;
    Walk([&](const ObjectDef& d, Frame) {
        if (d.name == name) found = &d;
    });
    return found;
}

// Null means either that the object has no animator or that no clip has this name; callers assert
// on the result before they use it.
const ClipDef* ClipOf(const ObjectDef& d, const std::string& name) {
    if (!d.animator) return nullptr;
    for (const auto& c : d.animator->clips)
        if (c.name == name) return &c;
    return nullptr;
}

// Goes by the order of the key list and skips other kinds, so a Hide or Opacity key may still
// follow the event returned here.
const KeyDef* LastEvent(const ClipDef& clip) {
    const KeyDef* last = nullptr;
    for (const auto& k : clip.keys)
        if (k.kind == KeyDef::Kind::Event) last = &k;
    return last;
}

TEST(GreenContent, EveryPictureOfTheRoomIsHiddenWhenTheSceneLoads) {
    // Looks at direct children only. A nested picture may be active by itself, as the pushed-in
    // bellows are inside their hidden stand.
    for (const auto& child : Green().children) EXPECT_FALSE(child.active) << child.path;
}

TEST(GreenContent, EveryTapAreaHasALabelAndStaysClearOfTheSlotBar) {
    int taps = 0;
    Walk([&](const ObjectDef& d, Frame f) {
        if (!d.tap) return;
        ++taps;
        EXPECT_FALSE(d.label.empty()) << d.path;
        // The bar takes the band 1545..1745. A frame of 1400..1545 just passes, since touching the
        // edge is allowed, while 1500..1600 fails both halves of the condition.
        EXPECT_TRUE(f.bottom <= 1545 || f.top >= 1745)
            << d.path << " lies at " << f.top << ".." << f.bottom;
    });
    // Without this count the test would also pass on a scene that had lost its tap areas, because
    // the checks above run only for objects with a tap.
    EXPECT_GT(taps, 50);
}

TEST(GreenContent, TheDialsAndSwitchesAreInstancesOfTheirOwnWithTheirStrips) {
    struct Group {
        const char* op;
        int count;
        float cellWidth;
        std::size_t faces;
        std::vector<const char*> alsoWired;
    };
    const Group groups[] = {
        {"PanelButtonClick", 5, 170, 10, {}},
        {"HasiraButtonClick",
         8,
         90,
         2,
         {"GreenCover", "GreenGradAnimeObject", "GreenGradAnimator01"}},
    };
    for (const Group& g : groups) {
        SCOPED_TRACE(g.op);
        std::set<int> indexes;
        Walk([&](const ObjectDef& d, Frame) {
            if (!d.tap || d.tap->op != g.op) return;
            indexes.insert(d.tap->arg.i);
            EXPECT_EQ(d.tap->target, d.path) << "the tap goes to the dial's own instance";
            // A failed ASSERT inside the lambda ends this visit only; the walk goes on to the next
            // object. It has to come before components[0] is read.
            ASSERT_EQ(d.components.size(), 1u) << d.path;
            const auto& fields = d.components[0].fields;
            ASSERT_TRUE(fields.count("GreenRectObject01")) << d.path;
            // Each instance must move its own strip. Wired to another object's path, a tap on one
            // dial would turn a different one.
            EXPECT_EQ(fields.at("GreenRectObject01").objects[0], d.path);
            for (const char* f : g.alsoWired) EXPECT_TRUE(fields.count(f)) << d.path << " " << f;
            ASSERT_TRUE(d.strip) << d.path;
            EXPECT_EQ(d.strip->cellW, g.cellWidth) << d.path;
            EXPECT_EQ(d.strip->cells.size(), g.faces) << d.path;
        });
        // The set drops duplicates, so the size, the lowest and the highest value together prove
        // that no index is missing: eight different values from 0 to 7 leave no gap.
        EXPECT_EQ(static_cast<int>(indexes.size()), g.count);
        EXPECT_EQ(*indexes.begin(), 0);
        EXPECT_EQ(*indexes.rbegin(), g.count - 1);
    }
    for (const char* button : {"GreenRectObject01", "GreenRectObject02", "GreenRectObject03"}) {
        const ObjectDef* d = Find(button);
        ASSERT_NE(d, nullptr) << button;
        ASSERT_TRUE(d->strip) << button;
        EXPECT_EQ(d->strip->cellW, 160) << "the pressed face lies at -160";
        EXPECT_EQ(d->tap->target, "Green") << "the stand buttons use the room's own strips";
    }
}

TEST(GreenContent, TheFadeOverlayPlaysEveryFadeEndsClearAndEndsTheGameWithEndGrad) {
    const ObjectDef* fade = Find("GreenGradAnimeObject");
    ASSERT_NE(fade, nullptr);
    for (const char* name :
         {"BlackToClear", "BlackToClearShort", "GrayToClear", "GrayToClearLong",
          "ClearToGrayToClear", "DeepGrayToClear", "ClearToWhiteToClear", "ClearToBlackToClear"}) {
        SCOPED_TRACE(name);
        const ClipDef* clip = ClipOf(*fade, name);
        ASSERT_NE(clip, nullptr);
        const KeyDef* lastFade = nullptr;
        // The overlay is switched on before a fade starts, so the clip itself has to end at
        // opacity 0 and then hide the object. A Hide key alone would not show that the picture had
        // cleared first.
        for (const auto& k : clip->keys)
            if (k.kind == KeyDef::Kind::Opacity) lastFade = &k;
        ASSERT_NE(lastFade, nullptr);
        EXPECT_EQ(lastFade->to, 0) << "ends clear";
        const KeyDef& last = clip->keys.back();
        EXPECT_EQ(last.kind, KeyDef::Kind::Hide) << "stops taking taps";
        EXPECT_EQ(last.target, "Green/GreenGradAnimeObject");
    }
    const ClipDef* end = ClipOf(*fade, "EndGrad");
    ASSERT_NE(end, nullptr);
    ASSERT_NE(LastEvent(*end), nullptr);
    EXPECT_EQ(LastEvent(*end)->op, "ToEndScene");
    // LastEvent would accept trailing keys of another kind. Checking the very last key as well
    // rules out a step after the change of scene.
    EXPECT_EQ(end->keys.back().op, "ToEndScene") << "the ending is the clip's last step";
}

TEST(GreenContent, EveryRoomClipGivesTheScreenBackAndTheBellowsClipsPlayTheirNotes) {
    const ObjectDef* anime = Find("GreenAnimeObject01");
    ASSERT_NE(anime, nullptr);
    for (const char* name : {"Tukamu", "DaiOpen", "Pull", "Push", "JyabaraToru", "YellowMawaru"}) {
        SCOPED_TRACE(name);
        const ClipDef* clip = ClipOf(*anime, name);
        ASSERT_NE(clip, nullptr);
        ASSERT_NE(LastEvent(*clip), nullptr);
        EXPECT_EQ(LastEvent(*clip)->op, "CaverAnime01False");
    }
    // Dereferences ClipOf without a check. That holds because the loop above has asserted that
    // these clips exist; a clip name added to the calls below must be added to that loop too.
    auto calls = [&](const char* clip, const char* op) {
        for (const auto& k : ClipOf(*anime, clip)->keys)
            if (k.kind == KeyDef::Kind::Event && k.op == op) return true;
        return false;
    };
    for (const char* clip : {"Tukamu", "DaiOpen", "Pull", "Push"})
        EXPECT_TRUE(calls(clip, "JyabaraOtoChoice")) << clip;
    EXPECT_TRUE(calls("JyabaraToru", "JyabaraToru"));
    const auto& fields = anime->components.at(0).fields;
    for (int i = 1; i <= 7; ++i) {
        const std::string field = "JyabaraOto0" + std::to_string(i);
        ASSERT_TRUE(fields.count(field)) << field;
        // Find wants the bare name, so the six characters of "Green/" are cut off:
        // "Green/GreenJyabaraOto04" becomes "GreenJyabaraOto04".
        const ObjectDef* sound = Find(fields.at(field).objects[0].substr(6));
        ASSERT_NE(sound, nullptr) << field;
        EXPECT_TRUE(sound->sound) << field;
    }
    EXPECT_EQ(fields.at("AnimeRect03").objects[0], "Items/ItemBox03");
    EXPECT_EQ(fields.at("AnimeCoverObject").objects[0], "Green/GreenCover");
}

TEST(GreenContent, TheScoreLiesInTheOpenPanelWithAPickupOfItsOwn) {
    const ObjectDef* open = Find("LightOnDaiUpImage04");
    ASSERT_NE(open, nullptr);
    const ObjectDef* score = nullptr;
    for (const auto& c : open->children)
        if (c.name == "GakufuButton") score = &c;
    ASSERT_NE(score, nullptr) << "a child, so that it goes with the view";
    EXPECT_EQ(score->tap->op, "GakufuToruButtonClick");
    // The path holds the area and the object's name but not the parent, although the score is a
    // child of LightOnDaiUpImage04.
    EXPECT_EQ(score->tap->target, "Green/GakufuButton");
    const auto& fields = score->components.at(0).fields;
    EXPECT_EQ(fields.at("ItemObject01").objects[0], "Green/GakufuButton");
    EXPECT_EQ(fields.at("ItemBox05").objects[0], "Items/ItemBox05");
}

}  // namespace
