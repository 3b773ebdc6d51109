/*
 * Drives the module through its requests and direct calls on a prepared world, then checks the
 * failure text, the event chosen or the state left behind. The cases are independent: each builds
 * its own events from components and adds them to the fixture's world. Where a rule depends on the
 * history of an event, the test makes that history first, by starting and stopping a run or by
 * writing a progress record by hand.
 */
#include "shared/modules/events/game_events.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shared/configs/catalog/tests/support/failure_of.h"
#include "shared/configs/itemsmap/items_map.h"
#include "shared/configs/live/events/timepressing_event_chain.h"
#include "shared/modules/events/tests/support/game_events_test_fixture.h"
#include "shared/profile/status.h"

// The game-events module's requests on running events: component requests, parallel starts,
// validation of chains and the shop's buy request (its runs and events: game_events_test.cpp).
namespace tamrows::modules {
namespace {

using configs::GameEventProgressState;
using configs::testing::FailureOf;
using configs::testing::InRequest;
using testing::GameEventsTest;
using testing::MakeComponent;
using testing::MakeEvent;

// The player's requests on a component's event: every one refuses an event that does not run,
// since outside a run the component storages are null.
TEST_F(GameEventsTest, ComponentRequestsRequireTheEventActive) {
    // The file ids 1 to 4 differ because a run keeps its component storages by file id.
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
    // The lambdas hold the request objects by reference, so the same six requests are sent both
    // before the start and after the end.
    const std::vector<std::pair<const char*, std::function<void()>>> requests = {
        {"CollectBattlePassReward", [&] { world.Answer<Inventory::RewardsResponse>(collect); }},
        {"Buy", [&] { world.Answer<Inventory::RewardsResponse>(buy); }},
        {"BuyRandomShop", [&] { world.Answer<Inventory::RewardsResponse>(buyRandom); }},
        {"RefreshRandomShop", [&] { world.Run(refresh); }},
        {"ClaimReward", [&] { world.Answer<Inventory::RewardsResponse>(claim); }},
        {"UpdateEvent", [&] { world.Run(update); }},
    };
    for (const auto& [name, run] : requests) EXPECT_EQ(FailureOf(run), "Event is not active") << name << " before the start";
    // Started and stopped at once, the event now has a progress record in the Completed state. A
    // check that merely looked for a record would let the second round through.
    world.StartEvent(startup);
    world.StopEvent(gameEvent);
    for (const auto& [name, run] : requests) EXPECT_EQ(FailureOf(run), "Event is not active") << name << " after the end";
}

TEST_F(GameEventsTest, AParallelStartTakesTheNeverStartedEventOfHigherPriority) {
    auto low = MakeComponent<configs::ParallelGameEventStartup>(1, "low");
    low->priority = 1;
    auto high = MakeComponent<configs::ParallelGameEventStartup>(1, "high");
    high->priority = 5;
    // The low one is added first, so picking the first event found would give the wrong answer.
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
    // The high one still has priority 5 against 1, yet the low one is picked: never having been
    // started counts before priority.
    InRequest(7, [&] { started = world.events().TryStartParallelEvent(configs::StartGameEventType::ParallelStartNext, nullptr); });
    EXPECT_EQ(started, low);
}

TEST_F(GameEventsTest, ValidationComputesTheChainShiftOnceAndDropsStoragesOfEndedRuns) {
    auto chain = configs::testing::MakeItem<configs::TimepressingEventChain>(0x600, "chain");
    chain->startTime = world.now();
    // Three items of 3 days each make a chain of 9 days.
    for (int i = 0; i < 3; ++i) chain->defaultChain.items.push_back({nullptr, korv::Duration::Days(3)});
    chain->defaultChain.name = "main";
    world.extraItems.push_back(chain);
    auto startup = world.Calendar(1, 5);
    // Set before ServerCreate, which computes the shift from the account's age against the chain's
    // start.
    auto gameEvent = world.AddEvent(MakeEvent(0x509, {startup}));
    // The account was made 7 days after the chain started: V = -7 days.
    world.profile->GetModule<Status>(false).created = world.now() + korv::Duration::Days(7);

    GameEvents& module = world.events();
    // Written by hand because StopEvent would already have dropped the storages. This is a
    // Completed record that still holds both kinds, the event's own extra and a component slot.
    auto record = std::make_shared<configs::GameEventProgress>();
    record->state = GameEventProgressState::Completed;
    record->extra.GetOrCreateNew<configs::LeaderboardSystemStorage>();
    record->comps.Set(startup->fileId, std::make_shared<korv::AnyObjectWrapper>());
    module.events.Set(gameEvent, record);
    module.ServerCreate();
    // Two whole items of 3 days fit into the 7 days, so the shift is -6 days and not -7.
    EXPECT_EQ(module.chainShift, korv::Duration::Days(-6));
    EXPECT_EQ(module.chainName, std::optional<std::string>("main"));
    // The record itself stays in the module, so the event's history is kept while its storages go.
    EXPECT_EQ(record->comps.Count(), 0);
    EXPECT_FALSE(record->extra.HasValue());

    // A value the computation would not give: computing again would bring back -6 days.
    module.chainShift = korv::Duration::Days(1);
    module.Validate();
    EXPECT_EQ(module.chainShift, korv::Duration::Days(1)) << "computed once";
}

// The shop's buy request names its item by value: the item must survive the request's document, or
// the server's shop finds none of its own and sells nothing.
TEST_F(GameEventsTest, TheBuyRequestCarriesItsShopItemThroughItsDocument) {
    GameEvents::Buy sent;
    sent.shopItem.price = configs::ItemStack::Money(3);
    // Two rewards of different kinds, so that a lost or swapped entry shows in the comparison.
    sent.shopItem.rewards = {configs::ItemStack::Cash(2), configs::ItemStack::Money(1)};
    sent.shopItem.count = 2;
    GameEvents::Buy received;
    korv::Serialization::Deserialize(korv::Serialization::Serialize(sent), received);
    EXPECT_TRUE(received.shopItem.SameAs(sent.shopItem));
    // Checked on its own, so the test does not rely on SameAs to compare the count.
    EXPECT_EQ(received.shopItem.count, 2);
}

}  // namespace
}  // namespace tamrows::modules
