#include "client/features/expeditions/minigames/slot_minigame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/features/expeditions/minigames/tests/support/item_minigame_world.h"
#include "client/gui/components/tests/support/anim_clips.h"

namespace tamrows::client::testing {
namespace {

using engine::core::SceneObject;
using engine::math::Vector2;
using engine::math::Vector3;

const korv::Guid kContent = korv::Guid::Parse("6b1f0e2a9c4d4e8f8a7b3c2d1e0f9b02");
// The items' resting places and their slots, from the screen's middle.
const std::vector<Vector2> kRest = {{-400, -250}, {0, -250}, {400, -250}};
const std::vector<Vector2> kSlots = {{-400, 250}, {0, 250}, {400, 250}};

// The slot game over a content of `count` items (of the three) with their slots, the finish clip
// on the content, the screen loaded with its hint image (inactive), on an overlay canvas or, with
// `camera`, on a camera canvas.
struct SlotWorld {
    explicit SlotWorld(std::size_t count = kRest.size(), bool camera = false) {
        using W = ItemMinigameWorld;
        std::vector<std::string> children;
        for (std::size_t i = 0; i < count; ++i) {
            const int id = 20 + 10 * static_cast<int>(i);
            const int slot = 60 + 10 * static_cast<int>(i);
            children.push_back(W::Node(slot, "Slot" + std::to_string(i), kSlots[i], {100, 100}, true));
            children.push_back(W::Node(id, "Item" + std::to_string(i), kRest[i], {100, 100}, true,
                                       {W::Component(id + 3, "SlotMinigameItemView",
                                                     R"({"slot": )" + W::Ref(slot) +
                                                         R"(, "startSound": "start", "positionSound": "position", "releaseSound": "release"})")}));
        }
        const std::string content = W::Component(3, "SlotContentView", R"({"finishSound": "finish"})");
        SceneObject& root = world.Template(kContent, W::Tree(W::Node(1, "Content", {}, {1920, 1080}, false, {content}, children)));
        root.Get<SlotContentView>()->finishAnimation = ClipOn(root, OneShot("finish", 1));
        screen = &world.LoadScreen<SlotMinigameScreen>("SlotMinigameScreen", camera);
        SceneObject& hint = world.w.entities.world.table().Create("Hint", &screen->Owner());
        hint.Add<engine::ui::UiRect>().sizeDelta = {40, 40};
        screen->hint = &hint.Add<engine::ui::SpriteImage>();
        hint.SetActive(false);
        minigame = &world.Minigame<SlotMinigame>(kContent);
    }

    SlotContentView* Open() { return world.Open<SlotContentView>(*minigame, *screen); }
    static SlotMinigameItemView& Item(SlotContentView& content, std::size_t index) { return *content.slots().at(index).Get(); }
    // Drags item `index` from where it rests to the world point `to`, and `off` pixels on.
    void Drop(SlotContentView& content, std::size_t index, Vector3 to, Vector2 off = {}) {
        const SceneObject& board = content.Owner();
        world.Drag(ItemMinigameWorld::Screen(board, Item(content, index).idlePosition()), ItemMinigameWorld::Screen(board, to) + off);
    }
    static bool At(const SlotMinigameItemView& item, Vector3 point) {
        return engine::math::Distance(ItemMinigameWorld::Screen(item.Owner(), item.Owner().Position()),
                                      ItemMinigameWorld::Screen(item.Owner(), point)) < 0.01f;
    }
    bool HintShown() const { return screen->hint->Owner().ActiveSelf(); }
    Vector3 HintAt() const { return screen->hint->Owner().Position(); }

    ItemMinigameWorld world;
    SlotMinigameScreen* screen = nullptr;
    SlotMinigame* minigame = nullptr;
};

// The snap distance counts screen pixels (the world units of an overlay canvas): on a camera
// canvas, whose world unit is many pixels, an item 30 pixels off its slot still returns.
TEST(SlotMinigame, AnItemSnapsOnlyWithinTenUnitsOfItsOwnSlot) {
    struct Case {
        const char* name;
        std::size_t item;
        std::size_t slot;
        Vector2 off;
        bool snaps;
        bool camera = false;
    };
    const std::vector<Case> cases = {
        {"on its slot", 1, 1, {0, 0}, true},
        {"10 units beside its slot", 1, 1, {10, 0}, true},
        {"6 and 8 units off: 10 away", 1, 1, {-6, 8}, true},
        {"10.5 units beside its slot", 1, 1, {10.5f, 0}, false},
        {"onto another item's slot", 1, 2, {0, 0}, false},
        {"camera canvas: 8 pixels beside its slot", 1, 1, {8, 0}, true, true},
        {"camera canvas: 30 pixels beside its slot", 1, 1, {30, 0}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SlotWorld s(kRest.size(), c.camera);
        SlotContentView* content = s.Open();
        ASSERT_NE(content, nullptr);
        ASSERT_EQ(content->slots().size(), kRest.size());
        SlotMinigameItemView& item = SlotWorld::Item(*content, c.item);
        s.Drop(*content, c.item, SlotWorld::Item(*content, c.slot).completePosition(), c.off);
        EXPECT_EQ(item.IsComplete(), c.snaps);
        EXPECT_TRUE(SlotWorld::At(item, c.snaps ? item.completePosition() : item.idlePosition())) << "in its slot or back at rest";
        const auto& sounds = s.world.sounds;
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "position"), c.snaps ? 1 : 0);
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "release"), c.snaps ? 0 : 1);
        if (c.snaps) {
            // A placed item takes no more input.
            s.Drop(*content, c.item, item.idlePosition());
            EXPECT_TRUE(SlotWorld::At(item, item.completePosition()));
            EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "start"), 1);
        }
    }
}

