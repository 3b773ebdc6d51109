// The full-page reward line on a tabbed event screen: a claimable line makes the screen open on
// the widget's tab and is collected through the screen's task sequence, one collection at a time.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/features/events/core/game_event_full_page_reward_line.h"
#include "client/features/events/core/game_event_screen.h"
#include "client/features/events/core/tests/support/event_screen_tabs.h"

namespace tamrows::client {

class LadderEventScreen final : public CommonGameEventScreen<GameEventBehaviour> {
public:
    BOOST_DESCRIBE_CLASS(LadderEventScreen, (), (), (), ())
};

namespace {

// A screen of two tabs, the second holding the reward line over the event's main-objective token
// ladder (thresholds 10 and 25).
class FullPageRewardLineTest : public ::testing::Test {
protected:
    FullPageRewardLineTest() {
        screen = &w.Screen<LadderEventScreen>("LadderEventScreen", [this](LadderEventScreen& s, engine::core::SceneObject& o) {
            tabs.Build(w, s, o);
            line = &w.Object("Line", tabs.Page(1)).Add<GameEventFullPageRewardLine>();
            line->nextRewardInfo = &w.Object("Next", line->Owner()).Add<LText>();
        });
        tokens->systemType = configs::ScoringSystemType::MainObjective;
        tokens->scoreAwards = std::vector<configs::GameEventScoreAward>{};
        for (const std::int32_t score : {10, 25}) {
            configs::GameEventScoreAward award;
            award.score = score;
            award.awards = {configs::ItemStack::Money(score)};
            tokens->scoreAwards->push_back(award);
        }
        w.event->elements.push_back(tokens);
        w.Load();
    }
    void Open(std::int32_t amount) {
        w.record->GetComponentStorage(tokens->fileId)->GetOrCreateNew<configs::TokenScoringSystemData>().amount = amount;
        (void)UIScreen<>::ShowRaw<LadderEventScreen>(w.Behaviour());
        w.world.Frames(5);
        ASSERT_TRUE(screen->visible());
    }
    int OpenTab() const { return tabs.Selected(*screen); }
    std::size_t Claims() const { return w.world.Sent<modules::GameEvents::ClaimReward>().size(); }

    testing::EventScreenWorld w;
    std::shared_ptr<configs::GameEventTokenScoringSystem> tokens =
        configs::testing::MakeComponent<configs::GameEventTokenScoringSystem>(5, "FairLadder");
    LadderEventScreen* screen = nullptr;
    testing::EventScreenTabs<2> tabs;
    GameEventFullPageRewardLine* line = nullptr;
};

TEST_F(FullPageRewardLineTest, AClaimableLineOpensItsTabAndIsCollectedOnce) {
    Open(12);
    EXPECT_EQ(OpenTab(), 1) << "the widget reported UnclaimedReward";
    EXPECT_EQ(line->scoringSystem, tokens);
    ASSERT_EQ(Claims(), 1u) << "the opening's refresh queued the collection";
    EXPECT_EQ(w.world.Sent<modules::GameEvents::ClaimReward>()[0]->component, tokens);
    // Refreshes while the claim is under way queue no second collection.
    screen->Refresh();
    screen->Refresh();
    w.world.Frames(3);
    EXPECT_EQ(Claims(), 1u);
    EXPECT_TRUE(line->collectionQueued());
    // Once the claim has ended, nothing else was waiting behind it.
    w.world.AnswerRequests();
    w.world.Frames(10);
    EXPECT_EQ(Claims(), 1u) << "the refreshes during the claim queued no further collection";
    EXPECT_FALSE(line->collectionQueued()) << "the next refresh may queue one again";
}

TEST_F(FullPageRewardLineTest, WithoutAClaimableLineTheMainTabOpensAndNothingIsClaimed) {
    Open(4);
    EXPECT_EQ(OpenTab(), 0) << "Normal does not beat the main tab's Normal";
    screen->Refresh();
    w.world.Frames(3);
    EXPECT_EQ(Claims(), 0u);
    EXPECT_FALSE(line->collectionQueued());
    // On its own tab it refreshes: the next line's threshold against the score, still no claim.
    screen->SetSelected(tabs[1]);
    w.world.Frames(3);
    EXPECT_NE(line->nextRewardInfo->text(), nullptr);
    EXPECT_EQ(Claims(), 0u);
}

}  // namespace
}  // namespace tamrows::client
