// The client offers' factory chain and the kinds' own triggers: forced showings of the daily
// offers, the piggy bank's milestones, the stamp card's announcements and an offer that waits for
// the others, on the test world with a profile holding the offers module and a clock the test
// moves; requests are recorded and played as local play's server plays them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "client/account/account_services.h"
#include "client/features/commerce/offers/active_offer.h"
#include "client/features/commerce/offers/offer_kinds.h"
#include "client/features/commerce/offer_screens/offer_screen_factory.h"
#include "client/features/commerce/payments/global_payment_system.h"
#include "client/gui/core/auto_screens.h"
#include "client/kernel/local_storage.h"
#include "client/kernel/trigger_system.h"
#include "client/screens/home/common/temporary_event_system.h"
#include "client/widgets/tests/support/widget_world.h"
#include "client/world/tests/support/world.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/live/offers/daily_offers.h"
#include "shared/configs/live/offers/lab_offer.h"
#include "shared/configs/live/offers/live_offer_kinds.h"
#include "shared/configs/live/offers/luck_dice_offer.h"
#include "shared/configs/live/offers/offer_chain.h"
#include "shared/configs/live/offers/other_offers.h"
#include "shared/configs/live/offers/piggy_bank_offer.h"
#include "shared/configs/live/offers/resource_spending_offers.h"
#include "shared/configs/live/offers/reward_offers.h"
#include "shared/configs/live/offers/simple_offers.h"
#include "shared/configs/live/offers/stamp_card_offer.h"
#include "shared/modules/commerce/offers.h"

namespace tamrows::client::testing {
namespace {

using korv::Duration;
using korv::Timestamp;

// The comparison is by exact dynamic type, so a kind derived from the expected one fails as well.
// That matters for the rows that expect the plain OfferSystem::ActiveOffer: a config caught by
// some line of the chain would yield a subclass and be noticed.
TEST(ActiveOfferFactory, TheFirstMatchingLineOfTheChainPicksTheKind) {
    struct Case {
        const char* config;
        std::shared_ptr<configs::OfferBase> offer;
        std::type_index kind;
    };
    // Each row is judged alone, so the order of the rows carries no meaning. The configs are bare
    // objects that were not loaded, so the choice has to come from the config's type and not from
    // its values. The last four rows are those no special line takes, the null config among them.
    const std::vector<Case> cases = {
        {"PiggyBankOffer", std::make_shared<configs::PiggyBankOffer>(), typeid(PiggybankActiveOffer)},
        {"LuckDiceOffer", std::make_shared<configs::LuckDiceOffer>(), typeid(LuckDiceActiveOffer)},
        {"DailyOffers", std::make_shared<configs::DailyOffers>(), typeid(DailyActiveOffer)},
        {"EnergyAwardOffer", std::make_shared<configs::EnergyAwardOffer>(), typeid(EnergyAwardActiveOffer)},
        {"AnyPurchaseBonusOffer", std::make_shared<configs::AnyPurchaseBonusOffer>(), typeid(AnyPurchaseActiveOffer)},
        // A derived config matches its base's line.
        {"AnyPurchaseBonusOfferStarter", std::make_shared<configs::AnyPurchaseBonusOfferStarter>(), typeid(AnyPurchaseActiveOffer)},
        {"AnyPurchaseLiveOffer", std::make_shared<configs::AnyPurchaseLiveOffer>(), typeid(AnyPurchaseActiveOffer)},
        {"StarterDailyBonus", std::make_shared<configs::StarterDailyBonus>(), typeid(StarterDailyBonusActiveOffer)},
        {"RacoonShopOffer", std::make_shared<configs::RacoonShopOffer>(), typeid(RacoonShopActiveOffer)},
        // An offer chain is a virtual offer too: its own line comes first.
        {"OfferChain", std::make_shared<configs::OfferChain>(), typeid(OfferChainActiveOffer)},
        {"LabOffer", std::make_shared<configs::LabOffer>(), typeid(LabActiveOffer)},
        {"EnergyMarathonOffer", std::make_shared<configs::EnergyMarathonOffer>(), typeid(EnergyMarathonActiveOffer)},
        {"StampCardBonusOffer", std::make_shared<configs::StampCardBonusOffer>(), typeid(StampCardActiveOffer)},
        {"RewardRushOffer", std::make_shared<configs::RewardRushOffer>(), typeid(OfferSystem::ActiveOffer)},
        {"CouponLiveOffer", std::make_shared<configs::CouponLiveOffer>(), typeid(OfferSystem::ActiveOffer)},
        {"SimpleOffer", std::make_shared<configs::SimpleOffer>(), typeid(OfferSystem::ActiveOffer)},
        {"no config", nullptr, typeid(OfferSystem::ActiveOffer)},
    };
    for (const Case& c : cases) {
        // A null config must still give a client offer of the base kind; a null result would stop
        // the test at the check below.
        const OfferSystem::ActiveOfferPtr made = OfferSystem::ActiveOfferFactory(c.offer);
        ASSERT_NE(made, nullptr) << c.config;
        // typeid gives the dynamic type for a reference to a polymorphic object. On the pointer
        // itself it would name the pointer type, the same for all rows.
        const OfferSystem::ActiveOffer& kind = *made;
        EXPECT_EQ(std::type_index(typeid(kind)), c.kind) << c.config;
    }
}

// An offer sold on its own that is not activated while any other offer is Active.
class WaitingSimpleOffer final : public configs::SimpleOffer {
public:
    // The answer is fixed, so whether the offer may be activated depends on the other records in
    // the module alone.
    bool waitOtherOffers() const override { return true; }

