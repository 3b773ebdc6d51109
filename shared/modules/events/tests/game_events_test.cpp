#include "shared/modules/events/game_events.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shared/configs/catalog/tests/support/failure_of.h"
#include "shared/configs/itemsmap/items_map.h"
#include "shared/configs/live/events/timepressing_event_chain.h"
#include "shared/modules/events/tests/support/game_events_world.h"
#include "shared/profile/status.h"

namespace tamrows::modules {
namespace {

using configs::GameEventProgressState;
using configs::testing::FailureOf;
using configs::testing::InRequest;
using testing::GameEventsWorld;
using testing::MakeComponent;
using testing::MakeEvent;

// A module event only the tests raise.
struct Ping {
    std::int32_t value = 0;
};

// Counts the pings it receives while its event runs.
class PingCounter : public configs::GameEventComponent, public configs::IGameEventEventListener<Ping> {
public:
    mutable std::int32_t received = 0;
    void CheckEvent(configs::GameEventProgress&, const Ping&, bool& changed) const override {
        ++received;
        changed = true;
    }
};

// Writes a value into its own storage when its run starts.
class MarkingComponent : public configs::GameEventComponent {
public:
    void EventStarted(configs::GameEventProgress& progress) const override {
        progress.GetComponentStorage(fileId)->GetOrCreateNew<configs::LeaderboardSystemStorage>().score = 7;
    }
};

class GameEventsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { GameEvents::RegisterEventType<Ping>(); }

    GameEventsWorld world;
};

TEST_F(GameEventsTest, ALaunchIdRunsOnceAndAHigherOneRestartsFromFreshStorages) {
    auto first = world.Calendar(1, 5);
    auto next = world.Calendar(2, 6);
    auto marking = MakeComponent<MarkingComponent>(3, "marking");
    auto gameEvent = world.AddEvent(MakeEvent(0x500, {first, next, marking}));

    world.StartEvent(first);
    configs::GameEventProgress* record = world.events().GetProgress(*gameEvent);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->relaunchId, 5);
    EXPECT_EQ(record->startup, first);
    EXPECT_EQ(FailureOf([&] { world.StartEvent(first); }), "Event cannot be relaunched") << "while the run is Active";
    world.StopEvent(gameEvent);
    EXPECT_EQ(FailureOf([&] { world.StartEvent(first); }), "Event cannot be relaunched") << "the launch id was used";

    // Something the completed run left behind must not survive into the next run.
    auto leftover = std::make_shared<korv::AnyObjectWrapper>();
    leftover->GetOrCreateNew<configs::LeaderboardSystemStorage>().score = 99;
    record->comps.Set(marking->fileId, leftover);
    world.StartEvent(next);
    EXPECT_EQ(record->state, GameEventProgressState::Active);
    EXPECT_EQ(record->relaunchId, 6);
    EXPECT_EQ(record->startup, next);
    EXPECT_EQ(record->comps.Count(), 3) << "one fresh slot per component";
    EXPECT_EQ(record->GetComponentStorage(marking->fileId)->TryGetPtr<configs::LeaderboardSystemStorage>()->score, 7);
    EXPECT_EQ(world.TakeEvents("Game event start").size(), 2u);
}

TEST_F(GameEventsTest, StoppingCompletesTheRunAndDropsEveryStorage) {
    auto startup = world.Calendar(1, 5);
    auto marking = MakeComponent<MarkingComponent>(2, "marking");
    auto gameEvent = world.AddEvent(MakeEvent(0x501, {startup, marking}));
    EXPECT_EQ(FailureOf([&] { world.StopEvent(gameEvent); }), "Event is not active") << "never started";

    world.StartEvent(startup);
    configs::GameEventProgress& record = *world.events().GetProgress(*gameEvent);
    ASSERT_NE(record.GetComponentStorage(marking->fileId), nullptr);
    world.StopEvent(gameEvent);
    EXPECT_EQ(record.state, GameEventProgressState::Completed);
    for (const auto& component : gameEvent->elements) {
        EXPECT_EQ(record.GetComponentStorage(component->fileId), nullptr) << static_cast<int>(component->fileId);
    }
    EXPECT_FALSE(record.extra.HasValue());
    EXPECT_EQ(FailureOf([&] { world.StopEvent(gameEvent); }), "Event is not active") << "already completed";
}

