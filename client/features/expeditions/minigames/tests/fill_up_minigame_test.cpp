/*
 * Plays the fill-up minigame through simulated drags and frames, checking which item the jar
 * accepts, when input is held and when completion is sent. Each test, and each case of the table,
 * builds its own FillUpWorld, which authors the content template, loads the screen and fetches the
 * minigame. Open then gives the live content that Item and Drop act on. Results are read from that
 * content, from the items' active flags and from the sounds the world has recorded. Frames are
 * advanced by hand before checking whatever settles later, such as the finish or the screen's
 * closing.
 */
#include "client/features/expeditions/minigames/fill_up_minigame.h"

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

const korv::Guid kContent = korv::Guid::Parse("6b1f0e2a9c4d4e8f8a7b3c2d1e0f9b01");
// The container's centre and the items' resting places, from the screen's middle.
const Vector2 kJar{0, 250};
// The index is also the order the jar expects: the content's item list is filled in this order, so
// the item at x -400 must go in first.
const std::vector<Vector2> kRest = {{-400, -250}, {0, -250}, {400, -250}};

// The fill-up game over a content of a 300 × 300 jar above three items (each with a placed look
// kept inactive), the error and finish clips on the content, the screen loaded bare.
struct FillUpWorld {
    FillUpWorld() {
        using W = ItemMinigameWorld;
        std::vector<std::string> children{W::Node(10, "Jar", kJar, {300, 300}, true)};
        std::vector<int> items;
        for (std::size_t i = 0; i < kRest.size(); ++i) {
            // Ids are spaced by ten to stay distinct: for i = 1 the item is 30, its view component
            // 33 and its placed look 70.
            const int id = 20 + 10 * static_cast<int>(i);
            const int layer = 60 + 10 * static_cast<int>(i);
            children.push_back(W::Node(layer, "Placed" + std::to_string(i), kJar, {100, 100}, true, {}, {}, false));
            children.push_back(W::Node(id, "Item" + std::to_string(i), kRest[i], {100, 100}, true,
                                       {W::Component(id + 3, "FillUpItemView",
                                                     R"({"layer": )" + W::Ref(layer) +
                                                         R"(, "startSound": "start", "positionSound": "position", "releaseSound": "release"})")}));
            items.push_back(id + 3);
        }
        const std::string content = W::Component(
            3, "FillUpMinigameContent",
            R"({"fillUpContainer": )" + W::Ref(11) + R"(, "items": )" + W::Refs(items) + R"(, "errorSound": "error", "finishSound": "finish"})");
        SceneObject& root = world.Template(kContent, W::Tree(W::Node(1, "Content", {}, {1920, 1080}, false, {content}, children)));
        auto& board = *root.Get<FillUpMinigameContent>();
        // Both clips go on the template before any Open. The finish clip must be shorter than the
        // 70 frames the finish test later runs.
        board.wrongAnimation = ClipOn(root, OneShot("wrong", 0.5f));
        board.finishAnimation = ClipOn(root, OneShot("finish", 1));
        screen = &world.LoadScreen<FillUpMinigameScreen>("FillUpMinigameScreen");
        minigame = &world.Minigame<FillUpMinigame>(kContent);
    }

    FillUpMinigameContent* Open() { return world.Open<FillUpMinigameContent>(*minigame, *screen); }
    FillUpItemView& Item(FillUpMinigameContent& content, std::size_t index) { return *content.items.at(index).Get(); }
    // Drags item `index` from where it rests to the jar, or beside it.
    void Drop(FillUpMinigameContent& content, std::size_t index, bool onJar) {
        // The drag starts at the idle position, so it only picks the item up if the item is really
        // resting there.
        const Vector2 from = ItemMinigameWorld::Screen(content.Owner(), Item(content, index).idlePosition);
        // The miss is level with the jar but 500 left of the middle. The jar spans x -150 to 150,
        // so even a 100-wide item centred there stays clear of it.
        world.Drag(from, ItemMinigameWorld::kMiddle + (onJar ? kJar : Vector2{-500, 250}));
    }
    // Both halves of the swap are required: the draggable item hidden and its look in the jar
    // shown.
    static bool Placed(FillUpItemView& item) { return !item.Owner().ActiveSelf() && item.layer->ActiveSelf(); }
    // Searches everything recorded since the world was built, so a sound from an earlier drop
    // still counts.
    bool Played(const std::string& sound) const {
        return std::find(world.sounds.begin(), world.sounds.end(), sound) != world.sounds.end();
    }

    ItemMinigameWorld world;
    FillUpMinigameScreen* screen = nullptr;
    FillUpMinigame* minigame = nullptr;
};

