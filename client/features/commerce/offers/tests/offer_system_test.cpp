// The offer system over the purchase flow's world: the registry after initialisation and across
// record changes, starts in flight, start-ups registered before and after initialisation and
// withdrawn, the store's hold-back of monetised offers, the ads gate, the cooldown rule of the
// last-auto-show record, the ended offer's left-over rewards, the day timer and the slots it fills.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/features/commerce/offers/active_offer.h"
#include "client/features/commerce/offers/offer_system.h"
#include "client/features/commerce/offers/tests/support/offer_world.h"
#include "client/kernel/local_storage.h"
#include "client/screens/home/common/home_services.h"
#include "client/widgets/popups/reward_screen.h"
#include "client/world_objects/world_object_services.h"
#include "shared/economy/inventory.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/commerce/offers.h"
#include "shared/profile/has_prerequisites.h"

namespace tamrows::client {
namespace {

using configs::OfferState;
using testing::OfferWorld;

// A start-up that may fire from `opensAt` on (at once for the null time).
class ScriptedStartup final : public configs::IOfferStartup, public IHasPrerequisites {
public:
    std::shared_ptr<configs::OfferBase> offer;
    // Left at its default this counts as zero and the offer ends at `endTime`. When set it wins:
    // 7200 s with an `endTime` 60 s away gives an offer that ends in 7200 s.
    korv::Duration duration;
    korv::Timestamp endTime;
    korv::Timestamp opensAt;