    // Describes the class to Boost.Describe with its base and with no members of its own.
    BOOST_DESCRIBE_CLASS(WaitingSimpleOffer, (configs::SimpleOffer), (), (), ())
};

// The test world with a profile holding the offers module, a clock at a fixed second, the trigger
// bus and an empty HUD list and popup queue; the offer screen slot counts the screens it opens.
class OfferKindsWorld {
public:
    // The members are already built when this body runs. It first brings the process-wide state to
    // a known start, because an earlier test in the same process may have left queue entries, HUD
    // events or stored values behind, then fills the profile and the screen slots.
    OfferKindsWorld() {
        IEconomyBalance::SetCurrent(balance);
        AutoScreens::ResetAll();
        TemporaryEventSystem::Reset();
        LocalStorage::Clear();
        profile.Add(offers);
        for (std::size_t row = 0; row < OfferScreenFactory::kRowCount; ++row) {
            // Every row gets the same counting opener, so a test need not know which row its offer
            // uses. The opener captures this, which is why the destructor has to reset the
            // factory. It returns an empty promise: the screen is counted but none exists.
            OfferScreenFactory::Register(static_cast<OfferScreenFactory::Row>(row), [this](const std::shared_ptr<configs::OfferBase>&) {
                ++screens;
                return std::shared_ptr<IGuiPromise>();
            });
        }
        // Made before a test builds its first offer, so the bus is there when the offer is
        // initialised.
        TriggerSystem::CreateSystem();
    }
    // Undoes the process-wide settings while the members are still alive: the openers that point
    // at this object are dropped and the current balance is unset before `balance` itself is
    // released.
    ~OfferKindsWorld() {
        OfferScreenFactory::Reset();
        AutoScreens::ResetAll();
        TemporaryEventSystem::Reset();
        LocalStorage::Clear();
        IEconomyBalance::SetCurrent(nullptr);
    }
    // Copying is ruled out because the registered openers hold the address of this one object.
    OfferKindsWorld(const OfferKindsWorld&) = delete;
    OfferKindsWorld& operator=(const OfferKindsWorld&) = delete;

