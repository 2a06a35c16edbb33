// How the tap areas' captions are laid out: on their own area, clear of its texts and of other
// areas, once per control, in a content caption's words or not at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/content/content.h"
#include "engine/draw/draw_list.h"
#include "engine/runtime/engine.h"
#include "support/fakes.h"
#include "support/probe.h"

namespace fd::testing {
namespace {

class CaptionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::map<std::string, engine::SceneDef> scenes;
        scenes.emplace("CaptionScene",
                       engine::LoadScene(std::filesystem::path(FD_TEST_DATA_DIR) / "captions",
                                         "CaptionScene", registry));
        engine = std::make_unique<engine::Engine>(registry, std::move(scenes), prefs);
        engine->Start("CaptionScene");
        list = engine::BuildDrawList(*engine);
        engine::LayOutLabels(*engine, list);
    }
    // The caption of that area, or null when it has none on screen.
    const engine::LabelItem* Of(const std::string& name) const {
        const auto it = std::find_if(list.labels.begin(), list.labels.end(), [&](const auto& l) {
            return l.area->Path() == "Area/" + name;
        });
        return it == list.labels.end() ? nullptr : &*it;
    }
    static bool Overlap(const engine::TextBox& a, const engine::TextBox& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    }
    static bool Inside(const engine::TextBox& pill, const engine::LabelItem& l) {
        return pill.x >= l.x && pill.y >= l.y && pill.x + pill.w <= l.x + l.w &&
               pill.y + pill.h <= l.y + l.h;
    }

    engine::ComponentRegistry registry{{&ProbeScript::Type()}};
    FakePrefs prefs;
    std::unique_ptr<engine::Engine> engine;
    engine::DrawList list;
};

TEST_F(CaptionsTest, WhatTheScreenAlreadySaysIsNotWrittenAgain) {
    EXPECT_EQ(Of("Worded"), nullptr);  // "turn over" on "Turn over"
    EXPECT_EQ(Of("Silent"), nullptr);  // an empty caption
    ASSERT_NE(Of("Renamed"), nullptr);
    EXPECT_EQ(Of("Renamed")->text, "Short");
}

TEST_F(CaptionsTest, TouchingPartsOfOneControlShareACaptionAndAlikeControlsApartKeepTheirOwn) {
    EXPECT_NE(Of("PartTop"), nullptr);
    EXPECT_EQ(Of("PartBottom"), nullptr);  // joined to the top through the side
    EXPECT_EQ(Of("PartSide"), nullptr);
    EXPECT_NE(Of("SquareA"), nullptr);
    EXPECT_NE(Of("SquareB"), nullptr);
}

TEST_F(CaptionsTest, ACaptionLiesOnItsAreaClearOfItsTextAndOfTheAreasAboveIt) {
    const auto* lettered = Of("Lettered");
    ASSERT_NE(lettered, nullptr);
    ASSERT_TRUE(lettered->placed);
    EXPECT_TRUE(Inside(lettered->pill, *lettered));
    const auto letter = engine::TextBounds("U", 240, 950, 60, 0, false);
    EXPECT_FALSE(Overlap(lettered->pill, letter)) << "the caption covers the letter";
    const auto* big = Of("Big");
    ASSERT_NE(big, nullptr);
    ASSERT_TRUE(big->placed);
    EXPECT_FALSE(Overlap(big->pill, {300, 1300, 480, 100}))
        << "the big area's caption lies over the inner area";
}

TEST_F(CaptionsTest, ACaptionThatFitsNowhereOnItsAreaIsNotPlaced) {
    const auto* tiny = Of("Tiny");
    ASSERT_NE(tiny, nullptr);
    EXPECT_FALSE(tiny->placed);
}

// What a page paints ahead of a Show: the captions of the screen it makes, number for number
// (the page finds them painted by those numbers). The door behind lies under the view faced:
// laid out on the screen as it is, it would have no caption.
TEST_F(CaptionsTest, TheCaptionsOfAScreenOneShowAwayAreThoseItShows) {
    engine::Object* behind = engine->Current().Find("Area/Behind");
    engine::Object* facing = engine->Current().Find("Area/Facing");
    ASSERT_TRUE(behind && facing);
    ASSERT_EQ(Of("Door"), nullptr);
    const std::vector<engine::DrawItem> ahead = engine::LabelsIfShown(*engine, *behind);
    behind->SetActive(true);
    facing->SetActive(false);
    engine::DrawList shown = engine::BuildDrawList(*engine);
    engine::LayOutLabels(*engine, shown);
    const auto door = std::find_if(shown.labels.begin(), shown.labels.end(),
                                   [](const auto& l) { return l.area->Path() == "Area/Door"; });
    ASSERT_NE(door, shown.labels.end());
    ASSERT_TRUE(door->placed);
    EXPECT_FALSE(Overlap(door->pill, engine::TextBounds("EXIT", 340, 1850, 48, 0, false)))
        << "the caption covers the door's word";
    ASSERT_EQ(ahead.size(), shown.labelItems.size());
    for (std::size_t i = 0; i < ahead.size(); ++i) {
        const auto &a = ahead[i], &b = shown.labelItems[i];
        EXPECT_EQ(std::tuple(a.kind, a.x, a.y, a.w, a.h, a.r, a.width, a.text, a.size),
                  std::tuple(b.kind, b.x, b.y, b.w, b.h, b.r, b.width, b.text, b.size))
            << i;
        EXPECT_EQ(a.color, b.color) << i;
    }
    // Nothing of the screen as it is was changed to find them.
    behind->SetActive(false);
    facing->SetActive(true);
    engine::DrawList now = engine::BuildDrawList(*engine);
    engine::LayOutLabels(*engine, now);
    EXPECT_EQ(now.labelItems.size(), list.labelItems.size());
}

}  // namespace
}  // namespace fd::testing
