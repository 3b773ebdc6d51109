// The event leaderboard tab: the locked view before the player has a leaderboard, the rows of a
// listing in its order with the player's row pinned in view, the awards of a place, an unreadable
// payload, when a listing is asked again, and the rating widget's place from the place cache.
#include "client/features/events/core/game_event_leaderboard_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/features/events/core/leaderboard_client_utility.h"
#include "client/features/events/core/tests/support/leaderboard_view_stage.h"
#include "client/features/retention/prompts/tests/support/rating_stage.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/events/game_events.h"
#include "shared/modules/social/roleplaying.h"

namespace tamrows::client::testing {
namespace {

using configs::ItemStack;

// The tab over the stage's event (120 points, a leaderboard), opened on the event's behaviour;
// listings are answered by the test.
class GameEventLeaderboardViewTest : public LeaderboardStageTest {
protected:
    void Open() {
        CommonGameEventWidget::OpenPriority priority = CommonGameEventWidget::OpenPriority::None;
        view.OnOpen(stage.behaviour, priority);
        EXPECT_EQ(priority, CommonGameEventWidget::OpenPriority::Normal);
        world.Frames(2);
    }
    std::size_t Listings() const {
        std::size_t count = 0;
        for (const auto& request : sender->sent) count += dynamic_cast<modules::GameEvents::GetLeaderboards*>(request.get()) != nullptr;
        return count;
    }

    // Runs one frame of `seconds` of engine time.
    void Pass(float seconds) { world.gui.engine.Frame(seconds); }

    modules::GameEvents gameEvents;
    modules::Roleplaying roleplaying;
    // The modules join the profile before the stage writes the event's record.
    bool modulesAdded_ = [this] {
        profile.Add(gameEvents);
        profile.Add(roleplaying);
        return true;
    }();
    LeaderboardEventStage stage{gameEvents};
    RatingStageArt art;
    GameEventLeaderboardView& view = BuildLeaderboardView(world.gui, art, canvas);
};

TEST_F(GameEventLeaderboardViewTest, WithoutALeaderboardTheLockedGroupShowsTheScoreAgainstTheMinimumAndNothingIsSent) {
    stage.storage().leaderboardId.reset();
    Open();
    view.RefreshInactive();
    EXPECT_EQ(Listings(), 0u);
    EXPECT_TRUE(view.leaderboardLockedRoot->ActiveSelf());
    EXPECT_FALSE(view.leaderboardRoot->ActiveSelf());
    EXPECT_EQ(Text(view.minLeaderboardRequirements), "Relative 120 500");
    EXPECT_TRUE(view.tabLockIcon->ActiveSelf()) << "the tab is marked locked";
}

TEST_F(GameEventLeaderboardViewTest, RowsAreNumberedInAnswerOrderWithThePlayersRowAmongThem) {
    Open();
    ASSERT_EQ(Listings(), 1u);
    configs::LeaderboardResponse group = RatingStageGroup(5, 4, 6);
    group.result[2].payload = std::vector<std::uint8_t>{0xff, 0x01, 0x02};
    Answer(group);
    EXPECT_TRUE(view.leaderboardRoot->ActiveSelf());
    const std::vector<GameEventLeaderboardElement*> rows = view.Rows();
    ASSERT_EQ(rows.size(), 5u);
    const struct {
        std::size_t listed;
        bool box;
        std::vector<ItemStack> tooltip;
        const engine::render::Sprite* gift;
        const engine::render::Sprite* art;
        const char* nick;
    } cases[] = {
        // Five stacks: two in the row, the other three in the tooltip behind the box.
        {2, true, {ItemStack::Money(3), ItemStack::Money(4), ItemStack::Money(5)}, &art.prize, &art.first, "Nick 1"},
        // Three stacks: all in the row and all in the tooltip.
        {3, false, {ItemStack::Money(6), ItemStack::Money(7), ItemStack::Money(8)}, &art.prize, &art.second, "Nick 2"},
        // An unreadable payload: the default name (and avatar), never a failure.
        {3, false, {ItemStack::Money(6), ItemStack::Money(7), ItemStack::Money(8)}, &art.prize, &art.third, "Player"},
        {1, false, {ItemStack::Money(9)}, &art.ownGift, nullptr, "You"},
        {1, false, {ItemStack::Money(9)}, &art.ownGift, nullptr, "Nick 5"},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "place " << i + 1);
        const auto& c = cases[i];
        GameEventLeaderboardElement& row = *rows[i];
        EXPECT_EQ(Text(row.place), std::to_string(i + 1));
        EXPECT_EQ(row.currentPlace, static_cast<std::int32_t>(i + 1));
        EXPECT_EQ(row.giftList.Elements().size(), c.listed);
        EXPECT_EQ(row.rewardsBox->ActiveSelf(), c.box);
        EXPECT_EQ(row.TooltipRewards(), c.tooltip);
        EXPECT_EQ(row.giftIcon->ActiveSprite(), c.gift);
        EXPECT_EQ(row.specialPlaceArtIcon->Owner().ActiveSelf(), c.art != nullptr);
        if (c.art != nullptr) {
            EXPECT_EQ(row.specialPlaceArtIcon->sprite, c.art);
        }
        EXPECT_EQ(Text(row.nickname), c.nick);
    }
    EXPECT_EQ(rows[2]->userInfo.avatar, LeaderboardDefaultAvatarBody());
    EXPECT_EQ(rows[3], view.playerEntryCard.Get()) << "the player's entry takes the player's row";
    EXPECT_EQ(view.previousPlace, 6);
    EXPECT_EQ(view.playerEntryCard->placeChangingImage->sprite, &art.up) << "from place 6 up to 4";
    EXPECT_EQ(view.rows().size(), 5u);
}

TEST_F(GameEventLeaderboardViewTest, ThePlayersRowStaysPinnedToTheViewsEdges) {
    // The view is 500 high, rows 100: the content's position plus the row's gives the row's top
    // in the view (0 its top edge, -400 a row touching the bottom edge).
    const struct {
        std::int32_t place;
        float contentY;
        float top;
    } cases[] = {
        {10, 0, -400},    // far below the view: at the bottom edge
        {3, 0, -200},     // inside: where the list puts it
        {3, 1000, 0},     // scrolled above: at the top edge
    };
    Open();
    Answer(RatingStageGroup(12, 1));
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "place " << c.place << " at " << c.contentY);
        view.FillRows(RatingStageGroup(12, c.place));
        EXPECT_FLOAT_EQ(PinnedTop(*view.layoutGroup.Get(), view.playerEntryCard->Owner(), c.contentY), c.top);
    }
}

