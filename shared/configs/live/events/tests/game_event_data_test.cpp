/*
 * Checks the decisions a game event config makes: who may see it, which start-up a run belongs to,
 * when it counts as passed, which offers apply and who hears a purchase. The tests build events
 * from components, reload the configs so that these can be looked up, and then start runs in the
 * world or hand in a local progress record. Component storage and extra rewards depend on that
 * record's state and start-up, while level, edition and experience come from the world. Several
 * tables change one event or world between cases, so each case sets or measures everything it
 * relies on.
 */
#include <gtest/gtest.h>

#include "shared/configs/itemsmap/precomputed_items_cache.h"
#include "shared/configs/live/abtests/ab_test_actions.h"
#include "shared/configs/live/abtests/ab_tests_data.h"
#include "shared/configs/live/events/event_currency.h"
#include "shared/configs/live/events/game_event_data.h"
#include "shared/configs/live/events/game_event_startups.h"
#include "shared/configs/live/events/tests/support/event_world.h"
#include "shared/configs/live/offers/payment_records.h"
#include "shared/configs/live/offers/simple_offers.h"

namespace tamrows::configs {
namespace {

using korv::Duration;
using korv::Timestamp;
using testing::MakeComponent;
using testing::MakeEvent;

// A day in seconds, the unit the timestamps count in. The largest product used here, 130 * 86400 =
// 11,232,000, fits easily in 32 bits.
constexpr std::int32_t kDay = 86400;

// A component that counts the offer purchases handed to it.
class PurchaseCounter : public GameEventComponent, public IGameEventEventListener<OfferPurchaseEvent> {
public:
    // Mutable because events are delivered to components through a const method.
    mutable std::int32_t seen = 0;
    // Leaves the bool untouched, so a changed flag seen by the test comes from the event's own
    // handling of the purchase and not from this listener.
    void CheckEvent(GameEventProgress&, const OfferPurchaseEvent&, bool&) const override { ++seen; }
    BOOST_DESCRIBE_CLASS(PurchaseCounter, (GameEventComponent), (), (), ())
};

GameEventOfferStartup OfferEntry(std::shared_ptr<OfferBase> offer, std::vector<ItemStack> extraRewards) {
    GameEventOfferStartup entry;
    entry.offer = std::move(offer);
    entry.extraRewards = std::move(extraRewards);
    return entry;
}

class GameEventDataTest : public testing::EventTest {
protected:
    // The clock starts at day 100, so start dates such as day 105 or 110 lie ahead.
    GameEventDataTest() : EventTest(Timestamp(100 * kDay)) {}
};

TEST_F(GameEventDataTest, BaseRequirementOfLevelsEditionsAndExperience) {
    auto event = MakeEvent(0x100, {});
    auto npe = testing::MakeItem<NewPlayerExperienceConfig>(0x300, "npe");
    npe->validGameEvents = {{event, nullptr}};
    configs.Reload({event, npe});
    struct Case {
        std::int32_t minLevel, maxLevel, level;
        // Read as bits: 2 alone shuts out the global edition, 3 lets it in, and -1 has every bit
        // set, so any edition passes.
        std::int32_t editions;
        bool inExperience;
        const RequirementType* blocker;  // null: met
    };
    // Both level bounds are inclusive: with 10 to 15, level 15 passes and 16 is too late. An
    // experience that lists the event lifts the level bounds but not the edition check, as the
    // last two cases show with the same level 5.
    const Case cases[] = {
        {10, 0, 5, -1, false, &RequirementType::Level},
        {10, 0, 99, -1, false, nullptr},  // maxLevel 0: no upper bound
        {10, 15, 16, -1, false, &RequirementType::TimeOut},
        {10, 15, 15, -1, false, nullptr},
        {10, 0, 20, 2, false, &RequirementType::Fixed},  // China only, in the global edition
        {10, 0, 20, 3, false, nullptr},
        {10, 0, 5, -1, true, nullptr},  // the experience accepts it: no level bounds
        {10, 0, 5, 2, true, &RequirementType::Fixed},
    };
    for (const Case& c : cases) {
        // The event is changed in place after the reload, and the requirement is asked for again
        // in each case, so every field a case depends on must be set here.
        event->minLevel = c.minLevel;
        event->maxLevel = c.maxLevel;
        event->eventBuildAvailability = static_cast<korv::BuildVersion::Build>(c.editions);
        world.inventory().level = c.level;
        world.scenes.npe = c.inExperience ? npe : nullptr;
        const Requirement requirement = event->GetBaseRequirement();
        // Requirement types are shared objects compared by address; a met requirement has the type
        // None.
        EXPECT_EQ(&requirement.type(), c.blocker ? c.blocker : &RequirementType::None) << c.level << " " << c.editions;
        if (c.blocker == &RequirementType::Fixed) {
            EXPECT_EQ(requirement.ToLString(), nullptr) << "no text";
        }
    }
    // The edition that was refused above passes once the world itself runs as that edition.
    world.status().currentBuild = korv::BuildVersion::Build::China;
    event->eventBuildAvailability = korv::BuildVersion::Build::China;
    EXPECT_TRUE(event->BuildRequirement().met());
}

TEST_F(GameEventDataTest, UnsupportedOperationsFailWithTheirMessages) {
    auto component = MakeComponent<GameEventComponent>(1, "component");
    auto event = MakeEvent(0x100, {component});
    configs.Reload({event});
    GameEventProgress record;
    struct Interact interact;
    InteractWithComponent interactWithComponent;
    struct Case {
        std::function<void()> action;
        const char* failure;
    };
    const Case cases[] = {
        {[&] { event->ClaimReward(record); }, "Unable to claim reward for this event"},
        {[&] { event->UpdateEvent(record); }, "Unable to claim reward for this event"},
        {[&] { event->Interact(record, interact); }, "Unable to interact with this event"},
        {[&] { component->ClaimReward(); }, "Cannot claim reward for this component"},
        {[&] { component->Interact(interactWithComponent); }, "Cannot interact with this component"},
    };
    for (const Case& c : cases) EXPECT_EQ(testing::FailureOf(c.action), c.failure);
    // The other component hooks have defaults that do not fail: completion is already finished
    // when it returns, and no exclamation mark is asked for.
    GameEventCompletionResponse response;
    EXPECT_TRUE(component->EventCompleted(record, response).IsCompleted());
    EXPECT_FALSE(component->NeedShowExclamationMark());
    EXPECT_TRUE(event->hudIcon());
}

TEST_F(GameEventDataTest, ComponentStorageFollowsTheRunState) {
    auto calendar = MakeComponent<CalendarGameEventStartup>(1, "calendar");
    auto component = MakeComponent<GameEventComponent>(2, "component");
    auto event = MakeEvent(0x100, {calendar, component}, "spring");
    configs.Reload({event});
    const std::string notActive = "Game event spring is not active";

    // The flag says whether the storage is required. With true, a missing run is an error naming
    // the event; with false, the same situation gives null.
    EXPECT_EQ(testing::FailureOf([&] { component->GetComponentStorage(true); }), notActive) << "no record";
    EXPECT_EQ(component->GetComponentStorage(false), nullptr);
    EXPECT_EQ(event->GetStorage<AdminGameEventStartupData>(), nullptr);

    GameEventProgress& record = world.events.Start(*calendar);
    // Removing the slot forces the next request to make it anew, so the check does not depend on
    // what the start had already created.
    record.comps.Remove(component->fileId);
    korv::AnyObjectWrapper* slot = component->GetComponentStorage(true);
    ASSERT_NE(slot, nullptr) << "a missing slot is made while the run is active";
    // During a run the flag makes no difference: both calls give the same stored object, not two
    // copies.
    EXPECT_EQ(component->GetComponentStorageOrCreateEmpty<AdminGameEventStartupData>(false),
              component->GetComponentStorageOrCreateEmpty<AdminGameEventStartupData>(true));
    AdminGameEventStartupData* stored = nullptr;
    EXPECT_TRUE(component->TryGetComponentStorage(stored));
    // Written through one accessor and read through the other, which shows that both reach the
    // same event-wide storage in the record.
    event->GetStorage<AdminGameEventStartupData>()->endTime = Timestamp(5);
    AdminGameEventStartupData* extra = nullptr;
    ASSERT_TRUE(event->TryGetStorage(extra));
    EXPECT_EQ(extra->endTime, Timestamp(5));
    GameEventProgress* found = nullptr;
    // Returns the start-up and also sets the pointer to the stored record itself, so changes made
    // through it reach the run.
    EXPECT_EQ(component->GetCurrentStartup(found), calendar);
    EXPECT_EQ(found, &record);

    GameEventCompletionResponse response;
    // Stopping keeps the record but drops its component slots. The requests below must not bring
    // one back, which the final count of 0 confirms.
    world.events.Stop(*event, response);
    EXPECT_EQ(testing::FailureOf([&] { component->GetComponentStorage(true); }), notActive) << "completed";
    EXPECT_EQ(component->GetComponentStorage(false), nullptr);
    EXPECT_FALSE(component->TryGetComponentStorage(stored));
    EXPECT_EQ(record.comps.Count(), 0) << "nothing is created after the run";
}

TEST_F(GameEventDataTest, GameEventRequirementBlocksWhileNotActive) {
    auto calendar = MakeComponent<CalendarGameEventStartup>(1, "calendar");
    auto event = MakeEvent(0x100, {calendar});
    configs.Reload({event});
    Requirement waiting = Requirement::GameEvent(event.get());
    EXPECT_EQ(&waiting.type(), &RequirementType::GameEvent);
    // The text is the event's own caption member and not a copy, hence the comparison by address.
    EXPECT_EQ(waiting.ToLString().get(), &event->caption) << "explained by the caption";
    // Without an event there is nothing to wait for, so the requirement is met.
    EXPECT_TRUE(Requirement::GameEvent(nullptr).met());
    world.events.Start(*calendar);
    EXPECT_TRUE(Requirement::GameEvent(event.get()).met());
}

TEST_F(GameEventDataTest, StartupOfARecordAndTheNextDatedStart) {
    auto first = MakeComponent<CalendarGameEventStartup>(1, "first");
    first->startDate = Timestamp(110 * kDay);
    first->endDate = Timestamp(120 * kDay);
    auto second = MakeComponent<CalendarGameEventStartup>(2, "second");
    second->startDate = Timestamp(110 * kDay);
    second->endDate = Timestamp(121 * kDay);
    second->extra.overrideLaunchId = true;
    // This launch id is what ties a record to this start-up; the record below carries 7 and finds
    // it, while 8 belongs to none of the three.
    second->extra.overriddenLaunchId = 7;
    auto open = MakeComponent<CalendarGameEventStartup>(3, "open");
    // The earliest start of the three, but it has no end date, so day 105 must lose to the day 110
    // shared by the other two.
    open->startDate = Timestamp(105 * kDay);
    auto event = MakeEvent(0x100, {first, second, open});
    configs.Reload({event});

    GameEventProgress record;
    record.timeStart = Timestamp(50);
    record.relaunchId = 7;
    EXPECT_EQ(event->GetStartup(record), second) << "found by its launch id";
    record.relaunchId = 8;
    EXPECT_EQ(event->GetStartup(record), nullptr);
    // The record needs its event to look up the start-up and thereby the end time. Launch id 8
    // still matches nothing, so the end falls back to the start time 50.
    record.key = event;
    EXPECT_EQ(record.timeEnd(), Timestamp(50)) << "no start-up: the run ends at its start";

    // A start-up without an end date is never upcoming; equal starts go to the later component.
    const auto [startup, time] = event->GetNextCalendarStartup();
    EXPECT_EQ(startup, second);
    EXPECT_EQ(time, Timestamp(110 * kDay));
}

TEST_F(GameEventDataTest, PassedEventsAndComponentLookups) {
    auto calendar = MakeComponent<CalendarGameEventStartup>(1, "calendar");
    calendar->endDate = Timestamp(100 * kDay);
    auto premium = MakeComponent<GameEventCurrencySystem>(2, "premium");
    premium->currencyType = EventCurrencyType::Premium;
    auto basic = MakeComponent<GameEventCurrencySystem>(3, "basic");
    auto event = MakeEvent(0x100, {calendar, premium, basic});
    configs.Reload({event});
    // An event is passed from 30 days after its last end: with the end at day 100, day 129 is too
    // early and day 130 is enough.
    EXPECT_FALSE(event->IsPassedEvent(Timestamp(129 * kDay)));
    EXPECT_TRUE(event->IsPassedEvent(Timestamp(130 * kDay)));
    EXPECT_TRUE(MakeEvent(0x101, {})->IsPassedEvent(Timestamp(0))) << "no start-ups";
    // A chain start-up carries no calendar date, so even the latest time does not make the event
    // passed.
    EXPECT_FALSE(MakeEvent(0x102, {MakeComponent<ChainGameEventStartup>(1)})->IsPassedEvent(Timestamp::Never));
    EXPECT_EQ(event->GetCurrencySystem(EventCurrencyType::Premium), premium);
    EXPECT_EQ(event->GetCurrencySystem(EventCurrencyType::Items), premium) << "else the first";
    EXPECT_EQ(MakeEvent(0x103, {})->GetCurrencySystem(EventCurrencyType::Items), nullptr);
}

TEST_F(GameEventDataTest, OffersOfARun) {
    auto chain = MakeComponent<ChainGameEventStartup>(1, "chain");
    auto calendar = MakeComponent<CalendarGameEventStartup>(2, "calendar");
    auto replaced = MakeComponent<CalendarGameEventStartup>(3, "replaced");
    auto event = MakeEvent(0x100, {chain, calendar, replaced});
    // The three offer lists have different lengths, 1, 2 and 3, but the checks compare addresses:
    // GetOffers returns a reference to the list in force, and its owner must outlive the use.
    event->offers.resize(1);
    chain->overrideOffers.emplace(2);
    auto action = MakeComponent<ABTestActionReplaceEventOffers>(1, "action");
    action->startup = replaced;
    action->offers.resize(3);
    auto test = testing::MakeItem<ABTestDummy>(0x300, "test");
    test->selector.algorithm = ABTestGroupSelector::Algorithm::FinalFixedGroup;
    // Group 1 receives the replacing action and group 0 is the control group. Switching the number
    // later moves the player without another reload.
    test->selector.fixedGroup = 1;
    test->elements = {action};
    configs.Reload({event, test});
    System<ABTestsData>::CreateSystem();
    EXPECT_EQ(&event->GetOffers(nullptr), &event->offers);
    EXPECT_EQ(&event->GetOffers(calendar.get()), &event->offers);
    EXPECT_EQ(&event->GetOffers(chain.get()), &*chain->overrideOffers);
    EXPECT_EQ(&event->GetOffers(replaced.get()), &action->offers);
    test->selector.fixedGroup = 0;
    EXPECT_EQ(&event->GetOffers(replaced.get()), &event->offers) << "the control group keeps the event's";
    // The override is still present but empty, so GetOffers has to look at the content and not
    // only at whether the optional is set.
    chain->overrideOffers->clear();
    EXPECT_EQ(&event->GetOffers(chain.get()), &event->offers) << "empty override: the event's";
}

TEST_F(GameEventDataTest, OfferPurchasesPayTheRunsExtraRewards) {
    auto a = testing::MakeItem<SimpleOffer>(0x400, "a");
    auto b = testing::MakeItem<SimpleOffer>(0x401, "b");
    auto unlisted = testing::MakeItem<SimpleOffer>(0x402, "unlisted");
    auto calendar = MakeComponent<CalendarGameEventStartup>(1, "calendar");
    auto chain = MakeComponent<ChainGameEventStartup>(2, "chain");
    chain->overrideOffers = std::vector{OfferEntry(b, {ItemStack::Money(100)})};
    auto counter = MakeComponent<PurchaseCounter>(3, "counter");
    auto event = MakeEvent(0x100, {calendar, chain, counter});
    // Offer a is listed three times. Its rewards add up to 10 + 5 money and 1 cash, while the
    // entry without rewards and the entry without an offer contribute nothing.
    event->offers = {OfferEntry(a, {ItemStack::Money(10)}), OfferEntry(b, {ItemStack::Cash(2)}),
                     OfferEntry(a, {ItemStack::Money(5), ItemStack::Cash(1)}), OfferEntry(a, {}), OfferEntry(nullptr, {})};
    configs.Reload({event});
    struct Case {
        const GameEventStartup* startup;  // the run's; null: none stored
        std::shared_ptr<OfferBase> bought;
        std::int32_t money, cash;
        bool changed;
    };
    const Case cases[] = {
        {calendar.get(), a, 15, 1, true},  // two entries with extra rewards: both pay
        {calendar.get(), b, 0, 2, true},
        {calendar.get(), unlisted, 0, 0, false},
        {calendar.get(), nullptr, 0, 0, false},
        {nullptr, a, 15, 1, true},  // no start-up: the event's offers
        {chain.get(), b, 100, 0, true},  // the chain run's own offers instead of the event's
        {chain.get(), a, 0, 0, false},
    };
    for (const Case& c : cases) {
        // A fresh record per case keeps one case's start-up from deciding the offers of the next.
        GameEventProgress record;
        record.startup = c.startup ? std::dynamic_pointer_cast<GameEventStartup>(c.startup->SharedFromOwner()) : nullptr;
        // The cases share one inventory and one counter, so totals keep growing and only the
        // differences can be compared.
        const std::int32_t money = world.inventory().money(), cash = world.inventory().cash(), seen = counter->seen;
        bool changed = false;
        // The event pays first and its components are told afterwards, even when the purchase
        // matched no offer and nothing changed.
        DeliverToGameEvent(*event, record,
                           OfferPurchaseEvent{TransactionInfo(&TransactionSource::RealMoneyPurchase), c.bought, nullptr}, changed);
        const std::string label = (c.startup ? c.startup->name() : "none") + " " + (c.bought ? c.bought->name() : "null");
        EXPECT_EQ(world.inventory().money() - money, c.money) << label;
        EXPECT_EQ(world.inventory().cash() - cash, c.cash) << label;
        EXPECT_EQ(changed, c.changed) << label;
        EXPECT_EQ(counter->seen, seen + 1) << "components hear it after the event: " << label;
    }
}

TEST_F(GameEventDataTest, ItemsCacheListsParallelStartups) {
    // The component ids run against the order of the events, 2 in the first and 1 in the last, so
    // the result shows that the list follows the events and not the ids. The calendar start-up and
    // the event without components add no entry.
    auto first = MakeComponent<ParallelGameEventStartup>(2, "first");
    auto second = MakeComponent<ParallelGameEventStartup>(1, "second");
    configs.Reload({MakeEvent(0x100, {MakeComponent<CalendarGameEventStartup>(1), first}), MakeEvent(0x101, {}),
                    MakeEvent(0x102, {second})});
    const PrecomputedItemsCache cache(1);
    ASSERT_EQ(cache.parallelStartups.size(), 2u);
    EXPECT_EQ(cache.parallelStartups[0], first);
    EXPECT_EQ(cache.parallelStartups[1], second);
}

}  // namespace
}  // namespace tamrows::configs