    std::shared_ptr<configs::OfferBase> GetOffer() const override { return offer; }
    korv::Duration GetDuration() const override { return duration; }
    korv::Timestamp GetEndTime() const override { return endTime; }
    // Style and version are fixed values, so a test can recognise them in the parameters of the
    // request that the start-up led to.
    std::optional<std::string> GetStyle() const override { return std::string("gold"); }
    std::int32_t GetVersion() const override { return 3; }
    Requirement requirement() const override { return Requirement::Time(opensAt); }
};

// Leaves `duration` and `endTime` at their defaults. A test that cares about the end must set them
// before it registers the start-up, because registration after Init can send the start at once.
std::shared_ptr<ScriptedStartup> Startup(std::shared_ptr<configs::OfferBase> offer, korv::Timestamp opensAt = {}) {
    auto startup = std::make_shared<ScriptedStartup>();
    startup->offer = std::move(offer);
    startup->opensAt = opensAt;
    return startup;
}

// Answers every pending request with success and runs a frame.
void AnswerAll(OfferWorld& w) {
    w.flow.world.AnswerRequests();
    w.flow.world.Frames(1);
}

TEST(OfferRegistry, AfterInitTheRecordsAreKeysAndTheLiveOnesHaveClientOffers) {
    OfferWorld w;
    // Both records are in place before Start and no change is announced until the end of the test,
    // so the client offer found below can come only from Init.
    w.Record(w.rush, OfferState::Active, w.In(3600));
    w.Record(w.simple, OfferState::Ended, w.In(-60));
    OfferSystem& system = w.Start();

    // A session whose start changes nothing in the module (a later one of the same day) still
    // shows the offers the profile holds: Init ends with a refresh.
    std::shared_ptr<OfferSystem::ActiveOffer> client;
    // The lookup has two results: the return value tells whether the offer is a key, the out
    // parameter whether it has a client offer. True with null is therefore a normal answer, as for
    // the ended record below.
    EXPECT_TRUE(system.TryGetOffer(*w.rush, client));
    ASSERT_NE(client, nullptr) << "Init's refresh creates it";
    EXPECT_EQ(system.GetActiveOffers(), std::vector<OfferSystem::ActiveOfferPtr>{client});
    EXPECT_EQ(OfferWorld::Queued<OfferSystem::ActiveOffer>(), std::vector<OfferSystem::ActiveOfferPtr>{client})
        << "and offers it for display";
    // `client` still points to the rush offer here, so the null check that follows also proves
    // that the lookup overwrites its out parameter.
    EXPECT_TRUE(system.TryGetOffer(*w.simple, client));
    EXPECT_EQ(client, nullptr) << "an ended record gets none";
    EXPECT_FALSE(system.TryGetOffer(*w.other, client)) << "no record, no key";

    w.Changed();
    EXPECT_EQ(system.GetActiveOffers().size(), 1u) << "the next change refreshes the same client offer";
}

TEST(OfferRegistry, LeavingHiddenAndActiveClosesTheClientOfferAndKeepsTheKey) {
    OfferWorld w;
    // The handle is the very object the registry works with (`first->info` equals it), so writing
    // `info->state` below edits the live record. The registry acts on such an edit at the
    // following Changed().
    const auto info = w.Record(w.rush, OfferState::Hidden, w.In(600));
    OfferSystem& system = w.Start();
    w.Changed();
    const auto first = w.Client(*w.rush);
    ASSERT_NE(first, nullptr) << "a Hidden record gets a client offer";
    EXPECT_EQ(first->info, info);

    info->state = OfferState::Active;
    w.Changed();
    EXPECT_EQ(w.Client(*w.rush), first) << "Hidden to Active refreshes the same object";

    // The end time is still 600 s away, so it is the state alone that closes the client offer.
    info->state = OfferState::Ended;
    w.Changed();
    std::shared_ptr<OfferSystem::ActiveOffer> client;
    EXPECT_TRUE(system.TryGetOffer(*w.rush, client));
    EXPECT_EQ(client, nullptr);
    // The test's own pointer keeps the old object alive after the registry has dropped it. That
    // makes `closed` readable here, and it makes the inequality below reliable, since a new object
    // cannot take the address of a living one.
    EXPECT_TRUE(first->closed);
    EXPECT_TRUE(system.GetActiveOffers().empty());

    w.Record(w.rush, OfferState::Active, w.In(600));
    w.Changed();
    const auto second = w.Client(*w.rush);
    ASSERT_NE(second, nullptr) << "a restarted offer gets a new object";
    EXPECT_NE(second, first);
}

TEST(OfferRegistry, AStartInFlightIsSentAgainAndAFinishedOneIsNot) {
    OfferWorld w;
    OfferSystem& system = w.Start();
    configs::OfferStartParameters parameters{w.rush, w.In(7200), std::string(), 2, nullptr};
    system.StartOffer(parameters);
    // Nothing has been answered and no record has arrived between the two calls, so the offer is a
    // key with an empty value. That state does not hold back a second request.
    system.StartOffer(parameters);
    ASSERT_EQ(w.Starts().size(), 2u) << "the registry value is still empty while the first is in flight";
    EXPECT_FALSE(w.Starts()[0]->parameters.style.has_value()) << "an empty style is sent as none";
    EXPECT_EQ(w.Starts()[0]->parameters.version, 2);
    EXPECT_EQ(w.Starts()[0]->parameters.endTime, w.In(7200));
    std::shared_ptr<OfferSystem::ActiveOffer> client;
    EXPECT_TRUE(system.TryGetOffer(*w.rush, client)) << "a starting offer is a key";

    // The server's patch, then both answers.
    w.Record(w.rush, OfferState::Active, w.In(7200));
    // The record arrives before the answers, so the client offer is made while both starts are
    // still in flight. The answers then empty the starting list without making or queueing a
    // second one.
    w.Changed();
    w.flow.world.AnswerRequests();
    EXPECT_TRUE(system.startingOffers().empty());
    ASSERT_NE(w.Client(*w.rush), nullptr);
    EXPECT_EQ(testing::OfferWorld::Queued<OfferSystem::ActiveOffer>().size(), 1u) << "an Active start is offered at once";

    // Starts() goes on counting answered requests, so an unchanged 2 means that this third call
    // sent nothing.
    system.StartOffer(parameters);
    EXPECT_EQ(w.Starts().size(), 2u) << "the client offer exists and no start is in flight";
}

TEST(OfferRegistry, AStartWhileAnotherIsInFlightKeepsTheClientOfferMadeMeanwhile) {
    OfferWorld w;
    OfferSystem& system = w.Start();
    configs::OfferStartParameters parameters{w.rush, w.In(7200), std::nullopt, 0, nullptr};
    system.StartOffer(parameters);
    w.Record(w.rush, OfferState::Active, w.In(7200));
    w.Changed();
    const auto client = w.Client(*w.rush);
    ASSERT_NE(client, nullptr);

    // Here the client offer exists and a start is in flight as well, and the request is sent. With
    // the client offer alone, as at the end of the test above, it is not: the start in flight
    // decides.
    system.StartOffer(parameters);
    EXPECT_EQ(w.Starts().size(), 2u) << "the first start is still in flight";
    EXPECT_EQ(w.Client(*w.rush), client);
    // The second start could have emptied the registry's entry without any visible effect until
    // the next refresh, which would then build a duplicate. Hence the check is repeated after
    // another change.
    w.Changed();
    EXPECT_EQ(w.Client(*w.rush), client) << "no second client offer for the same record";
    EXPECT_FALSE(client->closed);
}

TEST(OfferRegistry, AFailedStartStaysStartingAndDoesNotBlockTheNext) {
    OfferWorld w;
    OfferSystem& system = w.Start();
    // This offer has to wait for the store before it gets a client offer, but the wait does not
    // hold back its start request.
    system.StartOffer({w.simple, w.In(60), std::nullopt, 0, nullptr});
    // Unlike a success, a failure leaves the offer in the starting list. The same offer can then
    // be started again, just as while a request is in flight.
    w.flow.Take<modules::Offers::StartOffer>()->Failure(std::make_exception_ptr(std::runtime_error("refused")));
    w.flow.world.Frames(1);
    ASSERT_EQ(system.startingOffers().size(), 1u);
    EXPECT_EQ(system.startingOffers().front(), w.simple);

    system.StartOffer({w.simple, w.In(60), std::nullopt, 0, nullptr});
    EXPECT_EQ(w.Starts().size(), 2u);
}

TEST(OfferStartups, StartupsFireOnlyWhileRegisteredAndTheRecordAllowsIt) {
    OfferWorld w;
    // Registered before initialisation: processed by Init, with its style, version and duration
    // (ends at now plus the duration even though its end time is earlier).
    auto early = Startup(w.simple);
    early->duration = korv::Duration(7200);
    early->endTime = w.In(60);
    // The system is created by hand instead of through w.Start(), because the registration has to
    // fall between creation and Init.
    OfferSystem::CreateSystem();
    OfferSystem& system = *OfferSystem::Instance();
    system.RegisterOfferStartups({early});
    EXPECT_TRUE(w.Starts().empty()) << "not before Init";
    system.Init();
    ASSERT_EQ(w.Starts().size(), 1u);
    EXPECT_EQ(w.Starts()[0]->parameters.endTime, w.In(7200));
    EXPECT_EQ(w.Starts()[0]->parameters.style, std::optional<std::string>("gold"));
    EXPECT_EQ(w.Starts()[0]->parameters.version, 3);

    // A Zero duration ends at the start-up's end time; an Active record blocks the start-up.
    auto late = Startup(w.other);
    late->endTime = w.In(900);
    // No change is announced after this record or the Completed one below, so registration must
    // read the record's state at the moment it is called.
    w.Record(w.other, OfferState::Active, w.In(100));
    system.RegisterOfferStartups({late});
    EXPECT_EQ(w.Starts().size(), 1u) << "its record is Active";
    w.Record(w.other, OfferState::Completed, w.In(-1));
    // The same start-up is registered a second time. Its blocked first registration does not stop
    // it from firing now that the record is Completed.
    system.RegisterOfferStartups({late});
    ASSERT_EQ(w.Starts().size(), 2u) << "processed at once after initialisation";
    EXPECT_EQ(w.Starts()[1]->parameters.endTime, w.In(900));

    // A waiting start-up that is withdrawn never fires.
    auto waiting = Startup(w.rush, w.In(30));
    system.RegisterOfferStartups({waiting});
    system.UnregisterOfferStartups({waiting});
    // The lookup goes by raw pointer, so it has to come before the reset below, which would leave
    // a null pointer to ask for.
    EXPECT_FALSE(system.startups().contains(waiting.get()));
    waiting.reset();
    w.flow.clock.Advance(60);
    w.flow.world.Frames(2);
    EXPECT_EQ(w.Starts().size(), 2u);

    // One that stays registered fires when its time comes.
    auto timed = Startup(w.rush, w.In(30));
    system.RegisterOfferStartups({timed});
    EXPECT_EQ(w.Starts().size(), 2u);
    w.flow.clock.Advance(60);
    w.flow.world.Frames(2);
    EXPECT_EQ(w.Starts().size(), 3u);
}

TEST(OfferStore, MonetisedOffersWaitForTheStore) {
    OfferWorld w;
    w.Record(w.simple, OfferState::Active, w.In(3600));
    w.Record(w.rush, OfferState::Active, w.In(3600));
    w.Start();
    w.Changed();
    EXPECT_NE(w.Client(*w.rush), nullptr) << "a non-monetised offer does not wait";
    EXPECT_EQ(w.Client(*w.simple), nullptr) << "the store is still starting";
    // A further change does not release the monetised offer: the store's readiness is what it
    // waits for, not a second refresh.
    w.Changed();
    EXPECT_EQ(w.Client(*w.simple), nullptr);

    // No Changed() follows, so the client offer below must come from the store's own event.
    w.StoreReady();
    EXPECT_NE(w.Client(*w.simple), nullptr) << "the store's changed event refreshes the registry";
}

TEST(OfferStore, AnOfferThatNeedsAdsNeverStartsOnADeviceWithoutAds) {
    OfferWorld w;
    OfferSystem& system = w.Start();
    system.StartOffer({w.noAds, w.In(60), std::nullopt, 0, nullptr});
    // The start-up's opening time is null, so time does not hold it back. Both ways to start an
    // offer, the direct call and the start-up, must stop at the ads gate.
    system.RegisterOfferStartups({Startup(w.noAds)});
    EXPECT_TRUE(w.Starts().empty());
}

TEST(OfferCooldown, ANewOfferMayShowOnceItsCooldownHasPassed) {
    OfferWorld w;
    w.simple->screenShowCooldown = korv::Duration(3600);
    struct Case {
        const char* name;
        // None means no entry in the record at all, while 0 means an entry for this very moment.
        // The first allows the showing, the second refuses it.
        std::optional<std::int64_t> shownSecondsAgo;
        bool allowed;
    };
    const Case cases[] = {
        {"never shown", std::nullopt, true},
        {"exactly the cooldown ago", 3600, true},
        {"a second inside the cooldown", 3599, false},
        {"just shown", 0, false},
    };
    for (const Case& c : cases) {
        // The record is static and outlives a case. Without the clearing, an entry from an earlier
        // case could decide a later one, and "never shown" would hold only as long as it came
        // first.
        OfferSystem::lastAutoScreenShowTime().clear();
        // The limit itself is allowed: with a cooldown of 3600 s, an entry 3600 s old passes and
        // one of 3599 s does not.
        if (c.shownSecondsAgo) OfferSystem::lastAutoScreenShowTime()[w.simple->itemId] = w.In(-*c.shownSecondsAgo);
        EXPECT_EQ(OfferSystem::CooldownAllowsAutoShow(*w.simple), c.allowed) << c.name;
    }
}

TEST(OfferCooldown, TheRecordIsKeptInLocalStorageUnderItsKey) {
    OfferWorld w;
    OfferSystem::NoteScreenShown(*w.simple);
    const korv::Timestamp shown = w.Now();
    EXPECT_EQ(GameEventAutoScreenRecord::LastAutoScreenTime::Key(), "GameEventBehaviour.LastAutoScreenTime");
    LocalStorage::Save();
    // Dropping the loaded data forces the read below to go through what Save wrote. Without it the
    // map still in memory could satisfy the checks.
    LocalStorage::Unload();

    // The key is spelled out rather than taken from Key(), because it names data already saved on
    // devices: under a changed key those show times would no longer be found.
    const auto& reread = LocalStorage::Get<GameEventAutoScreenRecord::LastAutoScreenMap>("GameEventBehaviour.LastAutoScreenTime");
    ASSERT_TRUE(reread.contains(w.simple->itemId));
    EXPECT_EQ(reread.at(w.simple->itemId), shown);
    w.flow.clock.Advance(10);
    EXPECT_FALSE(OfferSystem::CooldownAllowsAutoShow(*w.simple)) << "the default cooldown is 12 hours";
}

TEST(OfferEnd, AnEndedOfferShowsItsLeftOverRewardsOnly) {
    struct Case {
        const char* name;
        std::vector<configs::ItemStack> rewards;
        bool queued;
    };
    const Case cases[] = {
        {"no rewards", {}, false},
        {"left-over cash", {configs::ItemStack::Cash(5)}, true},
    };
    for (const Case& c : cases) {
        OfferWorld w;
        w.Start();
        // Requests sent by Start are answered first, so that they don't mix with the EndOffer
        // request examined below.
        AnswerAll(w);
        const auto info = w.Record(w.simple, OfferState::Active, w.In(-1));
        // The request goes out during this call, but the task cannot finish until its answer
        // arrives. The answer must therefore be completed before Run(task).
        auto task = OfferSystem::EndOffer(w.simple, info, configs::LastChanceMode::LastChance);
        const auto ends = w.flow.world.Sent<modules::Offers::EndOffer>();
        ASSERT_EQ(ends.size(), 1u) << c.name;
        EXPECT_EQ(ends[0]->offer, w.simple);
        EXPECT_EQ(ends[0]->lastChance, configs::LastChanceMode::LastChance);

        Inventory::RewardsResponse body;
        body.rewards = c.rewards;
        korv::SharedMessage answer;
        answer.Data = korv::Serialization::Serialize(body);
        w.flow.Take<modules::Offers::EndOffer>()->Complete(answer);
        w.flow.world.Run(task);

        const auto queued = OfferWorld::Queued<RewardScreen::RewardScreenData>();
        ASSERT_EQ(queued.size(), c.queued ? 1u : 0u) << c.name;
        // With no rewards the queue is empty, and reading `queued[0]` below would be out of range.
        if (!c.queued) continue;
        ASSERT_TRUE(queued[0]->rewards.has_value());
        EXPECT_EQ(queued[0]->rewards->size(), 1u);
        // The texts are held through a more general type. The cast yields null for any other kind
        // of text, and the assertions stop the test before such a null is dereferenced.
        const auto* description = dynamic_cast<const korv::localization::Lkey<>*>(queued[0]->description.get());
        const auto* header = dynamic_cast<const korv::localization::Lkey<>*>(queued[0]->header.get());
        ASSERT_NE(description, nullptr);
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(description->placeholder(), "У вас остались несобранные награды:");
        EXPECT_EQ(header->placeholder(), "Событие завершено");
    }
}

TEST(OfferDay, ADayNotEndedOnlyArmsTheTimerForItsEnd) {
    OfferWorld w;
    // The day is taken in the module's own time zone, the one its day end belongs to. A day from
    // another zone could already be over, and the update would then not wait for the timer.
    w.offers.day = korv::ProfileDay(w.Now().Day(w.offers.timezone()));
    w.Start();
    EXPECT_TRUE(w.flow.world.Sent<modules::Offers::UpdateDay>().empty());
    // The clock moves by exactly the time left, so the test also fixes the boundary: the day
    // counts as ended at its end time, not a second after.
    w.flow.clock.Advance((w.offers.dayEndTime() - w.Now()).Seconds());
    w.flow.world.Frames(2);
    EXPECT_EQ(w.flow.world.Sent<modules::Offers::UpdateDay>().size(), 1u) << "the timer fires at the day's end";
}

TEST(OfferServices, TheOfferChestAndTheHudAskTheRegistry) {
    OfferWorld w;
    InstallOfferServices();
    w.Start();
    WorldObjectServices& world = WorldObjectServices::Current();
    EXPECT_FALSE(world.offerRunning(*w.simple));
    // The caller gives a duration, while the request carries an absolute end time: 7200 s becomes
    // now plus 7200 s.
    world.startOffer(w.simple, korv::Duration(7200));
    ASSERT_EQ(w.Starts().size(), 1u);
    EXPECT_EQ(w.Starts()[0]->parameters.endTime, w.In(7200));
    EXPECT_EQ(w.Starts()[0]->parameters.starter, nullptr);
    EXPECT_TRUE(world.offerRunning(*w.simple)) << "a starting offer counts as run by the client";

    w.Record(w.rush, OfferState::Active, w.In(60));
    w.Changed();
    const auto rush = w.Client(*w.rush);
    ASSERT_NE(rush, nullptr);
    // The offer is found by the item id inside the stack. The other offer's id has no client offer
    // behind it, so the same question gives null.
    EXPECT_EQ(HomeServices::Current().offerEventOf(configs::ItemStack(configs::StackType::Special, 1, w.rush->itemId)), rush);
    EXPECT_EQ(HomeServices::Current().offerEventOf(configs::ItemStack(configs::StackType::Special, 1, w.other->itemId)), nullptr);
    EXPECT_FALSE(HomeServices::Current().isDailyOffer(*rush));
    EXPECT_FALSE(HomeServices::Current().couponOfferRunning());
    // Both service tables are reached through a global Current(), so what was installed here would
    // otherwise stay in place for the tests that run later.
    HomeServices::Reset();
    WorldObjectServices::Reset();
}

}  // namespace
}  // namespace tamrows::client
