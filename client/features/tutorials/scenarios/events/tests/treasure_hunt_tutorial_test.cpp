/*
 * Runs the treasure-hunt tutorials against a fake screen and checks where the arrow points, which
 * text shows, which buttons get the click and how each run ends. The fixture opens the screen,
 * fills in its parts and keeps it for the whole test, so tests that loop over cases reset the
 * state they depend on. Each test starts a tutorial, then alternates scripted taps with bounded
 * waits, because a step reacts only as frames run.
 */
#include "client/features/tutorials/scenarios/events/treasure_hunt_tutorial.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/features/tutorials/scenarios/events/tests/support/event_screen_world.h"
#include "client/gui/core/gui_utils.h"
#include "shared/configs/live/events/treasure_hunt_event.h"

namespace tamrows::client::testing {
namespace {

using engine::core::SceneObject;
using Result = TutorialSystem::Result;

// Hands the tutorial whatever elements the fixture stored, in list order: the shop sweep jumps to
// the last and glides back to the first.
class Shop final : public IGameEventShopView {
public:
    std::vector<SceneObject*> items;
    std::vector<SceneObject*> shopItems() const override { return items; }
};

// The treasure-hunt screen: a 2 × 2 grid of tiles, the tabs, the shop and shovel lists (eight
// elements each), the daily pack's take button and the avatar.
class FakeTreasureHunterScreen final : public UIScreen<>, public ITreasureHunterScreen {
public:
    SceneObject* gridObject = nullptr;
    // Indexed row first, [y][x], while GetTile takes the column first.
    SceneObject* tiles[2][2] = {};
    // Starts false, which holds the digging tutorial before its first dig until a test sets it.
    bool tilesInited = false;
    SceneObject* rewards = nullptr;
    SceneObject* main = nullptr;
    SceneObject* shop = nullptr;
    SceneObject* shovels = nullptr;
    // The tab last passed to Select; tests also set it directly to choose the starting tab.
    SceneObject* current = nullptr;
    engine::ui::ScrollView* shopList = nullptr;
    engine::ui::ScrollView* shovelList = nullptr;
    SceneObject* take = nullptr;
    SceneObject* avatar = nullptr;
    std::unique_ptr<Shop> shopWidget = std::make_unique<Shop>();

    SceneObject* mainTab() const override { return main; }
    SceneObject* selected() const override { return current; }
    void Select(SceneObject* tab) override { current = tab; }
    SceneObject* GetTabWithWidget(GameEventWidgetKind) const override { return nullptr; }
    IGameEventShopView* GetShopWidget(GameEventShopType type) const override {
        // The sweep asks for the Main shop; a null here would make it return at once, without
        // scrolling.
        return type == GameEventShopType::Main ? shopWidget.get() : nullptr;
    }
    IGameEventLeaderboardView* leaderboardWidget() const override { return nullptr; }
    IGameEventBattlePassView* battlePassWidget() const override { return nullptr; }
    IGameEventScoreWidget* scoreWidget() const override { return nullptr; }
    SceneObject* fullPageRewardLine() const override { return nullptr; }

    SceneObject* grid() const override { return gridObject; }
    // Swaps the order for the array: GetTile(1, 0) returns tiles[0][1]. Coordinates outside 0 to 1
    // give null instead of reading past the array.
    SceneObject* GetTile(int x, int y) const override { return x >= 0 && x < 2 && y >= 0 && y < 2 ? tiles[y][x] : nullptr; }
    bool IsTileInited() const override { return tilesInited; }
    SceneObject* allRewardsButton() const override { return rewards; }
    SceneObject* shopTab() const override { return shop; }
    SceneObject* shovelTab() const override { return shovels; }
    engine::ui::ScrollView* shopScroll() const override { return shopList; }
    engine::ui::ScrollView* shovelsScroll() const override { return shovelList; }
    SceneObject* dailyPackTakeButton() const override { return take; }
    SceneObject* avatarView() const override { return avatar; }
};

// Gives every test a freshly opened screen with all its parts in place and the shovel tab
// selected.
class TreasureHuntTutorialTest : public ::testing::Test {
protected:
    EventScreenWorld t;
    FakeTreasureHunterScreen* screen = nullptr;
    std::vector<SceneObject*> shovelPacks;

