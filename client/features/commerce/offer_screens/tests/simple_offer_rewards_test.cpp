// What a simple offer's package shows beyond its own rewards: the extra awards of a live
// expedition offer node that started the player's record, and the extra rewards of a running
// event's offer start-up naming the offer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "client/features/commerce/offer_screens/simple_offer_screen.h"
#include "client/features/expeditions/behaviours/expedition_node_offer.h"
#include "client/features/expeditions/runtime/tests/support/expedition_world.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/live/events/game_event_data.h"
#include "shared/configs/live/events/game_event_progress.h"
#include "shared/configs/live/expeditions/tests/support/expedition_world.h"
#include "shared/configs/live/expeditions/trade_nodes.h"
#include "shared/configs/live/offers/simple_offers.h"
#include "shared/modules/commerce/offers.h"
#include "shared/modules/events/game_events.h"

namespace tamrows::client::testing {
namespace {

using configs::ItemStack;

// The stacks with their amounts (stack equality leaves the amount out).
std::vector<std::tuple<configs::StackType, std::int32_t, std::int32_t>> Amounts(const std::vector<ItemStack>& stacks) {
    // The tuples keep the order of the stacks, so comparing two results also checks where an extra
    // lands. Cash(10) and Cash(3) differ here, though as bare stacks they would compare equal.
    std::vector<std::tuple<configs::StackType, std::int32_t, std::int32_t>> out;
    for (const ItemStack& stack : stacks) out.emplace_back(stack.type, stack.index, stack.amount);
    return out;
}

// A running expedition whose root is an offer node of the simple offer (extra award: 3 cash), an
// event whose offer start-ups name the offer (extra: 7 money) and another offer (extra: 9 money),
// and the offers and events modules on the profile.
class SimpleRewardsWorld {
public:
    SimpleRewardsWorld() {
        w.profile.Add(offers);
        w.profile.Add(events);
        offer = configs::testing::MakeItem<configs::SimpleOffer>(0x6301, "Simple");
        other = configs::testing::MakeItem<configs::SimpleOffer>(0x6302, "Other");
        node = configs::testing::MakeNode<configs::ENodeOffer>(1, "offer node");
        node->offer = offer;
        node->extraAwards = {ItemStack::Cash(3)};
        expedition = configs::testing::MakeExpedition(930, {node});
        running = std::make_shared<configs::ExpeditionProgress>();
        // The progress goes in before Start and Refresh, so both run with the expedition already
        // under way for this player. The first test asserts the outcome, exactly one live offer
        // node, before it looks at rewards.
        w.expedition.expeditions.Set(expedition, running);
        w.Start({expedition}).Refresh();
        // The offers module finds records through the loaded configs.
        w.entities.world.configs->Reload({w.entities.world.home, w.entities.world.lagoon, expedition, offer, other});

        gameEvent = configs::testing::MakeItem<configs::GameEventData>(0x6310, "event");
        // The start-up naming the tested offer must stay first, because the second test clears its
        // rewards through offers[0].
        configs::GameEventOfferStartup mine;
        mine.offer = offer;
        mine.extraRewards = {ItemStack::Money(7)};
        // A decoy inside the same event: its 9 money must not turn up in a result. Code that took
        // every start-up of a running event would give 7 and 9 money, and the cases with an active
        // event would fail.
        configs::GameEventOfferStartup theirs;
        theirs.offer = other;
        theirs.extraRewards = {ItemStack::Money(9)};
        gameEvent->offers = {mine, theirs};
    }

    // The player's record of the offer, started by `starter` (none: no record).
    void Record(std::shared_ptr<korv::GameItemOrComponent> starter) {
        auto info = std::make_shared<configs::OfferInfo>();
        info->state = configs::OfferState::Active;
        info->starter = std::move(starter);
        offers.offers.Set(offer, info);
    }
    void Event(configs::GameEventProgressState state) {
        auto progress = std::make_shared<configs::GameEventProgress>();
        // The same event object is both the map key and progress->key, which ties the progress to
        // the start-ups set in the constructor.
        progress->key = gameEvent;
        progress->state = state;
        events.events.Set(gameEvent, progress);
    }