TEST_F(GameEventsTest, TutorialMarksTakeTheIndexModuloThirtyTwo) {
    auto startup = world.Calendar(1, 5);
    auto gameEvent = world.AddEvent(MakeEvent(0x502, {startup}));
    auto never = world.AddEvent(MakeEvent(0x503, {world.Calendar(1, 5)}));
    world.StartEvent(startup);
    for (const auto& [target, index] : {std::pair{gameEvent, 33}, std::pair{gameEvent, 4}, std::pair{never, 2}}) {
        GameEvents::MarkGameEventTutorialAsViewed request;
        request.evt = target;
        request.tutorialIndex = index;
        world.Run(request);
    }
    EXPECT_EQ(world.events().GetProgress(*gameEvent)->tutorialMask, 0b10010);
    EXPECT_EQ(world.events().GetProgress(*never), nullptr) << "an event never started gets no record";
}

TEST_F(GameEventsTest, ServerEventsReachOnlyActiveEventsAndTheirComponents) {
    auto runningCounter = MakeComponent<PingCounter>(2, "counter");
    auto endedCounter = MakeComponent<PingCounter>(2, "counter");
    auto runningStartup = world.Calendar(1, 5);
    auto endedStartup = world.Calendar(1, 5);
    auto running = world.AddEvent(MakeEvent(0x504, {runningStartup, runningCounter}));
    auto ended = world.AddEvent(MakeEvent(0x505, {endedStartup, endedCounter}));
    world.StartEvent(runningStartup);
    world.StartEvent(endedStartup);
    world.StopEvent(ended);

    InRequest(7, [&] { korv::ModuleBase::DispatchServerEvent(Ping{1}); });
    EXPECT_EQ(runningCounter->received, 1);
    EXPECT_EQ(endedCounter->received, 0);
    EXPECT_TRUE(world.events().IsActive(*running));
}

// The player's requests on a component's event: every one refuses an event that does not run,
// since outside a run the component storages are null.
TEST_F(GameEventsTest, ComponentRequestsRequireTheEventActive) {
    auto startup = world.Calendar(1, 5);
    auto pass = MakeComponent<configs::GameEventBattlePassSystem>(2, "pass");
    auto shop = MakeComponent<configs::GameEventShopSystem>(3, "shop");
    auto randomShop = MakeComponent<configs::GameEventRandomShopSystem>(4, "random");
    auto gameEvent = world.AddEvent(MakeEvent(0x506, {startup, pass, shop, randomShop}));

    GameEvents::CollectBattlePassReward collect;
    collect.system = pass;
    GameEvents::Buy buy;
    buy.shop = shop;
    GameEvents::BuyRandomShop buyRandom;
    buyRandom.shop = randomShop;
    GameEvents::RefreshRandomShop refresh;
    refresh.shop = randomShop;
    GameEvents::ClaimReward claim;
    claim.component = pass;
    GameEvents::UpdateEvent update;
    update.gameEvent = gameEvent;
    const std::vector<std::pair<const char*, std::function<void()>>> requests = {
        {"CollectBattlePassReward", [&] { world.Answer<Inventory::RewardsResponse>(collect); }},
        {"Buy", [&] { world.Answer<Inventory::RewardsResponse>(buy); }},
        {"BuyRandomShop", [&] { world.Answer<Inventory::RewardsResponse>(buyRandom); }},
        {"RefreshRandomShop", [&] { world.Run(refresh); }},
        {"ClaimReward", [&] { world.Answer<Inventory::RewardsResponse>(claim); }},
        {"UpdateEvent", [&] { world.Run(update); }},
    };
    for (const auto& [name, run] : requests) EXPECT_EQ(FailureOf(run), "Event is not active") << name << " before the start";
    world.StartEvent(startup);
    world.StopEvent(gameEvent);
    for (const auto& [name, run] : requests) EXPECT_EQ(FailureOf(run), "Event is not active") << name << " after the end";
}

