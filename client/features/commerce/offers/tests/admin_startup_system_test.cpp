#include "client/features/commerce/offers/admin_startup_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/features/commerce/offers/tests/support/admin_startup_world.h"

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
constexpr std::int32_t kNoRecord = -1'000'000;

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
    w.clock.Advance(c.now);
    const AdminOfferStartup startup(W::Entry(W::kOfferId, c.from, c.to, {}, Duration::Days(c.repeatDays)));
    const Requirement requirement = startup.requirement();
    const std::string expect = c.expect;
    if (expect == "met") {
        EXPECT_TRUE(requirement.met());
    } else if (expect == "time") {
        ASSERT_EQ(&requirement.type(), &RequirementType::Timestamp);
        EXPECT_EQ(requirement.timestamp(), Timestamp(W::kNow + c.waitUntil));
    } else if (expect == "limit") {
        EXPECT_EQ(&requirement.type(), &RequirementType::Limit);
        EXPECT_TRUE(requirement.IsForever()) << "the offer system never waits for it";
    } else {
        EXPECT_FALSE(requirement.met());
        EXPECT_TRUE(requirement.IsForever());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AdminOfferRequirement, ::testing::ValuesIn(kOfferRequirementCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The start-up hands the offer system the entry's values as they are; the end time rule (now plus a
// non-zero duration) is the offer system's.
TEST(AdminOfferStartup, CarriesTheEntrysOfferStyleVersionAndTimes) {
    W w;
    const AdminOfferStartup startup(W::Entry(W::kOfferId, -kHour, kHour, Duration::Hours(5)));
    EXPECT_EQ(startup.GetOffer(), w.offer);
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
    entry.node = node;
    const AdminOfferStartup offerStartup(entry);
    const AdminEventStartup eventStartup(entry, w.adminEvent->GetComponent<configs::AdminGameEventStartup>());
    EXPECT_EQ(&offerStartup.requirement().type(), &RequirementType::Expedition);
    EXPECT_EQ(&eventStartup.requirement().type(), &RequirementType::Expedition);

    int fired = 0;
    GameCallbacks::Instance()->WaitForPrerequisite(std::make_shared<AdminOfferStartup>(entry), Action([&] { ++fired; }));
    EXPECT_EQ(fired, 0) << "the wait sits on the node";
    w.expedition.Complete(*node);
    EXPECT_EQ(fired, 1);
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
    w.clock.Advance(2 * kDay);
    EXPECT_TRUE(open.requirement().IsForever()) << "after `to`";

    w.adminEvent->minLevel = 50;
    w.clock.Set(W::kNow);
    EXPECT_EQ(&open.requirement().type(), &RequirementType::Level) << "the event's own requirement comes first";
}

// ---- The list ----

// Each entry becomes the start-up of its config's kind; entries of unknown ids, of items that are
// neither offers nor events, and of events without an administrator start-up are skipped.
TEST(AdminStartupList, SortsEntriesByTheirConfigAndSkipsTheRest) {
    W w;
    AdminStartupSystem& system = w.StartSystem();
    ASSERT_EQ(w.handedEvents.size(), 1u) << "Init hands on the login answer's list (none here)";
    EXPECT_TRUE(w.handedEvents[0].empty());

    system.ProcessUpdatedAdminStartupList({W::Entry(W::kMissingId, 0, kDay), W::Entry(W::kPlainEventId, 0, kDay),
                                           W::Entry(W::kOfferId, 0, kDay), W::Entry(W::kItemId, 0, kDay),
                                           W::Entry(W::kAdminEventId, 0, kDay)});
    ASSERT_EQ(system.offerStartups.size(), 1u);
    EXPECT_EQ(system.offerStartups[0]->offer(), w.offer);
    ASSERT_EQ(system.eventStartups.size(), 1u) << "the event without an administrator start-up is ignored";
    EXPECT_EQ(system.eventStartups[0]->eventStartup(), w.adminEvent->GetComponent<configs::AdminGameEventStartup>());
    ASSERT_EQ(w.handedEvents.size(), 2u);
    EXPECT_EQ(w.handedEvents[1], system.eventStartups);

    system.ProcessUpdatedAdminStartupList({});
    EXPECT_TRUE(system.offerStartups.empty());
    EXPECT_TRUE(system.eventStartups.empty());
    ASSERT_EQ(w.handedEvents.size(), 3u);
    EXPECT_TRUE(w.handedEvents[2].empty()) << "an empty list clears the event start-ups";
}

// Until the live events fill the slot, event start-ups are dropped with one log line.
TEST(AdminStartupList, DefaultEventSlotDropsAndLogsOnce) {
    W w;
    CommerceServices::Reset();
    AdminStartupSystem& system = w.StartSystem();
    system.ProcessUpdatedAdminStartupList({W::Entry(W::kAdminEventId, 0, kDay)});
    system.ProcessUpdatedAdminStartupList({W::Entry(W::kAdminEventId, 0, kDay)});
    EXPECT_EQ(system.eventStartups.size(), 1u);
    std::size_t lines = 0;
    for (const auto& entry : w.world.engine.logger->Entries()) lines += entry.text.find("administrator event start-ups") != std::string::npos;
    EXPECT_EQ(lines, 1u);
}

}  // namespace
}  // namespace tamrows::client::testing