    ExpeditionWorld w;
    modules::Offers offers;
    modules::GameEvents events;
    std::shared_ptr<configs::SimpleOffer> offer, other;
    std::shared_ptr<configs::ENodeOffer> node;
    std::shared_ptr<configs::ExpeditionData> expedition;
    std::shared_ptr<configs::ExpeditionProgress> running;
    std::shared_ptr<configs::GameEventData> gameEvent;
};

TEST(SimpleOfferRewards, ExtraRewardsOfTheOffersNodeAndRunningEventsFollowThePackagesOwn) {
    const std::vector<ItemStack> own = {ItemStack::Cash(10), ItemStack::Experience(5)};
    const auto cash3 = ItemStack::Cash(3);
    const auto money7 = ItemStack::Money(7);
    // Who the record names as its starter. None also stands for the cases that have no record at
    // all, so it has no meaning of its own there.
    enum class Starter { None, Node, Other };
    const struct {
        const char* name;
        bool record;
        Starter starter;
        configs::GameEventProgressState event;
        // Compared in order: the package's own stacks, then the node's award, then the event's.
        std::vector<ItemStack> expected;
    } cases[] = {
        {"no record, no event", false, Starter::None, configs::GameEventProgressState::None, own},
        {"started by the live node", true, Starter::Node, configs::GameEventProgressState::None, {own[0], own[1], cash3}},
        {"started by something else", true, Starter::Other, configs::GameEventProgressState::None, own},
        {"a running event, no record", false, Starter::None, configs::GameEventProgressState::Active, {own[0], own[1], money7}},
        {"a completed event", false, Starter::None, configs::GameEventProgressState::Completed, own},
        {"node first, then the event", true, Starter::Node, configs::GameEventProgressState::Active,
         {own[0], own[1], cash3, money7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case, so a record or event progress set by one case can't add
        // rewards to the next.
        SimpleRewardsWorld world;
        // Without a live node the cases that expect no node award would pass for the wrong reason,
        // so this stops the test first.
        ASSERT_EQ(world.w.system->ActiveNodesOfType<ExpeditionNodeOffer>().size(), 1u) << "the offer node is live";
        if (c.record) {
            // Both branches are cast to the base pointer because the node and the other offer have
            // different types. The other offer serves as a starter that is real but is not the
            // node.
            world.Record(c.starter == Starter::Node    ? std::shared_ptr<korv::GameItemOrComponent>(world.node)
                         : c.starter == Starter::Other ? std::shared_ptr<korv::GameItemOrComponent>(world.other)
                                                       : nullptr);
        }
        // For None no progress is stored at all, so those cases cover a missing event and not one
        // stored with the state None.
        if (c.event != configs::GameEventProgressState::None) world.Event(c.event);
        EXPECT_EQ(Amounts(SimpleOfferView::ProcessSimpleOfferRewards(own, world.offer.get())), Amounts(c.expected));
        // The record and the event of the case are still in place here, so this shows that a null
        // offer skips both sources of extras.
        EXPECT_EQ(Amounts(SimpleOfferView::ProcessSimpleOfferRewards(own, nullptr)), Amounts(own)) << "no offer: the package's own";
    }
}

TEST(SimpleOfferRewards, ANodeOrStartUpWithoutExtrasAddsNothing) {
    SimpleRewardsWorld world;
    // The node and the event are shared objects, so clearing their lists after the world is built
    // still changes what the running expedition and the event offer.
    world.node->extraAwards.clear();
    world.gameEvent->offers[0].extraRewards.clear();
    world.Record(world.node);
    world.Event(configs::GameEventProgressState::Active);
    const std::vector<ItemStack> own = {ItemStack::Cash(10)};
    // Both conditions for extras hold, a record started by the live node and an active event, but
    // their lists are empty. The decoy start-up still has its 9 money, so picking the wrong
    // start-up would fail here.
    EXPECT_EQ(Amounts(SimpleOfferView::ProcessSimpleOfferRewards(own, world.offer.get())), Amounts(own));
}

}  // namespace
}  // namespace tamrows::client::testing