    // Loads the configs and gives each a record in the module.
    void Load(const std::vector<std::shared_ptr<configs::OfferBase>>& configsOfOffers) {
        // The list is built anew on each call and holds the world's own two items plus the given
        // offers. A test that loads a second time therefore passes its earlier offers again, as
        // the daily test does.
        std::vector<std::shared_ptr<korv::GameItemBase>> items = {world.home, world.lagoon};
        for (const auto& offer : configsOfOffers) items.push_back(offer);
        world.configs->Reload(items);
    }
    // Puts one record into the module under the offer's item id and returns the same shared
    // object. Tests change its state, end or data in place afterwards, and the client offer made
    // from it meets the change at its next refresh or update.
    std::shared_ptr<configs::OfferInfo> Record(const std::shared_ptr<configs::OfferBase>& offer, configs::OfferState state,
                                               Timestamp ends) {
        auto record = std::make_shared<configs::OfferInfo>();
        record->state = state;
        record->ends = ends;
        offers.offers.Set(offer->itemId, record);
        return record;
    }
    // The client offer the chain makes for the record, initialised.
    OfferSystem::ActiveOfferPtr Make(const std::shared_ptr<configs::OfferBase>& offer, std::shared_ptr<configs::OfferInfo> record) {
        // Init does real work: it can already queue the offer, add it to the HUD or send a
        // request. Whatever Init should see, such as the record's values or the last showing time,
        // must be set before this call, and tests that count later showings call Forget after it.
        OfferSystem::ActiveOfferPtr made = OfferSystem::ActiveOfferFactory(offer);
        made->Init(offer, std::move(record));
        return made;
    }
    // Compares addresses, so another client offer made for the same config would not count as this
    // one.
    static bool Queued(const OfferSystem::ActiveOfferPtr& offer) {
        const auto& queue = AutoScreens::ShowLaterQueue;
        return std::any_of(queue.begin(), queue.end(), [&](const AutoScreens::Screen& s) { return s.get() == offer.get(); });
    }
    // Empties the queue of this offer between steps; otherwise a showing from an earlier step
    // would be read as a new one.
    static void Forget(const OfferSystem::ActiveOfferPtr& offer) { AutoScreens::RemoveAutoScreen(offer); }
    // Read from the clock at each call, so a time taken after Advance is later than one taken
    // before.
    Timestamp Now() const { return Timestamp(clock.now); }