// The hint shows the first unplaced item in hierarchy order at once, hides on a pick-up, comes
// back 5 seconds after a release, fades in at 3 a second and moves over 1 second.
TEST(SlotMinigame, TheHintShowsTheFirstUnplacedItemAtOnceAndAgainFiveSecondsAfterARelease) {
    SlotWorld s;
    SlotContentView* content = s.Open();
    ASSERT_NE(content, nullptr);
    const Vector3 firstRest = SlotWorld::Item(*content, 0).idlePosition();
    ASSERT_TRUE(s.HintShown()) << "at once";
    EXPECT_LT(s.screen->hint->color.a, 1.0f) << "fading in";
    s.world.Frames(30);
    EXPECT_FLOAT_EQ(s.screen->hint->color.a, 1.0f) << "opaque after a third of a second";
    s.world.Frames(30);
    EXPECT_GT(s.HintAt().y, firstRest.y + 50) << "on its way to the slot";
    EXPECT_NEAR(s.HintAt().x, firstRest.x, 0.01f);

    // The first item placed: the hint goes with the pick-up and returns for the second item only
    // after 5 seconds.
    s.Drop(*content, 0, SlotWorld::Item(*content, 0).completePosition());
    ASSERT_TRUE(SlotWorld::Item(*content, 0).IsComplete());
    EXPECT_FALSE(s.HintShown());
    s.world.Frames(4 * 60);
    EXPECT_FALSE(s.HintShown()) << "not before 5 seconds";
    s.world.Frames(65);
    ASSERT_TRUE(s.HintShown());
    s.world.Frames(1);
    EXPECT_NEAR(s.HintAt().x, SlotWorld::Item(*content, 1).idlePosition().x, 0.01f) << "the second item, now the first unplaced";

    // Moving the third item does not change whom the hint shows.
    s.Drop(*content, 2, SlotWorld::Item(*content, 2).idlePosition() + Vector3{0, 300, 0});
    EXPECT_FALSE(s.HintShown());
    s.world.Frames(5 * 60 + 5);
    ASSERT_TRUE(s.HintShown());
    EXPECT_NEAR(s.HintAt().x, SlotWorld::Item(*content, 1).idlePosition().x, 0.01f);
}

// After the last placement no hint shows; the finish holds the screens until its animation ends,
// the win is recorded after it and the won screen's outside tap sends the completion once.
TEST(SlotMinigame, TheLastPlacementPlaysTheFinishAndWinsOnceItEnds) {
    SlotWorld s;
    SlotContentView* content = s.Open();
    ASSERT_NE(content, nullptr);
    for (std::size_t i = 0; i < kRest.size(); ++i) s.Drop(*content, i, SlotWorld::Item(*content, i).completePosition());
    EXPECT_EQ(std::count(s.world.sounds.begin(), s.world.sounds.end(), "finish"), 1);
    EXPECT_TRUE(s.world.Locked());
    EXPECT_FALSE(s.HintShown());
    s.screen->OutsideClick();
    s.world.Frames(1);
    ASSERT_NE(s.world.w.entities.screens->GetTopScreen<SlotMinigameScreen>(), nullptr) << "not won during the finish";
    s.world.Frames(6 * 60);
    EXPECT_FALSE(s.world.Locked());
    EXPECT_FALSE(s.HintShown()) << "no hint once every item is placed";
    EXPECT_EQ(s.world.w.CompleteRequests(), 0u);
    s.screen->OnBackButtonPress();
    s.world.Frames(3);
    EXPECT_EQ(s.world.w.entities.screens->GetTopScreen<SlotMinigameScreen>(), nullptr);
    EXPECT_EQ(s.world.w.CompleteRequests(), 1u);
}

// A content without items shows, hints at nothing, wins nothing and throws nothing.
TEST(SlotMinigame, AContentWithoutItemsWinsNothingAndThrowsNothing) {
    SlotWorld s(0);
    SlotContentView* content = s.Open();
    ASSERT_NE(content, nullptr);
    EXPECT_TRUE(content->slots().empty());
    EXPECT_NO_THROW(content->OnSlotComplete());
    EXPECT_NO_THROW(content->ShowHint(true));
    s.world.Frames(10);
    EXPECT_FALSE(s.HintShown());
    EXPECT_FALSE(s.world.Locked());
    s.screen->OutsideClick();
    s.world.Frames(3);
    EXPECT_NE(s.world.w.entities.screens->GetTopScreen<SlotMinigameScreen>(), nullptr) << "never won";
    s.screen->Close();
    s.world.Frames(3);
    EXPECT_EQ(s.world.w.CompleteRequests(), 0u);
}

}  // namespace
}  // namespace tamrows::client::testing