    void SetUp() override {
        // Makes each key's text its source text, which is why the tests can compare ShownText with
        // placeholder().
        t.UseTexts({TreasureHuntTutorial::KeyClass()});
        screen = &t.Open<FakeTreasureHunterScreen>("Hunt");
        SceneObject& root = screen->Owner();
        screen->gridObject = &t.ButtonIn(root, "Grid", {0, 100});
        // ButtonIn makes 100 × 100 buttons; the grid is doubled each way so that the four tiles
        // cover it exactly.
        screen->gridObject->Get<engine::ui::UiRect>()->sizeDelta = {200, 200};
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 2; ++x) {
                // Offsets are from the grid's centre with y upwards, so rows go down: tile (1, 0)
                // lands at (50, 50) and tile (0, 1) at (−50, −50). As children of the grid, the
                // tiles have "Grid" in their tap paths.
                screen->tiles[y][x] = &t.ButtonIn(*screen->gridObject, Tile(x, y), {-50.0f + 100 * x, 50.0f - 100 * y});
            }
        }
        screen->rewards = &t.ButtonIn(root, "Rewards", {400, 100});
        screen->main = &t.ButtonIn(root, "Main", {-400, 300});
        screen->shop = &t.ButtonIn(root, "Shop", {-250, 300});
        screen->shovels = &t.ButtonIn(root, "Shovels", {-100, 300});
        // Anything but the main tab, so that the tutorial's own selection of the main tab can be
        // seen.
        screen->current = screen->shovels;
        screen->shopWidget->items = t.List(root, "Shop list", 8, screen->shopList);
        shovelPacks = t.List(root, "Shovel list", 8, screen->shovelList);
        screen->take = &t.ButtonIn(root, "Take", {400, -300});
        screen->avatar = &t.ButtonIn(root, "Avatar", {-400, -300});
        t.Frames(2);
    }
    // Column, then row: Tile(1, 0) is "Tile 10". The same name serves the tap path and the click
    // log.
    static std::string Tile(int x, int y) { return "Tile " + std::to_string(x) + std::to_string(y); }
    std::string TilePath(int x, int y) const { return "Screen/Hunt/Grid/" + Tile(x, y); }
    // 0 is the list's start and 1 its end.
    static float Position(const engine::ui::ScrollView* scroll) { return scroll->NormalizedPosition(engine::ui::Axis::Horizontal); }
};

