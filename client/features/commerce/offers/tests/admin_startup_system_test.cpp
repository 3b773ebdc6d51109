/*
 * Checks how the entries of an administrator's list turn into start-ups, and when these start an
 * offer or are handed to the live events. The first tests ask a start-up for its requirement
 * directly, with times counted in seconds from W::kNow. The firing tests pass a list to
 * ProcessUpdatedAdminStartupList, move the clock and count the start requests sent through the
 * offer system. That system may be initialised before or after the list arrives, but nothing
 * starts until it has been. The last tests cover the answer to an update request and the sorting
 * of entries by their config.
 */
#include "client/features/commerce/offers/admin_startup_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/features/commerce/offers/tests/support/admin_startup_world.h"
#include "shared/framework/serialization/serialization.h"

namespace tamrows::client::testing {
namespace {

using korv::Duration;
using korv::Timestamp;
using W = AdminStartupWorld;

constexpr std::int32_t kHour = 3600;
constexpr std::int32_t kDay = 24 * kHour;

// ---- The offer entry's requirement ----

struct OfferRequirementCase {
    const char* name;
    std::int32_t from, to;     // seconds from the start
    std::int32_t repeatDays;   // the entry's repeat
    std::int32_t completedAt;  // the offer's last completion (seconds from the start); none: kNoRecord
    std::int32_t now;          // the clock, seconds from the start
    const char* expect;        // "met", "time" (waits for `waitUntil`), "limit" or "closed"
    std::int32_t waitUntil;
};
// About eleven and a half days back, far earlier than the completions in the tables, which reach
// back two days at most, so it cannot be mistaken for one.
constexpr std::int32_t kNoRecord = -1'000'000;
// GoogleTest finds this by the argument's namespace and prints the case's name on a failure
// instead of its raw bytes.
void PrintTo(const OfferRequirementCase& c, std::ostream* out) { *out << c.name; }

// A completion counts against the entry only when it is later than `from`; one at the same second
// does not. With a repeat of one day, a completion an hour ago gives 86,400 - 3,600 = 82,800
// seconds to wait, while one two days ago is already due. In the last row the repeat is due too,
// but the clock stands at two hours and `to` was one hour.
const OfferRequirementCase kOfferRequirementCases[] = {
    {"FutureFromWaitsForFrom", kHour, kDay, 0, kNoRecord, 0, "time", kHour},
    {"OpenEntryHolds", -kHour, kDay, 0, kNoRecord, 0, "met", 0},
    {"PassedToClosesForGood", -kDay, -kHour, 0, kNoRecord, 0, "closed", 0},
    {"CompletedBeforeFromWaitsForFrom", kHour, kDay, 0, -kHour, 0, "time", kHour},
    {"CompletedAtFromStillHolds", -kHour, kDay, 0, -kHour, 0, "met", 0},
    {"CompletedAfterFromWithoutRepeatNeverAgain", -kDay, 10 * kDay, 0, -kHour, 0, "limit", 0},
    {"CompletedAfterFromWaitsForTheRepeat", -kDay, 10 * kDay, 1, -kHour, 0, "time", kDay - kHour},
    {"RepeatDueHolds", -3 * kDay, 10 * kDay, 1, -2 * kDay, 0, "met", 0},
    {"RepeatAfterToClosed", -3 * kDay, kHour, 1, -2 * kDay, 2 * kHour, "closed", 0},
};

class AdminOfferRequirement : public ::testing::TestWithParam<OfferRequirementCase> {};

TEST_P(AdminOfferRequirement, FollowsFromRepeatAndTo) {
    const OfferRequirementCase& c = GetParam();
    W w;
    if (c.completedAt != kNoRecord) w.Completed(c.completedAt);
    // Moved before the requirement is asked for, since its answer depends on the clock at that
    // moment.
    w.clock.Advance(c.now);
    const AdminOfferStartup startup(W::Entry(W::kOfferId, c.from, c.to, {}, Duration::Days(c.repeatDays)));
    const Requirement requirement = startup.requirement();
    const std::string expect = c.expect;
    if (expect == "met") {
        EXPECT_TRUE(requirement.met());
    } else if (expect == "time") {
        // Requirement types are single shared objects and are compared by address.
        ASSERT_EQ(&requirement.type(), &RequirementType::Timestamp);
        EXPECT_EQ(requirement.timestamp(), Timestamp(W::kNow + c.waitUntil));
    } else if (expect == "limit") {
        EXPECT_EQ(&requirement.type(), &RequirementType::Limit);
        EXPECT_TRUE(requirement.IsForever()) << "the offer system never waits for it";
    } else {
        // Closed means not met and not going to be, so a waiting caller can give up.
        EXPECT_FALSE(requirement.met());
        EXPECT_TRUE(requirement.IsForever());
    }
}

// The row's name becomes part of the test's name, so it must be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(Cases, AdminOfferRequirement, ::testing::ValuesIn(kOfferRequirementCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The start-up hands the offer system the entry's values as they are; the end time rule (now plus a
// non-zero duration) is the offer system's.
TEST(AdminOfferStartup, CarriesTheEntrysOfferStyleVersionAndTimes) {
    W w;
    const AdminOfferStartup startup(W::Entry(W::kOfferId, -kHour, kHour, Duration::Hours(5)));
    EXPECT_EQ(startup.GetOffer(), w.offer);
    // The duration of five hours and the end one hour from now are both reported as given, though
    // together they disagree.
    EXPECT_EQ(startup.GetDuration(), Duration::Hours(5));
    EXPECT_EQ(startup.GetEndTime(), Timestamp(W::kNow + kHour));
    EXPECT_EQ(startup.GetStyle(), std::optional<std::string>("admin"));
    EXPECT_EQ(startup.GetVersion(), 3);
}

// ---- Node entries ----

TEST(AdminNodeEntry, WaitsForTheNodeThenForNothing) {
    W w;
    auto node = std::make_shared<configs::ExpeditionNode>();
    configs::ClientAdminOffer entry = W::Entry(W::kOfferId, -kHour, kDay);
    // The time window is already open, so the node is the one thing left to wait for.
    entry.node = node;
    const AdminOfferStartup offerStartup(entry);
    const AdminEventStartup eventStartup(entry, w.adminEvent->GetComponent<configs::AdminGameEventStartup>());
    EXPECT_EQ(&offerStartup.requirement().type(), &RequirementType::Expedition);
    EXPECT_EQ(&eventStartup.requirement().type(), &RequirementType::Expedition);

    int fired = 0;
    // The callback is registered on a start-up of its own, made from the same entry. The count
    // would show both a call that comes too early and a second one.
    GameCallbacks::Instance()->WaitForPrerequisite(std::make_shared<AdminOfferStartup>(entry), Action([&] { ++fired; }));
    EXPECT_EQ(fired, 0) << "the wait sits on the node";
    w.expedition.Complete(*node);
    EXPECT_EQ(fired, 1);
    // These objects were made before the node was completed, so the requirement is worked out anew
    // at each call and not kept from construction.
    EXPECT_TRUE(offerStartup.requirement().met());
    EXPECT_TRUE(eventStartup.requirement().met());
}

// ---- The event entry's requirement ----

TEST(AdminEventEntry, WaitsForFromAndClosesAtTo) {
    W w;
    const auto component = w.adminEvent->GetComponent<configs::AdminGameEventStartup>();
    const AdminEventStartup future(W::Entry(W::kAdminEventId, kHour, kDay), component);
    ASSERT_EQ(&future.requirement().type(), &RequirementType::Timestamp);
    EXPECT_EQ(future.requirement().timestamp(), Timestamp(W::kNow + kHour));
    const AdminEventStartup open(W::Entry(W::kAdminEventId, -kHour, kDay), component);
    EXPECT_TRUE(open.requirement().met());
    EXPECT_EQ(open.id(), open.entry().id);
    // The clock now stands one day past `to`. The same object that was met a moment ago answers
    // that it is closed for good.
    w.clock.Advance(2 * kDay);
    EXPECT_TRUE(open.requirement().IsForever()) << "after `to`";

    w.adminEvent->minLevel = 50;
    // Back to the start, where the entry's own window is open again, so the level is the sole
    // reason left to wait.
    w.clock.Set(W::kNow);
    EXPECT_EQ(&open.requirement().type(), &RequirementType::Level) << "the event's own requirement comes first";
}

// ---- Firing through the offer system ----

struct FiringStep {
    std::int32_t advance;  // seconds the clock moves first
    bool completeNode;     // then the entry's node is completed
    // A running total and not the number added by this step.
    std::size_t starts;    // the start requests sent by then
};
struct FiringCase {
    const char* name;
    std::int32_t from, to, durationHours, repeatDays, completedAt;
    bool withNode;
    // Zero in the cases that expect no start; the test returns before reading it.
    std::int32_t expectedEnd;  // the first start's end time, seconds from the start
    std::vector<FiringStep> steps;
};

// The first case checks both sides of `from`: nothing after 3,599 seconds, one start a second
// later, and still one a day after that. In the second the clock jumps three hours at once, over
// both `from` and `to`, so the wake comes too late. The repeat case becomes due at 82,800 seconds
// in the same way. In the last, five hours of duration from now give an end at 18,000 seconds,
// although `to` is at 3,600.
const FiringCase kFiringCases[] = {
    {"FutureFromFiresAtFrom", kHour, 3 * kHour, 0, 0, kNoRecord, false, 3 * kHour,
     {{0, false, 0}, {kHour - 1, false, 0}, {1, false, 1}, {kDay, false, 1}}},
    {"ToPassedBeforeTheWakeNeverFires", kHour, 2 * kHour, 0, 0, kNoRecord, false, 0, {{0, false, 0}, {3 * kHour, false, 0}}},
    {"CompletedAfterFromWithoutRepeatNeverAgain", -kDay, 10 * kDay, 0, 0, -kHour, false, 0,
     {{0, false, 0}, {3 * kDay, false, 0}}},
    {"CompletedAfterFromFiresARepeatLater", -kDay, 10 * kDay, 0, 1, -kHour, false, 10 * kDay,
     {{0, false, 0}, {kDay - kHour - 1, false, 0}, {1, false, 1}}},
    {"NodeEntryWaitsForTheNode", -kHour, kDay, 0, 0, kNoRecord, true, kDay, {{0, false, 0}, {kHour, false, 0}, {0, true, 1}}},
    {"DurationOutlastsAnEarlierTo", -kHour, kHour, 5, 0, kNoRecord, false, 5 * kHour, {{0, false, 1}}},
};

void PrintTo(const FiringCase& c, std::ostream* out) { *out << c.name; }

class AdminOfferFiring : public ::testing::TestWithParam<FiringCase> {};

TEST_P(AdminOfferFiring, StartsTheOfferOnceItsRequirementHolds) {
    const FiringCase& c = GetParam();
    W w;
    if (c.completedAt != kNoRecord) w.Completed(c.completedAt);
    auto node = std::make_shared<configs::ExpeditionNode>();
    configs::ClientAdminOffer entry = W::Entry(W::kOfferId, c.from, c.to, Duration::Hours(c.durationHours), Duration::Days(c.repeatDays));
    // The node exists in all cases but is tied to the entry just here, so completing it has an
    // effect in the node case alone.
    if (c.withNode) entry.node = node;
    w.StartOffers();
    w.StartSystem().ProcessUpdatedAdminStartupList({entry});
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        const FiringStep& step = c.steps[i];
        if (step.advance != 0) w.Advance(step.advance);
        if (step.completeNode) w.expedition.Complete(*node);
        // Stops at the first wrong total, because later totals include it.
        ASSERT_EQ(w.Starts().size(), step.starts) << "after step " << i;
    }
    if (w.Starts().empty()) return;
    const configs::OfferStartParameters& sent = w.Starts().front()->parameters;
    EXPECT_EQ(sent.endTime, Timestamp(W::kNow + c.expectedEnd));
    EXPECT_EQ(sent.style, std::optional<std::string>("admin"));
    EXPECT_EQ(sent.version, 3);
}

INSTANTIATE_TEST_SUITE_P(Cases, AdminOfferFiring, ::testing::ValuesIn(kFiringCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A new list withdraws the previous entries from the offer system: a withdrawn entry's pending wait
// ends without a start, the new entry fires at its own time.
TEST(AdminOfferFiring, AReplacedListWithdrawsItsWaitingEntries) {
    W w;
    w.StartOffers();
    AdminStartupSystem& system = w.StartSystem();
    system.ProcessUpdatedAdminStartupList({W::Entry(W::kOfferId, kHour, kDay)});
    system.ProcessUpdatedAdminStartupList({W::Entry(W::kOfferId, 5 * kHour, kDay)});
    // This replaces the offer system with one that has not been initialised and holds no
    // start-ups, so the second half begins without the entries above.
    EXPECT_EQ(w.StartOffers(false).startups().size(), 0u) << "a fresh offer system holds none";
    w.StartOffers();
    system.ProcessUpdatedAdminStartupList({W::Entry(W::kOfferId, kHour, kDay)});
    system.ProcessUpdatedAdminStartupList({W::Entry(W::kOfferId, 5 * kHour, kDay)});
    // Two lists were processed but one start-up remains: the second list took out the first one's
    // entry before adding its own.
    EXPECT_EQ(OfferSystem::Instance()->startups().size(), 1u);
    w.Advance(kHour);
    EXPECT_TRUE(w.Starts().empty()) << "the withdrawn entry";
    // Five hours in all since the start, which is the new entry's `from`.
    w.Advance(4 * kHour);
    ASSERT_EQ(w.Starts().size(), 1u);
    EXPECT_EQ(w.Starts()[0]->parameters.endTime, Timestamp(W::kNow + kDay));
}

// The order in which the systems initialise does not matter: entries registered before the offer
// system's Init are processed by it.
TEST(AdminOfferFiring, EntriesRegisteredBeforeTheOfferSystemsInitFireWithIt) {
    W w;
    // The argument false leaves Init out. The entry below has been open for an hour, so the
    // missing Init is what holds its start back.
    w.StartOffers(false);
    w.StartSystem().ProcessUpdatedAdminStartupList({W::Entry(W::kOfferId, -kHour, kDay)});
    EXPECT_TRUE(w.Starts().empty());
    OfferSystem::Instance()->Init();
    EXPECT_EQ(w.Starts().size(), 1u);
}

// ---- The update request ----

TEST(AdminOfferUpdate, TheAnswersListReplacesTheStartupsAndAFailureKeepsThem) {
    W w;
    w.StartOffers();
    AdminStartupSystem& system = w.StartSystem();
    // This entry opens in an hour and the clock is not moved, so the start counted at the end can
    // come from the answered list alone.
    system.ProcessUpdatedAdminStartupList({W::Entry(W::kOfferId, kHour, kDay)});

    (void)system.UpdateAdminOffers();
    auto& pending = w.world.sender->pending;
    // Other requests may be waiting in the same list, so the update is picked by its type.
    const auto isUpdate = [](const auto& request) { return dynamic_cast<modules::Offers::UpdateAdminOffers*>(request.get()) != nullptr; };
    auto found = std::find_if(pending.begin(), pending.end(), isUpdate);
    ASSERT_NE(found, pending.end());
    // The pointer is copied before the erase, which makes the iterator invalid. Taking the request
    // out also lets the second search find the new request and not this one.
    auto request = *found;
    pending.erase(found);
    request->Failure(std::make_exception_ptr(std::runtime_error("admin offers unavailable")));
    // The update's flow runs on after the failure in a later frame, so the checks need one.
    w.world.Frames(1);
    EXPECT_EQ(system.offerStartups.size(), 1u) << "the previous start-ups stay registered";
    EXPECT_TRUE(w.world.Logged("admin offers unavailable"));

    (void)system.UpdateAdminOffers();
    found = std::find_if(pending.begin(), pending.end(), isUpdate);
    ASSERT_NE(found, pending.end());
    request = *found;
    pending.erase(found);
    modules::AdminOffersResponseData body;
    body.offers = {W::Entry(W::kAdminEventId, -kHour, kDay), W::Entry(W::kOfferId, -kHour, 2 * kDay)};
    korv::SharedMessage answer;
    // The answer travels as serialized bytes, as a server's would, so the entries have to survive
    // writing and reading.
    answer.Data = korv::Serialization::Serialize(body);
    request->Complete(answer);
    w.world.Frames(1);
    ASSERT_EQ(system.offerStartups.size(), 1u);
    // The old entry ended after one day and this one after two, which tells a replaced start-up
    // from one that was kept.
    EXPECT_EQ(system.offerStartups[0]->entry().to, Timestamp(W::kNow + 2 * kDay));
    EXPECT_EQ(system.eventStartups.size(), 1u);
    ASSERT_EQ(w.Starts().size(), 1u) << "the open entry fired at once";
    EXPECT_EQ(w.Starts()[0]->parameters.endTime, Timestamp(W::kNow + 2 * kDay));
}

// ---- The list ----

// Each entry becomes the start-up of its config's kind; entries of unknown ids, of items that are
// neither offers nor events, and of events without an administrator start-up are skipped.
TEST(AdminStartupList, SortsEntriesByTheirConfigAndSkipsTheRest) {
    W w;
    AdminStartupSystem& system = w.StartSystem();
    ASSERT_EQ(w.handedEvents.size(), 1u) << "Init hands on the login answer's list (none here)";
    EXPECT_TRUE(w.handedEvents[0].empty());

    // Three of the five entries are unusable: the unknown id, the event without the start-up
    // component and the plain item. The usable ones stand between and after them, so a bad entry
    // must not stop the rest of the list.
    system.ProcessUpdatedAdminStartupList({W::Entry(W::kMissingId, 0, kDay), W::Entry(W::kPlainEventId, 0, kDay),
                                           W::Entry(W::kOfferId, 0, kDay), W::Entry(W::kItemId, 0, kDay),
                                           W::Entry(W::kAdminEventId, 0, kDay)});
    ASSERT_EQ(system.offerStartups.size(), 1u);
    EXPECT_EQ(system.offerStartups[0]->offer(), w.offer);
    ASSERT_EQ(system.eventStartups.size(), 1u) << "the event without an administrator start-up is ignored";
    EXPECT_EQ(system.eventStartups[0]->eventStartup(), w.adminEvent->GetComponent<configs::AdminGameEventStartup>());
    ASSERT_EQ(w.handedEvents.size(), 2u);
    // The live events get the very start-ups the system keeps, compared as pointers.
    EXPECT_EQ(w.handedEvents[1], system.eventStartups);

    system.ProcessUpdatedAdminStartupList({});
    EXPECT_TRUE(system.offerStartups.empty());
    EXPECT_TRUE(system.eventStartups.empty());
    // The event list is handed on even when it is empty; without that call the receiver would go
    // on holding the earlier start-ups.
    ASSERT_EQ(w.handedEvents.size(), 3u);
    EXPECT_TRUE(w.handedEvents[2].empty()) << "an empty list clears the event start-ups";
}

// Until the live events fill the slot, event start-ups are dropped with one log line.
TEST(AdminStartupList, DefaultEventSlotDropsAndLogsOnce) {
    W w;
    // Puts the default handler back in place of the world's recording one. It comes before
    // StartSystem because Init already hands a list on.
    CommerceServices::Reset();
    AdminStartupSystem& system = w.StartSystem();
    system.ProcessUpdatedAdminStartupList({W::Entry(W::kAdminEventId, 0, kDay)});
    system.ProcessUpdatedAdminStartupList({W::Entry(W::kAdminEventId, 0, kDay)});
    // The system keeps its own start-up even though the slot drops what it is given.
    EXPECT_EQ(system.eventStartups.size(), 1u);
    std::size_t lines = 0;
    // Each log entry that contains the phrase adds one. Two lists with an event entry were
    // processed, so a line per list would give 2.
    for (const auto& entry : w.world.engine.logger->Entries()) lines += entry.text.find("administrator event start-ups") != std::string::npos;
    EXPECT_EQ(lines, 1u);
}

}  // namespace
}  // namespace tamrows::client::testing
