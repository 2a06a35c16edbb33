// The numbers that the page's painter reads: every kind of draw item in its record layout,
// clip rectangles, and texts numbered once for the whole run.
#include "frontends/web/frame_encoder.h"

#include <gtest/gtest.h>

#include <vector>

namespace fd::web {
namespace {

using engine::DrawItem;
using Kind = DrawItem::Kind;

DrawItem Item(Kind kind) {
    DrawItem it;
    it.kind = kind;
    it.color = {10, 20, 30, 40};
    it.x = 1, it.y = 2, it.w = 3, it.h = 4, it.r = 5, it.width = 6;
    return it;
}

std::vector<float> Header(float kind) {
    return {kind, 10, 20, 30, 40, 0, 0, 0, 0, 0};
}

std::vector<float> Joined(std::vector<float> a, const std::vector<float>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(FrameEncoder, EachKindOfItemHasItsRecord) {
    DrawItem line = Item(Kind::Line);
    line.points = {{7, 8}, {9, 10}, {11, 12}};
    DrawItem poly = Item(Kind::Poly);
    poly.points = {{1, 1}, {2, 1}, {2, 2}};
    DrawItem text = Item(Kind::Text);
    text.text = "Hi";
    text.size = 48, text.align = -1, text.bold = true;
    struct Case {
        const char* what;
        DrawItem item;
        std::vector<float> payload;
    };
    const Case cases[] = {
        {"rect", Item(Kind::Rect), {1, 2, 3, 4, 5}},
        {"rect outline", Item(Kind::RectOutline), {1, 2, 3, 4, 5, 6}},
        {"circle", Item(Kind::Circle), {1, 2, 5}},
        {"circle outline", Item(Kind::CircleOutline), {1, 2, 5, 6}},
        {"line", line, {6, 3, 7, 8, 9, 10, 11, 12}},
        {"polygon", poly, {3, 1, 1, 2, 1, 2, 2}},
        {"text", text, {1, 2, 48, -1, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FrameEncoder enc;
        enc.Add(std::vector<DrawItem>{c.item});
        EXPECT_EQ(enc.Data(), Joined(Header(static_cast<float>(c.item.kind)), c.payload));
    }
}

TEST(FrameEncoder, AStripCellCarriesItsClipRectangle) {
    DrawItem it = Item(Kind::Circle);
    it.clipped = true;
    it.clip = {100, 200, 110, 120};
    FrameEncoder enc;
    enc.Add(std::vector<DrawItem>{it});
    const std::vector<float> want{2, 10, 20, 30, 40, 1, 100, 200, 110, 120, 1, 2, 5};
    EXPECT_EQ(enc.Data(), want);
}

TEST(FrameEncoder, AFrameIsChangedOnlyWhenItDrawsSomethingElse) {
    FrameEncoder e;
    DrawItem moved = Item(Kind::Rect);
    moved.x = 2;
    struct Step {
        const char* what;
        std::vector<DrawItem> items;
        bool changed;
    };
    const Step steps[] = {
        {"the first frame", {Item(Kind::Rect)}, true},
        {"the same again", {Item(Kind::Rect)}, false},
        {"an item moved", {moved}, true},
        {"still moved", {moved}, false},
        {"one more item", {moved, Item(Kind::Circle)}, true},
        {"nothing drawn", {}, true},
        {"nothing again", {}, false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        e.Clear();
        e.Add(s.items);
        EXPECT_EQ(e.Changed(), s.changed);
    }
}

TEST(FrameEncoder, TheRecordsWhereEachObjectBeginsAreMarked) {
    // Owners stand in by address only: any two distinct pointers will do.
    const int first = 0, second = 0;
    const auto* objA = reinterpret_cast<const engine::Object*>(&first);
    const auto* objB = reinterpret_cast<const engine::Object*>(&second);
    auto owned = [](Kind kind, const engine::Object* owner) {
        DrawItem it = Item(kind);
        it.owner = owner;
        return it;
    };
    FrameEncoder enc;
    enc.Add({owned(Kind::Rect, objA), owned(Kind::Circle, objA), owned(Kind::Rect, objB)});
    // What lies over all (captions, a press) is drawn by none: in no object's run.
    enc.Add({owned(Kind::Circle, nullptr)});
    // An object's run goes on across calls.
    enc.Add({owned(Kind::Rect, nullptr), owned(Kind::Rect, objA)});
    enc.Add({owned(Kind::Circle, objA)});
    const int rect = 15, circle = 13;
    const int b = rect + circle, none = b + rect, a = none + circle + rect;
    EXPECT_EQ(enc.Objects(), (std::vector<int>{0, b, b, none, a, a + rect + circle}));
    // A picture encoded apart has its own runs, and leaves the frame as it was.
    const EncodedList& apart = enc.Apart({owned(Kind::Rect, objB), owned(Kind::Rect, objA)});
    EXPECT_EQ(apart.objects, (std::vector<int>{0, rect, rect, 2 * rect}));
    EXPECT_EQ(apart.data.size(), 2u * rect);
    EXPECT_EQ(enc.Objects().size(), 6u);
    enc.Clear();
    EXPECT_TRUE(enc.Objects().empty());

    // Its texts are numbered as the frame's.
    DrawItem door = Item(Kind::Text), lamp = Item(Kind::Text);
    door.text = "Door";
    lamp.text = "Lamp";
    enc.Add({door});
    const EncodedList& texts = enc.Apart({lamp, door});
    EXPECT_EQ(enc.Texts(), (std::vector<std::string>{"Door", "Lamp"}));
    EXPECT_EQ(texts.data[kRecordHeader + 5], 1);       // "Lamp"
    EXPECT_EQ(texts.data[2 * kRecordHeader + 11], 0);  // "Door"
}

TEST(FrameEncoder, TextsAreNumberedOnceForTheWholeRun) {
    DrawItem a = Item(Kind::Text), b = Item(Kind::Text);
    a.text = "Door";
    b.text = "Sofa";
    FrameEncoder enc;
    enc.Add(std::vector<DrawItem>{a, b, a});
    ASSERT_EQ(enc.Texts(), (std::vector<std::string>{"Door", "Sofa"}));
    const std::vector<float>& d = enc.Data();
    const std::size_t text = kRecordHeader + 6;
    ASSERT_EQ(d.size(), 3 * text);
    EXPECT_EQ(d[text - 1], 0);      // "Door"
    EXPECT_EQ(d[2 * text - 1], 1);  // "Sofa"
    EXPECT_EQ(d[3 * text - 1], 0);  // "Door" again

    // A new frame starts an empty list; known texts keep their numbers.
    enc.Clear();
    EXPECT_TRUE(enc.Data().empty());
    enc.Add(std::vector<DrawItem>{b});
    EXPECT_EQ(enc.Data().back(), 1);
    EXPECT_EQ(enc.Texts().size(), 2u);
}

}  // namespace
}  // namespace fd::web