    // Declared first and so destroyed last, after the world and the profile.
    std::shared_ptr<WidgetBalance> balance = std::make_shared<WidgetBalance>();
    World world;
    WidgetProfile profile;
    // The clock takes the profile in its constructor and must stay declared after it.
    TestGameClock clock{profile, 1'700'000'000};
    modules::Offers offers;
    // One count for all offers of the world, so a test with a second offer compares against a
    // value noted just before.
    int screens = 0;
};

// Two limits work together: the time since the last forced show and the number of shows in the
// run. Both are set small enough for four steps to meet each of them.
TEST(DailyActiveOffer, ForcedShowsAreRationedPerRunAndStopOnceClosed) {
    OfferKindsWorld w;
    auto daily = configs::testing::MakeItem<configs::DailyOffers>(0x7601, "Daily");
    daily->forceShow.isEnabled = true;
    daily->forceShow.showDuration = Duration::Hours(1);
    daily->forceShow.maxPerSession = 2;
    w.Load({daily});
    const OfferSystem::ActiveOfferPtr offer = w.Make(daily, w.Record(daily, configs::OfferState::Active, w.Now() + Duration::Days(1)));
    TriggerSystem& triggers = *TriggerSystem::Instance();

    // The first forced show may come at once; the next only after showDuration; maxPerSession caps the run.
    struct Step {
        // Counted from the previous step, so the four steps happen at minutes 0, 30, 60 and 180.
        std::int32_t advanceMinutes;
        Trigger trigger;
        int screens;
    };
    // At minute 0 the first show opens a screen. At 30 only half of the hour has passed, and the
    // other trigger does not get round the wait. At 60 exactly one hour has passed, which is
    // enough, and the count becomes 2. At 180 the time would allow a show, but maxPerSession is 2.
    const std::vector<Step> steps = {
        {0, Trigger::BankScreenClose, 1},     {30, Trigger::EnergyBankScreenClose, 1}, {30, Trigger::EnergyBankScreenClose, 2},
        {120, Trigger::BankScreenClose, 2},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        w.clock.Advance(steps[i].advanceMinutes * 60);
        triggers.InvokeTrigger(steps[i].trigger);
        EXPECT_EQ(w.screens, steps[i].screens) << "step " << i;
    }
    EXPECT_EQ(std::dynamic_pointer_cast<DailyActiveOffer>(offer)->showCount, 2);

    // A closed daily offer no longer answers the triggers (closing leaves it visible).
    auto other = configs::testing::MakeItem<configs::DailyOffers>(0x7602, "Daily 2");
    // The second offer has the same enabled forced show as the first, so its silence below cannot
    // come from its settings.
    other->forceShow = daily->forceShow;
    w.Load({daily, other});
    const OfferSystem::ActiveOfferPtr closed = w.Make(other, w.Record(other, configs::OfferState::Active, w.Now() + Duration::Days(1)));
    closed->CloseOffer();
    ASSERT_TRUE(closed->visible);
    // Noted after the second offer was made and closed. The first offer is still listening too,
    // but it has used up its two shows, so an added screen could only come from the closed one.
    const int before = w.screens;
    triggers.InvokeTrigger(Trigger::BankScreenClose);
    EXPECT_EQ(w.screens, before);
}

// The bank runs from 10 to 50. Reaching either bound announces it once, amounts between or above
// them stay quiet, and a moved end announces a bank that is already full.
TEST(PiggybankActiveOffer, IsQueuedAtItsMinimumThenItsMaximumThenOnlyWhenItsEndMoves) {
    OfferKindsWorld w;
    auto piggy = configs::testing::MakeItem<configs::PiggyBankOffer>(0x7611, "Piggy");
    configs::PiggyBankOffer::PiggyBankInstance instance;
    instance.minReward = configs::ItemStack::Cash(10);
    instance.maxReward = 50;
    piggy->paymentGroupVariants = {{{instance}, false}};
    w.Load({piggy});
    const auto record = w.Record(piggy, configs::OfferState::Active, w.Now() + Duration::Days(1));
    const OfferSystem::ActiveOfferPtr offer = w.Make(piggy, record);
    // Drops what the creation may have queued, so step 0 starts from an empty place.
    OfferKindsWorld::Forget(offer);

    struct Step {
        float amount;
        std::int32_t moveEndHours;
        bool queued;
    };
    // 5 is below the minimum of 10; 12 passes it and queues; 30 lies between the bounds; 50 meets
    // the maximum and queues; 60 is beyond it and adds nothing. The same 60 with the end moved by
    // two hours queues again, and 70 with the end left alone does not.
    const std::vector<Step> steps = {
        {5, 0, false}, {12, 0, true}, {30, 0, false}, {50, 0, true}, {60, 0, false}, {60, 2, true}, {70, 0, false},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        record->f = steps[i].amount;
        // Adding zero hours leaves the end as it was, so in all steps but the sixth the amount
        // alone decides.
        record->ends = record->ends + Duration::Hours(steps[i].moveEndHours);
        offer->Refresh();
        EXPECT_EQ(OfferKindsWorld::Queued(offer), steps[i].queued) << "step " << i;
        OfferKindsWorld::Forget(offer);
    }
}

// Two conditions must hold together: the earned count is one not yet announced, and some earned
// stamps are still unopened. The steps break one condition at a time.
TEST(StampCardActiveOffer, AnnouncesOncePerNewEarnedCountWhileStampsAreUnopened) {
    OfferKindsWorld w;
    auto card = configs::testing::MakeItem<configs::StampCardBonusOffer>(0x7621, "Stamps");
    w.Load({card});
    const auto record = w.Record(card, configs::OfferState::Active, w.Now() + Duration::Days(1));
    // Set before the client offer is made, so the creation already finds two unopened stamps and
    // still does not use up their announcement.
    record->data.Set(configs::StampCardBonusOffer::StampState{2, 0});
    const OfferSystem::ActiveOfferPtr offer = w.Make(card, record);
    // The creation runs the base refresh only: the card announces from the next refresh on.
    OfferKindsWorld::Forget(offer);

    struct Step {
        std::int32_t available, opened;
        bool queued;
    };
    // The first refresh announces count 2 and the second, unchanged, does not. Opening one stamp
    // leaves the count at 2, so nothing follows. Count 3 with 1 opened is new and has two
    // unopened, so it queues. With 3 of 3 opened nothing is left, and 4 of 4 is a new count
    // without an unopened stamp.
    const std::vector<Step> steps = {{2, 0, true}, {2, 0, false}, {2, 1, false}, {3, 1, true}, {3, 3, false}, {4, 4, false}};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        record->data.Set(configs::StampCardBonusOffer::StampState{steps[i].available, steps[i].opened});
        offer->Refresh();
        EXPECT_EQ(OfferKindsWorld::Queued(offer), steps[i].queued) << "step " << i;
        OfferKindsWorld::Forget(offer);
    }
}

TEST(ActiveOffer, AHiddenOfferThatWaitsForOthersStaysHiddenWhileAnotherIsActive) {
    OfferKindsWorld w;
    auto waiting = configs::testing::MakeItem<WaitingSimpleOffer>(0x7631, "Waiting");
    auto other = configs::testing::MakeItem<configs::SimpleOffer>(0x7632, "Other");
    w.Load({waiting, other});
    const auto otherRecord = w.Record(other, configs::OfferState::Active, w.Now() + Duration::Days(1));
    // For a Hidden record the end is the moment it is due to become active. One minute ago means
    // it is due already, so the other active offer is the one thing that holds it back.
    const auto record = w.Record(waiting, configs::OfferState::Hidden, w.Now() - Duration::Minutes(1));

    const OfferSystem::ActiveOfferPtr offer = w.Make(waiting, record);
    EXPECT_TRUE(w.world.Sent<modules::Offers::ActivateOffer>().empty()) << "past its time, but another offer is active";
    EXPECT_EQ(record->state, configs::OfferState::Hidden);
    EXPECT_FALSE(offer->visible);

    // Once no other offer is active, the next update asks the module to activate it.
    otherRecord->state = configs::OfferState::Ended;
    offer->UpdateOffer();
    const auto sent = w.world.Sent<modules::Offers::ActivateOffer>();
    // The list covers the whole test, so one entry also shows that the creation sent nothing.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->offer, waiting);
    // Played as local play's server plays it, the module takes the offer out of Hidden (its
    // sale time has passed, so the module ends it at once).
    w.world.PlayNextLocally();
    // The frames let the played answer reach the module before its record is read. The check asks
    // just that the record has left Hidden, whatever state it went on to.
    w.world.Frames(2);
    EXPECT_NE(w.offers.offers.GetOrDefault(waiting)->state, configs::OfferState::Hidden);
}

// An offer sold on its own whose auto-show value the test sets.
class ShownSimpleOffer final : public configs::SimpleOffer {
public:
    // Ignores the record and returns the field, so a test can raise the value between two
    // refreshes of a living offer.
    std::int32_t GetAutoShowValue(const configs::OfferInfo&) const override { return autoShow; }
    // Zero is the lowest value that still permits a showing; -1 forbids it.
    std::int32_t autoShow = 0;

