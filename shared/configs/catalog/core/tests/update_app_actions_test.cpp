#include "shared/configs/catalog/core/update_app_actions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "shared/configs/catalog/core/tests/support/update_world.h"
#include "shared/configs/catalog/core/update_rewards_claim.h"
#include "shared/configs/catalog/world/player_entities.h"
#include "shared/configs/live/expeditions/gift_nodes.h"
#include "shared/configs/live/offers/calendar_offer.h"
#include "shared/framework/core/shared_logic_exception.h"

namespace tamrows::configs {
namespace {

using korv::FileId;
using korv::ItemId;
using korv::Timestamp;
using testing::MakeComponent;
using testing::MakeItem;
using testing::PlayerMapStandIn;
using testing::RecordedAward;
using testing::UpdateWorld;

// An offer without rules of its own.
class ClampedOffer : public CalendarOffer {
public:
    BOOST_DESCRIBE_CLASS(ClampedOffer, (CalendarOffer), (), (), ())
};

// An update action that notes its file id in the run log when performed.
class LoggedAction : public UpdateAppAction {
public:
    // The log is one static shared by the whole process, so ids from an earlier test stay in it
    // until the fixture's SetUp clears it.
    static std::vector<FileId>& RunLog() {
        static std::vector<FileId> log;
        return log;
    }
    void Perform() override { RunLog().push_back(fileId); }
    BOOST_DESCRIBE_CLASS(LoggedAction, (UpdateAppAction), (), (), ())
};

RecordedAward Award(ItemStack stack, const char* source, std::int32_t id, std::int32_t fid = 0) {
    return {stack, source, static_cast<ItemId>(id), static_cast<FileId>(fid)};
}

std::vector<FileId> Ids(std::initializer_list<std::int32_t> ids) {
    std::vector<FileId> result;
    for (const std::int32_t id : ids) result.push_back(static_cast<FileId>(id));
    return result;
}

TEST(UpdateAppActionsTest, ClampMovesOnlyTheEndOfActiveOffersEndingLater) {
    UpdateWorld world;
    const auto offer = MakeItem<ClampedOffer>(0x100, "offer");
    const auto untouched = MakeItem<ClampedOffer>(0x101, "untouched");
    const auto decor = MakeItem<PlayerDecorData>(0x102, "decor");
    world.Load({offer, untouched, decor});
    auto& offers = world.Module<testing::OffersStandIn>();

    // Each case first resets the end to 2000. A timer of 1500 pulls an Active record back to 1500,
    // 2500 leaves it at 2000 because the end never moves later, and 2000 is the boundary where
    // nothing changes. The last three rows reuse 1500 to show that another state blocks the move.
    const struct {
        OfferState state;
        std::int32_t timer;
        std::int32_t ends;
    } cases[] = {
        {OfferState::Active, 1'500, 1'500},
        {OfferState::Active, 2'500, 2'000},
        {OfferState::Active, 2'000, 2'000},
        {OfferState::Completed, 1'500, 2'000},
        {OfferState::Ended, 1'500, 2'000},
        {OfferState::Hidden, 1'500, 2'000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state) * 10'000 + c.timer);
        OfferInfo& record = offers.RecordOf(*offer);
        record.state = c.state;
        record.ends = Timestamp(2'000);
        UpdateAppActionClampTimers clamp;
        // A target that is not an offer and an offer without a record are passed over.
        clamp.operations = {{decor, Timestamp(1)}, {untouched, Timestamp(1)}, {offer, Timestamp(c.timer)}};
        // The two passed-over targets come first, so an action that stopped at one of them instead
        // of going on would leave the offer unclamped and fail the first case.
        clamp.Perform();
        EXPECT_EQ(record.ends, Timestamp(c.ends));
        EXPECT_EQ(record.state, c.state);
        EXPECT_EQ(offers.GetRecord(*untouched), nullptr);
    }
    EXPECT_TRUE(world.awards().empty());
}

TEST(UpdateAppActionsTest, PilesOfGiftsArePaidOutAndRemoved) {
    UpdateWorld world;
    // Amounts differ per level, so the recorded awards reveal both which level was paid and in
    // what order.
    const ItemStack l0 = ItemStack::Money(1), l1 = ItemStack::Money(10), l2 = ItemStack::Money(100);
    auto node = MakeComponent<ENodePileOfGifts>(5, "levels");
    node->rewards.resize(3);
    node->rewards[0].rewards = {l0};
    node->rewards[1].rewards = {l1};
    node->rewards[2].rewards = {l2, ItemStack::Cash(1)};
    const auto pile = MakeItem<PileOfGiftsData>(0x200, "pile");
    pile->rewardSource = node;
    const auto empty = MakeItem<PileOfGiftsData>(0x201, "pile without levels");
    const auto decor = MakeItem<PlayerDecorData>(0x202, "decor");
    world.Load({pile, empty, decor});

    auto& map = world.Module<PlayerMapStandIn>();
    const auto charged = [](std::int32_t charges) {
        auto extra = std::make_shared<PlayerMapObjectExtra>();
        extra->charges = charges;
        return extra;
    };
    // The piles at -4 and -5 pay nothing, one for want of a charge record and the other of reward
    // levels, yet both must disappear. The decor at -2 has a charge too but is no pile, so it
    // stays.
    map.objects = {
        {SceneId{-1}, {pile->itemId, 0, 0, 0, charged(2)}},
        {SceneId{-2}, {decor->itemId, 0, 0, 0, charged(1)}},
        {SceneId{-3}, {pile->itemId, 0, 0, 0, charged(4)}},
        {SceneId{-4}, {pile->itemId, 0, 0, 0, nullptr}},
        {SceneId{-5}, {empty->itemId, 0, 0, 0, charged(3)}},
    };
    // The charges of a pending pile are ignored: -1 still pays all three levels. Decor entries at
    // both ends check that erasing from the middle leaves the neighbours in place.
    map.pending = {{decor, -1}, {pile, -1}, {empty, 2}, {decor, 3}};

    UpdateAppActionConvertPileofGifts().Perform();

    const auto paid = [](ItemStack stack) { return Award(stack, "ChargedDecor", 0x200); };
    EXPECT_EQ(world.awards(), (std::vector<RecordedAward>{
                                  // The pile with 2 charges: level 1, then level 0.
                                  paid(l1), paid(l0),
                                  // 4 charges over 3 levels: the last level repeats.
                                  paid(l2), paid(ItemStack::Cash(1)), paid(l2), paid(ItemStack::Cash(1)), paid(l1), paid(l0),
                                  // The pending pile: every level, the last first.
                                  paid(l2), paid(ItemStack::Cash(1)), paid(l1), paid(l0)}));
    ASSERT_EQ(map.objects.size(), 1u);
    EXPECT_EQ(map.objects[0].first, SceneId{-2});
    ASSERT_EQ(map.pending.size(), 2u);
    EXPECT_EQ(map.pending[0].obj, decor);
    EXPECT_EQ(map.pending[1].charges, 3);
}

TEST(UpdateAppActionsTest, ResourceAwardTakesTheLastBlockThePlayerQualifiesFor) {
    UpdateWorld world;
    auto gate = MakeComponent<ENodePileOfGifts>(9, "gate");
    auto award = MakeComponent<UpdateAppResourcesAward>(4, "award");
    award->variants = {{1, nullptr, {ItemStack::Money(1)}},
                       {10, gate, {ItemStack::Money(10), ItemStack::Cash(2)}},
                       {20, nullptr, {ItemStack::Money(20)}}};
    auto actions = MakeItem<UpdateAppActions>(0x10, "update");
    actions->elements = {award};
    world.Load({actions});

    // Level 15 skips the block at 20 and takes the one at 10 if the gate is done, else falls back
    // to 1. Level 10 shows that reaching the exact level is enough, level 20 that a block without
    // a prerequisite ignores the gate, and level 0 that reaching no block awards nothing.
    const struct {
        std::int32_t level;
        bool gateCompleted;
        std::vector<ItemStack> awarded;
    } cases[] = {
        {15, true, {ItemStack::Money(10), ItemStack::Cash(2)}},
        {15, false, {ItemStack::Money(1)}},
        {10, true, {ItemStack::Money(10), ItemStack::Cash(2)}},
        {20, false, {ItemStack::Money(20)}},
        {0, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level * 10 + c.gateCompleted);
        world.profile->inventory.level = c.level;
        auto& completed = world.Module<testing::CompletedNodesStandIn>().completed;
        completed.clear();
        if (c.gateCompleted) completed.insert(gate.get());
        world.awards().clear();
        award->Perform();
        std::vector<RecordedAward> expected;
        for (const ItemStack& stack : c.awarded) expected.push_back(Award(stack, "InGameCompensation", 0x10, 4));
        EXPECT_EQ(world.awards(), expected);
    }
}

class UpdateRewardsClaimTest : public ::testing::Test {
protected:
    void SetUp() override {
        actions->elements = {MakeComponent<LoggedAction>(1, "first"), MakeComponent<LoggedAction>(2, "second"),
                             MakeComponent<LoggedAction>(3, "third")};
        actions->updateRewards = {ItemStack::Money(50), ItemStack::Cash(5)};
        world.Load({actions});
        // The profile made by the UpdateWorld constructor predates the load and knows none of the
        // actions, so a second one is needed to have all three listed.
        world.NewProfile();
        LoggedAction::RunLog().clear();
    }

    // Fetched anew on each call because NewProfile destroys the profile, and with it the module a
    // kept reference would point to.
    Status& status() { return world.Module<Status>(); }
    // Sets the three versions the claim compares and the listed actions.
    void SetVersions(std::int32_t client, std::int32_t lastAwarded, std::int32_t server, std::vector<FileId> listed) {
        status().clientVersion = client;
        status().lastAwardedServerVersion = lastAwarded;
        status().serverVersion = server;
        status().updateAppActions = std::move(listed);
    }

    UpdateWorld world;
    std::shared_ptr<UpdateAppActions> actions = MakeItem<UpdateAppActions>(0x10, "update");
};

TEST_F(UpdateRewardsClaimTest, ANewProfileListsEveryActionAndValidationDropsRemovedOnes) {
    // A new profile counts the actions as already run, so it is not given changes meant for older
    // ones.
    EXPECT_EQ(status().updateAppActions, Ids({1, 2, 3}));

    status().updateAppActions = Ids({7, 3, 1, 9});
    status().Validate();
    // 7 and 9 are not loaded and drop out; 3 and 1 keep their stored order rather than the config
    // order.
    EXPECT_EQ(status().updateAppActions, Ids({3, 1}));

    // Without loaded update actions nothing is known to be gone: the list stays.
    world.Load({});
    status().updateAppActions = Ids({7, 3});
    status().Validate();
    EXPECT_EQ(status().updateAppActions, Ids({7, 3}));
    world.NewProfile();
    EXPECT_TRUE(status().updateAppActions.empty());
}

TEST_F(UpdateRewardsClaimTest, ClaimableWithNewerBuildsOrAnActionNotYetRun) {
    // The claim is asked for build 6. Versions alone allow it if the stored client version is
    // below 6 and the last awarded server version is below the current one: row one has both, rows
    // four and five just one each. Row three is claimable at equal versions because action 2 is
    // missing, and the shuffled list in row five shows that order does not count.
    const struct {
        std::int32_t clientVersion, lastAwarded, serverVersion;
        std::vector<FileId> listed;
        bool claimable;
    } cases[] = {
        {5, 100, 101, Ids({1, 2, 3}), true},
        {6, 101, 101, Ids({1, 2, 3}), false},
        {6, 101, 101, Ids({3, 1}), true},
        {6, 100, 101, Ids({1, 2, 3}), false},
        {5, 101, 101, Ids({2, 1, 3}), false},
        {7, 100, 101, Ids({1, 2, 3}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clientVersion * 1000 + c.lastAwarded);
        SetVersions(c.clientVersion, c.lastAwarded, c.serverVersion, c.listed);
        EXPECT_EQ(status().CanClaimUpdateRewards(6), c.claimable);
    }
}

TEST_F(UpdateRewardsClaimTest, AClaimRunsEachUnlistedActionOnceThenAwardsTheUpdateRewards) {
    // With equal versions, the unlisted actions 1 and 3 are the sole reason this claim is
    // accepted.
    SetVersions(6, 101, 101, Ids({2}));
    Status::ClaimUpdateRewards claim;
    EXPECT_EQ(claim.module(), "Status");
    EXPECT_EQ(claim.name(), "ClaimUpdateRewards");
    claim.clientVersion = 6;
    Inventory::RewardsResponse response;
    response.ResponsePreProcess();
    claim.Process(status(), response);
    response.ResponsePostProcess();

    EXPECT_EQ(LoggedAction::RunLog(), Ids({1, 3}));
    EXPECT_EQ(status().updateAppActions, Ids({2, 1, 3}));
    EXPECT_EQ(world.awards(), (std::vector<RecordedAward>{Award(ItemStack::Money(50), "UpdateRewards", 0),
                                                          Award(ItemStack::Cash(5), "UpdateRewards", 0)}));
    ASSERT_EQ(response.rewards.size(), 2u);
    EXPECT_TRUE(response.rewards[0].EqualWithAmount(ItemStack::Money(50)));

    // Nothing is left to claim: refused, and nothing runs or is awarded again.
    world.awards().clear();
    // A try block lets the test check the message as well as the type; ADD_FAILURE reports a
    // second claim that goes through without throwing.
    try {
        claim.Process(status(), response);
        ADD_FAILURE() << "claimed twice";
    } catch (const korv::AssertionException& error) {
        EXPECT_STREQ(error.what(), "Update rewards not valid");
    }
    EXPECT_EQ(LoggedAction::RunLog(), Ids({1, 3}));
    EXPECT_TRUE(world.awards().empty());
}

TEST_F(UpdateRewardsClaimTest, ANewerBuildStoresTheClaimedVersions) {
    // All three actions are listed, so the claim rests on the versions alone: 5 is below 6 and 100
    // below 101.
    SetVersions(5, 100, 101, Ids({1, 2, 3}));
    Status::ClaimUpdateRewards claim;
    claim.clientVersion = 6;
    Inventory::RewardsResponse response;
    claim.Process(status(), response);
    EXPECT_EQ(status().clientVersion, 6);
    EXPECT_EQ(status().lastAwardedServerVersion, 101);
    EXPECT_TRUE(LoggedAction::RunLog().empty());
    // The update rewards are paid even when no action is left to run.
    EXPECT_EQ(world.awards().size(), 2u);
    EXPECT_FALSE(status().CanClaimUpdateRewards(6));
}

}  // namespace
}  // namespace tamrows::configs