TEST_F(GameEventsTest, AParallelStartTakesTheNeverStartedEventOfHigherPriority) {
    auto low = MakeComponent<configs::ParallelGameEventStartup>(1, "low");
    low->priority = 1;
    auto high = MakeComponent<configs::ParallelGameEventStartup>(1, "high");
    high->priority = 5;
    world.AddEvent(MakeEvent(0x507, {low}));
    auto highEvent = world.AddEvent(MakeEvent(0x508, {high}));
    configs::ItemsMap::CreateSystem();

    std::shared_ptr<configs::GameEventStartup> started;
    InRequest(7, [&] { started = world.events().TryStartParallelEvent(configs::StartGameEventType::ParallelStartNext, nullptr); });
    EXPECT_EQ(started, high);
    EXPECT_TRUE(world.events().IsActive(*highEvent));
    EXPECT_FALSE(world.events().CanStartParallelEvent()) << "a parallel run is not a calendar run";

    // Once the high one ran, the never-started low one goes first.
    world.StopEvent(highEvent);
    InRequest(7, [&] { started = world.events().TryStartParallelEvent(configs::StartGameEventType::ParallelStartNext, nullptr); });
    EXPECT_EQ(started, low);
}

TEST_F(GameEventsTest, ValidationComputesTheChainShiftOnceAndDropsStoragesOfEndedRuns) {
    auto chain = configs::testing::MakeItem<configs::TimepressingEventChain>(0x600, "chain");
    chain->startTime = world.now();
    for (int i = 0; i < 3; ++i) chain->defaultChain.items.push_back({nullptr, korv::Duration::Days(3)});
    chain->defaultChain.name = "main";
    world.extraItems.push_back(chain);
    auto startup = world.Calendar(1, 5);
    auto gameEvent = world.AddEvent(MakeEvent(0x509, {startup}));
    // The account was made 7 days after the chain started: V = -7 days.
    world.profile->GetModule<Status>(false).created = world.now() + korv::Duration::Days(7);

    GameEvents& module = world.events();
    auto record = std::make_shared<configs::GameEventProgress>();
    record->state = GameEventProgressState::Completed;
    record->extra.GetOrCreateNew<configs::LeaderboardSystemStorage>();
    record->comps.Set(startup->fileId, std::make_shared<korv::AnyObjectWrapper>());
    module.events.Set(gameEvent, record);
    module.ServerCreate();
    EXPECT_EQ(module.chainShift, korv::Duration::Days(-6));
    EXPECT_EQ(module.chainName, std::optional<std::string>("main"));
    EXPECT_EQ(record->comps.Count(), 0);
    EXPECT_FALSE(record->extra.HasValue());

    module.chainShift = korv::Duration::Days(1);
    module.Validate();
    EXPECT_EQ(module.chainShift, korv::Duration::Days(1)) << "computed once";
}

// The shop's buy request names its item by value: the item must survive the request's document, or
// the server's shop finds none of its own and sells nothing.
TEST_F(GameEventsTest, TheBuyRequestCarriesItsShopItemThroughItsDocument) {
    GameEvents::Buy sent;
    sent.shopItem.price = configs::ItemStack::Money(3);
    sent.shopItem.rewards = {configs::ItemStack::Cash(2), configs::ItemStack::Money(1)};
    sent.shopItem.count = 2;
    GameEvents::Buy received;
    korv::Serialization::Deserialize(korv::Serialization::Serialize(sent), received);
    EXPECT_TRUE(received.shopItem.SameAs(sent.shopItem));
    EXPECT_EQ(received.shopItem.count, 2);
}

}  // namespace
}  // namespace tamrows::modules