    BOOST_DESCRIBE_CLASS(ShownSimpleOffer, (configs::SimpleOffer), (), (), ())
};

// Finds the offer by address among the visible events. An offer that shows itself through the
// special icon providers is not in this list.
bool OnHud(const OfferSystem::ActiveOfferPtr& offer) {
    const auto events = TemporaryEventSystem::Current().GetVisibleEvents();
    return std::any_of(events.begin(), events.end(), [&](const auto& e) { return e.get() == offer.get(); });
}

TEST(ActiveOffer, ANewActiveOfferIsOfferedOnlyOutsideItsCooldownAndWithANonNegativeAutoShowValue) {
    // shownAgoSeconds < 0: no entry in the last-auto-show record.
    struct Case {
        const char* name;
        std::int32_t shownAgoSeconds;
        std::int32_t autoShow;
        bool queued;
    };
    // Twelve hours are 43,200 seconds. A showing 43,200 seconds ago no longer blocks, one 43,199
    // seconds ago does, so the limit itself counts as outside the cooldown.
    const std::int32_t cooldown = 12 * 3600;
    const std::vector<Case> cases = {
        {"never shown", -1, 0, true},
        {"shown exactly a cooldown ago", cooldown, 0, true},
        {"shown inside the cooldown", cooldown - 1, 0, false},
        {"auto-show value -1", -1, -1, false},
    };
    // A new world for each case, so no queued screen or sent request carries over from the one
    // before.
    for (const Case& c : cases) {
        OfferKindsWorld w;
        auto simple = configs::testing::MakeItem<ShownSimpleOffer>(0x7641, "Simple");
        simple->autoShow = c.autoShow;
        w.Load({simple});
        // Must be written before Make, because the decision to queue falls during the
        // initialisation.
        if (c.shownAgoSeconds >= 0) OfferSystem::lastAutoScreenShowTime()[simple->itemId] = w.Now() - Duration::Seconds(c.shownAgoSeconds);
        const auto offer = w.Make(simple, w.Record(simple, configs::OfferState::Active, w.Now() + Duration::Days(1)));
        EXPECT_EQ(OfferKindsWorld::Queued(offer), c.queued) << c.name;
        // The icon does not depend on the showing: it appears in the two refused cases as well.
        EXPECT_TRUE(OnHud(offer)) << c.name;
        EXPECT_TRUE(w.world.Sent<modules::Offers::EndOffer>().empty()) << c.name;
    }
}

TEST(ActiveOffer, BecomingActiveWhileRunningAndARisingAutoShowValueOfferItAgain) {
    OfferKindsWorld w;
    auto simple = configs::testing::MakeItem<ShownSimpleOffer>(0x7642, "Simple");
    w.Load({simple});
    // The whole cooldown still lies ahead and the clock is not moved, so the showings below cannot
    // be explained by a cooldown that ran out.
    OfferSystem::lastAutoScreenShowTime()[simple->itemId] = w.Now();
    const auto record = w.Record(simple, configs::OfferState::Hidden, w.Now() + Duration::Hours(1));
    const auto offer = w.Make(simple, record);
    EXPECT_FALSE(OnHud(offer));
    EXPECT_EQ(offer->startTime(), record->ends) << "a Hidden offer's side entry starts at its activation";

    // Hidden -> Active while the client runs: offered at once, cooldown or not.
    record->state = configs::OfferState::Active;
    offer->Refresh();
    EXPECT_TRUE(OfferKindsWorld::Queued(offer));
    EXPECT_TRUE(OnHud(offer));
    OfferKindsWorld::Forget(offer);

    // A rise of the auto-show value offers it once more; the same value does not.
    simple->autoShow = 1;
    offer->Refresh();
    EXPECT_TRUE(OfferKindsWorld::Queued(offer));
    OfferKindsWorld::Forget(offer);
    offer->Refresh();
    EXPECT_FALSE(OfferKindsWorld::Queued(offer));

    // Active -> Hidden removes the side entry without closing.
    record->state = configs::OfferState::Hidden;
    // Going back to Hidden takes the icon away, but the client offer stays usable, since closed
    // remains false.
    offer->Refresh();
    EXPECT_FALSE(OnHud(offer));
    EXPECT_FALSE(offer->closed);
}

TEST(ActiveOffer, ANewActiveOfferPastItsEndIsEndedOnceOrOfferedAsItsLastChance) {
    struct Case {
        const char* name;
        bool lastChance;
        bool insideCooldown;
        bool ended, queued, onHud;
    };
    // Whether the offer is ended depends on lastChance alone. The cooldown changes just one
    // outcome, the icon in the second row: the showing is refused there, so the icon is added
    // before the update ends the offer.
    const std::vector<Case> cases = {
        {"no last chance, showing allowed: ended, no icon first", false, false, true, false, false},
        {"no last chance, inside the cooldown: icon, then ended by the update", false, true, true, false, true},
        {"last chance: offered as the last-chance showing", true, false, false, true, true},
        {"last chance inside the cooldown: the update offers it", true, true, false, true, true},
    };
    for (const Case& c : cases) {
        OfferKindsWorld w;
        auto simple = configs::testing::MakeItem<ShownSimpleOffer>(0x7643, "Simple");
        simple->hasLastChance = c.lastChance;
        w.Load({simple});
        if (c.insideCooldown) OfferSystem::lastAutoScreenShowTime()[simple->itemId] = w.Now();
        // The end lies one minute back at creation, so the whole outcome is reached inside Make,
        // without a further refresh.
        const auto offer = w.Make(simple, w.Record(simple, configs::OfferState::Active, w.Now() - Duration::Minutes(1)));
        const auto ends = w.world.Sent<modules::Offers::EndOffer>();
        // Exactly one request, not one from each check of the end. The assertion stops the test
        // before the first element is read from an empty list.
        ASSERT_EQ(ends.size(), c.ended ? 1u : 0u) << c.name;
        if (c.ended) {
            EXPECT_EQ(ends[0]->lastChance, configs::LastChanceMode::NoLastChance) << c.name;
        }
        EXPECT_EQ(OfferKindsWorld::Queued(offer), c.queued) << c.name;
        EXPECT_EQ(OnHud(offer), c.onHud) << c.name;
    }
}

TEST(ActiveOffer, ClosingRemovesTheSideEntryAndASpecialIconKindUsesTheProviderList) {
    OfferKindsWorld w;
    auto simple = configs::testing::MakeItem<ShownSimpleOffer>(0x7644, "Simple");
    auto lab = configs::testing::MakeItem<configs::LabOffer>(0x7645, "Lab");
    w.Load({simple, lab});
    // Never as the record's end means it is open-ended; the entry reports Null for it, so code
    // that draws a countdown has to expect Null.
    const auto offer = w.Make(simple, w.Record(simple, configs::OfferState::Active, korv::Timestamp::Never));
    EXPECT_EQ(offer->endTime(), Timestamp::Null) << "an open-ended offer shows no end";
    const auto labOffer = w.Make(lab, w.Record(lab, configs::OfferState::Active, w.Now() + Duration::Days(1)));
    EXPECT_TRUE(OnHud(offer));
    EXPECT_FALSE(OnHud(labOffer));
    // Exactly one provider, the lab offer's: the simple offer adds itself to the events and not to
    // this list.
    EXPECT_EQ(TemporaryEventSystem::Current().specialIconProviders().size(), 1u);

    offer->CloseOffer();
    labOffer->CloseOffer();
    EXPECT_FALSE(OnHud(offer));
    EXPECT_TRUE(offer->closed);
    EXPECT_TRUE(offer->visible) << "closing leaves visible as it was";
    EXPECT_TRUE(TemporaryEventSystem::Current().specialIconProviders().empty());
}

TEST(ActiveOfferServices, TheDoubleInvitationOfferRunsWhileItsClientOfferIsVisible) {
    OfferKindsWorld w;
    auto invite = configs::testing::MakeItem<configs::DoubleInviteBonusOffer>(0x7651, "Double invite");
    w.Load({invite});
    ASSERT_EQ(configs::DoubleInviteBonusOffer::Instance(), invite.get());
    InstallActiveOfferServices();
    // Goes through the service on each call instead of keeping a result, so it shows the state at
    // that moment.
    const auto doubleInvite = [] { return AccountServices::Current().doubleInviteOffer(); };
    EXPECT_FALSE(doubleInvite().has_value()) << "no offer system";

    const auto record = w.Record(invite, configs::OfferState::Hidden, w.Now() + Duration::Hours(1));
    OfferSystem::CreateSystem();
    // The offer sells nothing, so the store that is still starting does not hold it back.
    OfferSystem::Instance()->RefreshOffers();
    std::optional<DoubleInviteOfferState> state = doubleInvite();
    ASSERT_TRUE(state.has_value());
    // A Hidden offer gives a value with active false. An empty result is kept for the cases where
    // no client offer exists, so callers must tell the two apart.
    EXPECT_FALSE(state->active) << "Hidden";

    record->state = configs::OfferState::Active;
    // Moved from one hour to two days, so the check of the end below proves that the value is read
    // from the record as it is now.
    record->ends = w.Now() + Duration::Days(2);
    OfferSystem::Instance()->RefreshOffers();
    state = doubleInvite();
    ASSERT_TRUE(state.has_value());
    EXPECT_TRUE(state->active);
    EXPECT_EQ(state->ends, record->ends);

    // Ended: the registry keeps the key without a client offer.
    record->state = configs::OfferState::Ended;
    OfferSystem::Instance()->RefreshOffers();
    EXPECT_FALSE(doubleInvite().has_value());

    // The world's destructor does not touch these. Without this clean-up the offer system, the
    // installed service and the payment system would reach into the next test.
    OfferSystem::Instance()->Dispose();
    AccountServices::Current() = AccountServices();
    GlobalPaymentSystem::ResetInstance();
}

}  // namespace
}  // namespace tamrows::client::testing