TEST(FillUpMinigame, OnlyTheItemExpectedNextGoesInAndAWrongOneBouncesBackWithTheError) {
    struct Case {
        const char* name;
        std::size_t item;
        bool onJar;
        bool error;
        bool placed;
    };
    const std::vector<Case> cases = {
        {"the second item first: the error sound and animation, back to rest", 1, true, true, false},
        {"the first item beside the jar: back to rest without an error", 0, false, false, false},
        {"the first item into the jar: placed", 0, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FillUpWorld f;
        FillUpMinigameContent* content = f.Open();
        ASSERT_NE(content, nullptr);
        ASSERT_TRUE(f.screen->IsStarted());
        FillUpItemView& item = f.Item(*content, c.item);
        const engine::math::Vector3 rest = item.idlePosition;
        // Rest offsets are from the middle of a 1920-wide screen: item 0 at -400 lies at x 560,
        // item 1 at 960.
        EXPECT_NEAR(rest.x, 960 + kRest[c.item].x, 0.01f);
        f.Drop(*content, c.item, c.onJar);
        EXPECT_TRUE(f.Played("start"));
        EXPECT_EQ(f.Played("error"), c.error);
        EXPECT_EQ(content->wrongAnimation.IsPlaying(), c.error);
        EXPECT_EQ(FillUpWorld::Placed(item), c.placed);
        EXPECT_EQ(f.Played("position"), c.placed);
        EXPECT_EQ(f.Played("release"), !c.placed);
        // The index advances only on an accepted drop, so a refusal leaves the same item expected.
        EXPECT_EQ(content->nextIndex, c.placed ? 1 : 0);
        if (!c.placed) {
            // Let a frame pass before reading the position. In the beside-the-jar case the next
            // drop drags this same item, so it also depends on the return.
            f.world.Frames(1);
            EXPECT_NEAR(item.Owner().Position().x, rest.x, 0.01f) << "back where it rested";
            EXPECT_NEAR(item.Owner().Position().y, rest.y, 0.01f);
            // The first item is still taken after a refusal.
            f.Drop(*content, 0, true);
            EXPECT_TRUE(FillUpWorld::Placed(f.Item(*content, 0)));
            EXPECT_EQ(content->nextIndex, 1);
        }
    }
}

// The last item's finish holds the screen lock while its animation plays; the game is won only
// after it, and the won screen's outside tap sends the node's completion once.
TEST(FillUpMinigame, TheFinishBlocksInputUntilItsAnimationEndsAndTheWinIsRecordedAfterIt) {
    FillUpWorld f;
    FillUpMinigameContent* content = f.Open();
    ASSERT_NE(content, nullptr);
    f.Drop(*content, 0, true);
    f.Drop(*content, 1, true);
    EXPECT_FALSE(f.world.Locked());
    f.Drop(*content, 2, true);
    EXPECT_TRUE(f.Played("finish"));
    EXPECT_TRUE(content->finishAnimation.IsPlaying());
    EXPECT_TRUE(f.world.Locked()) << "the finish holds the screens";
    // Called directly on the screen rather than through a tap, so the handler itself must leave
    // the unfinished game open.
    f.screen->OutsideClick();
    f.world.Frames(1);
    EXPECT_NE(f.world.w.entities.screens->GetTopScreen<FillUpMinigameScreen>(), nullptr) << "not won yet";
    f.world.Frames(70);
    EXPECT_FALSE(f.world.Locked());
    EXPECT_EQ(f.world.w.CompleteRequests(), 0u) << "the win sends nothing by itself";
    f.screen->OutsideClick();
    f.world.Frames(3);
    EXPECT_EQ(f.world.w.entities.screens->GetTopScreen<FillUpMinigameScreen>(), nullptr);
    EXPECT_EQ(f.world.w.CompleteRequests(), 1u);
}

TEST(FillUpMinigame, ClosingMidGameAndOpeningAgainStartsAFreshContentWithEveryItemAtRest) {
    FillUpWorld f;
    FillUpMinigameContent* first = f.Open();
    ASSERT_NE(first, nullptr);
    f.Drop(*first, 0, true);
    ASSERT_TRUE(FillUpWorld::Placed(f.Item(*first, 0)));
    // The raw pointer can't be tested once its object is destroyed; this reference reads as null
    // instead.
    const engine::core::ObjectRef<FillUpMinigameContent> old(first);
    f.screen->OutsideClick();
    f.world.Frames(2);
    ASSERT_NE(f.world.w.entities.screens->GetTopScreen<FillUpMinigameScreen>(), nullptr) << "an unfinished game stays";
    f.screen->Close();
    f.world.Frames(3);
    EXPECT_EQ(old.Get(), nullptr) << "the content went with the screen";
    EXPECT_EQ(f.world.w.CompleteRequests(), 0u);
    FillUpMinigameContent* again = f.Open();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->nextIndex, 0);
    // Item 0 is the telling one, since it was placed before the close; its swap must not carry
    // over into the new content.
    for (std::size_t i = 0; i < kRest.size(); ++i) EXPECT_FALSE(FillUpWorld::Placed(f.Item(*again, i))) << i;
}

}  // namespace
}  // namespace tamrows::client::testing