// "In the first-dig steps the player may dig any tile: the arrow shows tile (0, 0) or (1, 1), but
// any click inside the grid finishes the step and reaches the tile clicked." The digs wait for the
// tiles; the main tab is selected first.
TEST_F(TreasureHuntTutorialTest, AnyTileDigsWhileTheArrowShowsTheTutorialsTile) {
    struct Case {
        const char* name;
        int first[2];
        int second[2];
    };
    // Each dig is given as {x, y}. The arrow shows (0, 0) and then (1, 1) in every case, whichever
    // tiles are tapped.
    const Case cases[] = {
        {"the pointed tiles", {0, 0}, {1, 1}},
        {"other tiles", {1, 0}, {0, 1}},
        {"one tile twice", {1, 1}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clicked searches the whole log, so a click left from the previous case would satisfy
        // this one.
        t.log.clear();
        screen->tilesInited = false;
        screen->current = screen->shovels;
        korv::Task<Result> run = t.Start(TreasureHuntTutorial::StartEvenTutorial());
        // Enough frames to get past the tab selection and settle in the wait for the tiles.
        t.Frames(30);
        EXPECT_EQ(screen->current, screen->main) << "the main tab selected";
        EXPECT_EQ(t.layer->arrowTarget(), nullptr) << "no dig before the tiles exist";
        screen->tilesInited = true;
        ASSERT_TRUE(t.ArrowReaches(screen->tiles[0][0], 10));
        EXPECT_EQ(t.ShownText(), TreasureHuntTutorial::Start1Text.placeholder());
        t.TapOn(TilePath(c.first[0], c.first[1]));
        EXPECT_TRUE(t.Clicked(Tile(c.first[0], c.first[1])));

        ASSERT_TRUE(t.ArrowReaches(screen->rewards, 10));
        // The rewards step takes a tap anywhere, so one outside the hunt screen ends it too.
        t.TapOn("Screen/A");
        ASSERT_TRUE(t.ArrowReaches(screen->tiles[1][1], 10));
        EXPECT_EQ(t.ShownText(), TreasureHuntTutorial::Start3Text.placeholder());
        // In the case that digs (1, 1) twice, the first click would otherwise pass for the second.
        t.log.clear();
        t.TapOn(TilePath(c.second[0], c.second[1]));
        EXPECT_TRUE(t.Clicked(Tile(c.second[0], c.second[1])));
        EXPECT_TRUE(t.ArrowReaches(screen->shop, 10)) << "the dig finished the step";
        // The run is cut off at the shop step, hence Skipped, and the next case can start its own
        // tutorial.
        t.EndTutorials();
        EXPECT_EQ(run.GetResult(), Result::Skipped);
    }
}

// "The shop step ends when the smooth scroll brings the shop back to within 0.05 of its start, not
// when the scroll animation ends."
TEST_F(TreasureHuntTutorialTest, TheShopStepEndsWithinFiveHundredthsOfTheShopsStart) {
    // With the tiles ready from the start, the tutorial goes straight to the first dig.
    screen->tilesInited = true;
    korv::Task<Result> run = t.Start(TreasureHuntTutorial::StartEvenTutorial());
    ASSERT_TRUE(t.ArrowReaches(screen->tiles[0][0]));
    t.TapOn(TilePath(0, 0));
    ASSERT_TRUE(t.ArrowReaches(screen->rewards));
    t.TapOn("Screen/A");
    ASSERT_TRUE(t.ArrowReaches(screen->tiles[1][1]));
    t.TapOn(TilePath(1, 1));
    ASSERT_TRUE(t.ArrowReaches(screen->shop));
    t.TapOn("Screen/Hunt/Shop");
    EXPECT_TRUE(t.Clicked("Shop"));
    t.Frames(1);
    // Centring the last of eight elements would take 650 of the 600 units the list can travel, so
    // the jump stops at the end, 1. After one frame the glide back has barely begun.
    EXPECT_GT(Position(screen->shopList), 0.9f) << "at the shop's last element at once";

    const std::string start5 = TreasureHuntTutorial::Start5Text.placeholder();
    float seen = 1;
    ASSERT_TRUE(t.RunUntil([&] {
        // Returning before the assignment keeps `seen` at the last position before the new text,
        // even when RunUntil calls this once more at the end.
        if (t.ShownText() == start5) return true;
        seen = Position(screen->shopList);
        return false;
    }));
    // `seen` is from the check before the text appeared, so it may lie above the 0.05 limit by a
    // little of the glide's movement.
    EXPECT_LE(seen, 0.05f + 0.01f);
    // Had the step waited for the glide to finish, the position would be about 0 here.
    EXPECT_GT(Position(screen->shopList), 0.03f) << "the glide is still on its way to 0";
    t.TapOn("Screen/A");
    ASSERT_TRUE(t.ArrowReaches(screen->main, 10));
    EXPECT_EQ(t.ShownText(), TreasureHuntTutorial::Start6Text.placeholder());
    t.TapOn("Screen/Hunt/Main");
    EXPECT_TRUE(t.RunUntil([&] { return run.IsCompleted(); }, 5));
    EXPECT_EQ(run.GetResult(), Result::Finished);
}

// The shovel tab, then the shovel list held at its end (a smooth scroll in progress there is
// stopped), then the daily pack's take button only while it is active.
TEST_F(TreasureHuntTutorialTest, TheShovelShopHoldsTheListAtItsEndAndPointsAtAnActiveTakeButton) {
    for (const bool takeActive : {true, false}) {
        SCOPED_TRACE(takeActive ? "take button active" : "take button inactive");
        t.log.clear();
        screen->take->SetActive(takeActive);
        // Starting halfway means that a final position of 1 has to come from the tutorial's own
        // scroll.
        screen->shovelList->SetNormalizedPosition(engine::ui::Axis::Horizontal, 0.5f);
        korv::Task<Result> run = t.Start(TreasureHuntTutorial::ShovelsShopTutorial());
        ASSERT_TRUE(t.ArrowReaches(screen->shovels));
        EXPECT_EQ(t.ShownText(), TreasureHuntTutorial::GetShovels1Text.placeholder());
        // The screen's own glide towards the first shovel pack, started by the tab.
        GUIUtils::ScrollToSmooth(screen->shovelList, shovelPacks.front()->Get<engine::ui::UiRect>(), 0.5f, 0.2f);
        t.TapOn("Screen/Hunt/Shovels");
        EXPECT_TRUE(t.Clicked("Shovels"));
        // A glide still running would have pulled the list back towards the first pack during
        // these frames.
        t.Frames(30);
        EXPECT_NEAR(Position(screen->shovelList), 1, 0.01f) << "at the last child and no longer moving";
        // With the button inactive the tutorial has no second step and finishes right after the
        // scroll.
        if (takeActive) {
            ASSERT_TRUE(t.ArrowReaches(screen->take, 10));
            EXPECT_EQ(t.ShownText(), TreasureHuntTutorial::GetShovels2Text.placeholder());
            t.TapOn("Screen/Hunt/Take");
            EXPECT_TRUE(t.Clicked("Take"));
        }
        EXPECT_TRUE(t.RunUntil([&] { return run.IsCompleted(); }, 5));
        EXPECT_EQ(run.GetResult(), Result::Finished);
    }
}

TEST_F(TreasureHuntTutorialTest, ThePremiumCurrencyPointsAtTheAvatarUntilATap) {
    korv::Task<Result> run = t.Start(TreasureHuntTutorial::PremiumCurrencyTutorial());
    ASSERT_TRUE(t.ArrowReaches(screen->avatar));
    EXPECT_EQ(t.ShownText(), TreasureHuntTutorial::GetPremium1Text.placeholder());
    t.TapOn("Screen/A");
    EXPECT_TRUE(t.RunUntil([&] { return run.IsCompleted(); }, 5));
    EXPECT_EQ(run.GetResult(), Result::Finished);
    // An any-tap step uses up the tap, unlike a dig, where the tile clicked does get its click.
    EXPECT_FALSE(t.Clicked("A")) << "the tap itself is not delivered";
}

// The introduction aborts without the event's HUD icon; a screen closed mid-tutorial aborts it by
// the step rules (the dig's forced click finds no grid).
TEST_F(TreasureHuntTutorialTest, NoEventIconOrAClosedScreenAbortsTheTutorial) {
    struct Case {
        const char* name;
        // A factory rather than a task, so each tutorial is created only when its case runs.
        std::function<DelayedTask()> tutorial;
        std::function<void()> during;
        const char* message;
    };
    auto event = std::make_shared<configs::TreasureHuntGameEventData>();
    // The order matters: the second case destroys the fixture's screen, so nothing that needs it
    // can follow. There tilesInited is still false, so the tutorial is waiting for tiles when the
    // screen goes; the wait then lets go and the dig has no grid to click.
    const Case cases[] = {
        {"no HUD icon", [event] { return TreasureHuntTutorial::IntroEventTutorial(event); }, [] {},
         "Event icon does not exist for event "},
        {"screen closed before the tiles", [] { return TreasureHuntTutorial::StartEvenTutorial(); },
         [this] { t.w.table().Destroy(&screen->Owner()); }, "Tutorial target is inactive (Timeout)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        korv::Task<Result> run = t.Start(c.tutorial());
        t.Frames(10);
        c.during();
        // The limit leaves room for the target's timeout, which the second message names.
        EXPECT_TRUE(t.RunUntil([&] { return run.IsCompleted(); }, 200));
        EXPECT_EQ(run.GetResult(), Result::Failed);
        EXPECT_TRUE(t.w.Logged(std::string("Tutorial aborted: ") + c.message));
    }
}

}  // namespace
}  // namespace tamrows::client::testing
