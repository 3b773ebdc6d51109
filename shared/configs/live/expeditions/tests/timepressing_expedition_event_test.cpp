/*
 * Checks a time-pressing expedition event: what it pays for cleared obstacles, when a parallel
 * start is allowed, how its energy is exchanged at the end and which startup its statistics name.
 * The fixture builds one expedition with a single node, two scenes and the event, loads them, and
 * dates the run from the world's clock. Tests then change the run record, the clock or the current
 * scene and read the result from the wallet, the completion response or a statistic. Modules must
 * be registered before the world exists, and the economy balance is global, so the fixture
 * installs it and takes it away again.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "shared/configs/catalog/world/clearables.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/live/events/game_event_startups.h"
#include "shared/configs/live/events/tests/support/event_kind_test.h"
#include "shared/configs/live/expeditions/expedition_events.h"
#include "shared/configs/live/expeditions/node_families.h"
#include "shared/configs/live/expeditions/tests/support/expedition_stand_in.h"
#include "shared/economy/tests/support/economy_world.h"
#include "shared/profile/stat_event.h"

namespace tamrows::configs {
namespace {

using Tpe = TimepressingExpeditionEventData;

// A node kind without rules of its own.
class PlainNode : public ENodeServerSideLogic {
public:
    BOOST_DESCRIBE_CLASS(PlainNode, (ENodeServerSideLogic), (), (), ())
};

// Puts the Expedition stand-in among the modules before the world's profile is made.
struct ExpeditionRegistered {
    ExpeditionRegistered() {
        static const bool registered =
            (testing::RegisterSharedLogicOnce(), korv::ModuleBase::Register<testing::ExpeditionStandIn>(), true);
        (void)registered;
    }
};

class TimepressingExpeditionEventTest : private ExpeditionRegistered, public testing::EventKindTest<Tpe> {
protected:
    TimepressingExpeditionEventTest() {
        // The 50 is the Secondary maximum that the conversion test counts on: 80 held leaves 50.
        balance->secondary = ::tamrows::testing::TestEnergyConfig(EnergyType::Secondary, 50, korv::Duration::Minutes(60), 2);
        IEconomyBalance::SetCurrent(balance);
        scene = testing::MakeItem<RegularSceneData>(0x350, "island");
        other = testing::MakeItem<RegularSceneData>(0x351, "home");
        node = testing::MakeComponent<PlainNode>(1, "gate");
        expedition = testing::MakeItem<ExpeditionData>(0x352, "trip");
        expedition->elements = {node};
        expedition->energyType = EnergyType::Secondary;
        auto tpe = testing::MakeItem<Tpe>(0x353, "tpe");
        tpe->expedition = expedition;
        tpe->scene = scene;
        // At 10 energy per award, a clear worth 25 energy earns 2.5 awards. Each award is one
        // coin, so the coins paid equal the number of awards.
        tpe->energyPerAward = 10;
        tpe->clearObstacleOnSceneAwards = {ItemStack::Money(1)};
        tpe->parallelStartSegments = {{0, Tpe::ParallelStartSegment{node, korv::Duration::Hours(1)}}};
        startup = testing::MakeComponent<CalendarGameEventStartup>(2, "calendar");
        Load(tpe, {startup});
        configs.Reload({event, scene, other, expedition});
        // The run begins at the world's clock, so an offset added to world.now is also the age of
        // the run.
        record->timeStart = world.now;
        record->startup = startup;
    }
    // The current balance is global state; clearing it keeps this fixture's balance from staying
    // in force after the test.
    ~TimepressingExpeditionEventTest() override { IEconomyBalance::SetCurrent(nullptr); }

    testing::ExpeditionStandIn& expeditions() { return world.GetModule<testing::ExpeditionStandIn>(false); }
    // Returns the coins gained by one clear, measured as a difference so that repeated calls in a
    // loop don't add up.
    std::int32_t Clear(const std::shared_ptr<RegularSceneData>& where, std::int32_t energy) {
        SceneObstacleStageClearEvent clear;
        clear.target = SceneIdRef(where, 12);
        clear.stageEnergy = energy;
        bool changed = false;
        const std::int32_t before = money();
        event->CheckEvent(*record, clear, changed);
        return money() - before;
    }

    std::shared_ptr<::tamrows::testing::TestBalance> balance = std::make_shared<::tamrows::testing::TestBalance>();
    std::shared_ptr<RegularSceneData> scene;
    std::shared_ptr<RegularSceneData> other;
    std::shared_ptr<PlainNode> node;
    std::shared_ptr<ExpeditionData> expedition;
    std::shared_ptr<CalendarGameEventStartup> startup;
};

TEST_F(TimepressingExpeditionEventTest, ClearingsInTheEventsScenePayPerEnergyRoundedAtRandom) {
    std::set<std::int32_t> seen;
    // The rounding is random, so one call proves little. If both results are equally likely, 64
    // calls giving the same one has a chance of 1 in 2^63.
    for (int i = 0; i < 64; ++i) {
        const std::int32_t paid = Clear(scene, 25);
        EXPECT_TRUE(paid == 2 || paid == 3) << paid;
        seen.insert(paid);
    }
    EXPECT_EQ(seen.size(), 2u) << "2.5 awards are 2 or 3";
    EXPECT_EQ(Clear(other, 25), 0) << "another scene pays nothing";
    event->energyPerAward = 0;
    EXPECT_EQ(Clear(scene, 25), 0);
}

TEST_F(TimepressingExpeditionEventTest, AParallelStartIsRefusedOnceTheSegmentsTimeHasPassed) {
    // The segment names this node, so completing it up front leaves the elapsed time as the sole
    // difference between the cases.
    expeditions().Start(*expedition).completed.Set(node->fileId, true);
    struct Case {
        korv::Duration after;
        bool possible;
    };
    const korv::Timestamp start = world.now;
    for (const Case c : {Case{korv::Duration::Minutes(30), true}, Case{korv::Duration::Hours(2), false}}) {
        // The offset is added to the saved start, not to the moved clock, so the second case is 2
        // hours into the run. The segment allows one hour: 30 minutes passes, 2 hours does not.
        world.now = start + c.after;
        EXPECT_EQ(event->CanStartParallelEvent(*record), c.possible);
    }
}

TEST_F(TimepressingExpeditionEventTest, TheEndConvertsSpecialEnergySpendingOnlyWhatIsAboveItsMaximum) {
    struct Case {
        std::int32_t held;
        std::int32_t normalAwarded;
        std::int32_t specialLeft;
    };
    // Holding 80 awards 80 normal energy but spends just the 30 above the maximum of 50. Holding
    // 30 awards 30 and spends nothing.
    for (const Case c : {Case{80, 80, 50}, Case{30, 30, 30}}) {
        auto& inventory = world.inventory();
        // The second case inherits the 50 left by the first, giving a delta of -20 to spend.
        // Splitting on the sign keeps both calls to positive amounts.
        const std::int32_t delta = c.held - inventory.Energy(EnergyType::Secondary).count();
        if (delta > 0) TransactionInfo().Award(ItemStack::Energy(EnergyType::Secondary, delta));
        if (delta < 0) TransactionInfo().Spend(ItemStack::Energy(EnergyType::Secondary, -delta));
        const std::int32_t normalBefore = inventory.Energy(EnergyType::Normal).count();
        GameEventCompletionResponse response;
        event->EventCompleted(*record, response);
        EXPECT_EQ(inventory.Energy(EnergyType::Normal).count() - normalBefore, c.normalAwarded) << c.held;
        EXPECT_EQ(inventory.Energy(EnergyType::Secondary).count(), c.specialLeft) << c.held;
        ASSERT_EQ(response.exchangeFrom.size(), 1u);
        EXPECT_EQ(response.exchangeFrom[0].amount, c.held);
        EXPECT_EQ(response.exchangeTo[0].amount, c.held);
        EXPECT_EQ(response.followupGameEvent, nullptr) << "a calendar run starts no follow-up";
    }
}

TEST_F(TimepressingExpeditionEventTest, StatisticsSentInTheEventsSceneCarryItsStartup) {
    world.scenes.sceneId = scene->itemId;
    // Separates a parameter that is absent, returned as nullopt, from one that is present but
    // empty. A new StatEvent for each call reflects the scene and startup of that moment.
    const auto startupOf = [] {
        StatEvent stat("Probe");
        const auto* value = stat.newFormat().player_params->Find("tpe_startup");
        return value ? *value : std::optional<std::string>();
    };
    EXPECT_EQ(startupOf(), std::optional<std::string>("CalendarGameEventStartup"));
    // Without a startup the parameter is still sent, with an empty value; leaving the event's
    // scene is what removes it.
    record->startup = nullptr;
    EXPECT_EQ(startupOf(), std::optional<std::string>(""));
    world.scenes.sceneId = other->itemId;
    EXPECT_EQ(startupOf(), std::nullopt);
}

}  // namespace
}  // namespace tamrows::configs