TEST_F(GameEventLeaderboardViewTest, AListingIsFreshForAMinuteWhileTheScoreHolds) {
    Open();
    ASSERT_EQ(Listings(), 1u);
    Answer(RatingStageGroup(5, 2));
    Pass(30);
    view.UpdateLeaderboardIfStale();
    world.Frames();
    EXPECT_EQ(Listings(), 1u) << "fresh";
    stage.storage().score += 10;
    view.UpdateLeaderboardIfStale();
    world.Frames();
    EXPECT_EQ(Listings(), 2u) << "a score change lists again";
    Answer(RatingStageGroup(5, 2));
    Pass(61);
    view.UpdateLeaderboardIfStale();
    world.Frames();
    EXPECT_EQ(Listings(), 3u) << "after the timeout";
}

TEST_F(GameEventLeaderboardViewTest, TheRatingWidgetShowsTheCachedPlaceAgainstTheLastViewedOne) {
    LeaderboardClientUtility::Clear();
    stage.storage().lastPlace = 9;
    auto rating = [&](const char* name) -> GameEventRatingWidget& {
        engine::core::SceneObject& root = world.gui.Object(name, &canvas);
        auto& widget = root.Add<GameEventRatingWidget>();
        widget.firstPlaceImage = &world.gui.Object("First place", &root).Add<engine::ui::SpriteImage>();
        engine::core::SceneObject& container = world.gui.Object("Place", &root);
        widget.nonFirstPlaceContainer = &container;
        widget.nonFirstPlace = &world.gui.Object("Number", &container).Add<LText>();
        widget.placeDifference = &world.gui.Object("Change", &root).Add<engine::ui::SpriteImage>();
        widget.firstPlaceIcons.resize(3);
        return widget;
    };
    const auto places = [&] {
        std::size_t count = 0;
        for (const auto& request : sender->sent) count += dynamic_cast<modules::GameEvents::GetLeaderboardPlace*>(request.get()) != nullptr;
        return count;
    };
    for (const char* name : {"First screen", "Second screen"}) {
        SCOPED_TRACE(name);
        GameEventRatingWidget& widget = rating(name);
        CommonGameEventWidget::OpenPriority priority = CommonGameEventWidget::OpenPriority::None;
        widget.OnOpen(stage.behaviour, priority);
        if (!sender->pending.empty()) {
            modules::LeaderboardPlaceResponse response;
            response.place = 7;
            korv::SharedMessage answer;
            answer.Data = korv::Serialization::Serialize(response);
            sender->Answer(answer);
        }
        world.Frames(2);
        EXPECT_EQ(places(), 1u) << "the second opening within 300 s reuses the answer";
        EXPECT_TRUE(widget.Owner().ActiveSelf());
        EXPECT_EQ(Text(widget.nonFirstPlace), "7");
        EXPECT_TRUE(widget.placeDifference->Owner().ActiveSelf()) << "last viewed 9, now 7";
    }
    LeaderboardClientUtility::Clear();
}

}  // namespace
}  // namespace tamrows::client::testing
