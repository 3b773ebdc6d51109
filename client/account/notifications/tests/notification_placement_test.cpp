/*
 * Checks where wanted notification times end up once allowed hours, silence between notifications,
 * a postponement limit, the time since leaving and a daily cap have acted on them. The helpers
 * build times as offsets from one fixed day, make templates and candidates from them, and turn the
 * result into strings such as "energy@day 1 9:0". Most tests run candidates through Place and
 * compare those strings as ordered lists, so both the times and their order count. The slot search
 * is also tested alone through FirstFreeSlot, with a plain list of accepted times.
 */
#include "client/account/notifications/notification_placement.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tamrows::client {
namespace {

using configs::LocalNotificationData;
using configs::Notification;
using korv::Duration;
using korv::Timestamp;

// Day 20000 since 1970 at 00:00 UTC; the placement counts hours in UTC unless a case says otherwise.
constexpr std::int32_t kDay = 20000 * 86400;

// The sum is formed in 32 bits: kDay is 1,728,000,000, so offsets stay in range up to about 4,855
// days. Hours past 23 run into the next day, so At(0, 24) equals At(1, 0).
Timestamp At(std::int32_t day, std::int32_t hour, std::int32_t minute = 0) {
    return Timestamp(kDay + day * 86400 + hour * 3600 + minute * 60);
}

// Hours and minutes are not padded, so 9:00 reads "9:0" and expected strings must be written that
// way. Seconds are dropped, so two times within one minute look equal. It suits times from kDay
// on; an hour earlier would read "day 0 -1:0".
std::string Clock(Timestamp time) {
    const std::int32_t seconds = static_cast<std::int32_t>(time) - kDay;
    return "day " + std::to_string(seconds / 86400) + " " + std::to_string(seconds % 86400 / 3600) + ":" +
           std::to_string(seconds % 3600 / 60);
}

// A template with the fields the placement reads.
std::shared_ptr<LocalNotificationData> Template(const std::string& name, std::int32_t priority, Duration silence = Duration(),
                                                Duration postpone = Duration::Days(1)) {
    auto data = std::make_shared<LocalNotificationData>();
    data->editorName = name;
    data->priority = priority;
    data->minSilenceAround = silence;
    data->maxNotificationPostpone = postpone;
    return data;
}

// The fifth argument becomes the id that Placed prints, which is why expected strings begin with
// the template's editorName.
std::shared_ptr<Notification> Candidate(const std::shared_ptr<LocalNotificationData>& data, Timestamp time) {
    return std::make_shared<Notification>(data, nullptr, nullptr, time, data->editorName, "", "", std::nullopt, std::nullopt);
}

// "name@clock" of each placed notification, in list order, with its debug reasons when it has any.
std::vector<std::string> Placed(const std::vector<std::shared_ptr<Notification>>& placed) {
    std::vector<std::string> out;
    for (const auto& notification : placed) {
        // Each reason text ends with its own space, so one reason gives "[Time too close to exit.
        // ]" with a space before the bracket.
        out.push_back(notification->id + "@" + Clock(notification->time) +
                      (notification->debugInfo.empty() ? "" : " [" + notification->debugInfo + "]"));
    }
    return out;
}

// The last hour counts in full: with 20, a time of 20:59 stays while 21:30 moves to 9:00 of the
// next day. The one-hour duration is the time after leaving in which nothing may be placed.
NotificationPlacement Ordinary(Timestamp now) { return {now, Duration(), 9, 20, Duration::Hours(1), 10}; }
NotificationPlacement NightUser(Timestamp now) { return {now, Duration(), 11, 22, Duration::Hours(1), 10}; }

// One template's candidates through the placement: where they land, or that they are dropped.
TEST(NotificationPlacementTest, CandidatesMoveIntoTheAllowedHoursAndKeepTheirLimits) {
    // The postponement belongs to the template and the rest of the limits to the placement, so a
    // row can vary either. An empty placed list means the candidates were dropped.
    struct Case {
        const char* name;
        NotificationPlacement placement;
        Duration postpone;
        std::vector<Timestamp> wanted;
        bool debug;
        std::vector<std::string> placed;
    };
    // Leaving at 8:00 puts the earliest wanted time of these rows, 10:00, outside the hour after
    // leaving, so that rule stays out of the rows about hours and silence.
    const Timestamp morning = At(0, 8);
    // The postponement limit is the wanted time plus the postponement, and the landing time must
    // be strictly before it: 23:30 plus 12 h is 11:30, so 9:00 passes, while 23:30 plus 9 h 30 min
    // is 9:00 and fails. In the last row a zero postponement puts the limit at the wanted 9:30
    // itself, so even an unmoved time counts as postponed too long. Debug keeps such entries and
    // records why.
    const Case cases[] = {
        {"ordinary, 23:30 with a 12 h postponement: the next day's 9:00", Ordinary(morning), Duration::Hours(12),
         {At(0, 23, 30)}, false, {"energy@day 1 9:0"}},
        {"ordinary, 23:30 with 9 h: 9:00 is past 8:30, dropped", Ordinary(morning), Duration::Hours(9), {At(0, 23, 30)}, false, {}},
        {"ordinary, 23:30 with 9 h 30 min: 9:00 is the limit itself, dropped", Ordinary(morning),
         Duration::Hours(9) + Duration::Minutes(30), {At(0, 23, 30)}, false, {}},
        {"night user, 23:30: the next day's 11:00", NightUser(morning), Duration::Hours(12), {At(0, 23, 30)}, false,
         {"energy@day 1 11:0"}},
        {"ordinary, 20:59 is the last allowed minute", Ordinary(morning), Duration::Hours(1), {At(0, 20, 59)}, false,
         {"energy@day 0 20:59"}},
        {"ordinary, 21:30: the next morning", Ordinary(morning), Duration::Hours(12), {At(0, 21, 30)}, false,
         {"energy@day 1 9:0"}},
        {"night user, 21:30 stays", NightUser(morning), Duration::Hours(12), {At(0, 21, 30)}, false, {"energy@day 0 21:30"}},
        {"night user, 10:20: the start of 11:00", NightUser(morning), Duration::Hours(12), {At(0, 10, 20)}, false,
         {"energy@day 0 11:0"}},
        {"ordinary, 10:20 stays", Ordinary(morning), Duration::Hours(12), {At(0, 10, 20)}, false, {"energy@day 0 10:20"}},
        {"three at 10:00 with an hour of silence: 10, 11 and 12", Ordinary(morning), Duration::Hours(12),
         {At(0, 10), At(0, 10), At(0, 10)}, false, {"energy@day 0 10:0", "energy@day 0 11:0", "energy@day 0 12:0"}},
        {"within the hour after leaving: dropped", Ordinary(At(0, 9)), Duration::Hours(12), {At(0, 9, 30)}, false, {}},
        {"within the hour after leaving, debug: kept with its reason", Ordinary(At(0, 9)), Duration::Hours(12),
         {At(0, 9, 30)}, true, {"energy@day 0 9:30 [Time too close to exit. ]"}},
        {"too close and postponed too long, debug: both reasons", Ordinary(At(0, 9)), Duration(), {At(0, 9, 30)}, true,
         {"energy@day 0 9:30 [Time too close to exit. Postponed too long. ]"}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const auto energy = Template("energy", 1, Duration::Hours(1), row.postpone);
        std::vector<std::shared_ptr<Notification>> candidates;
        // All candidates of a row share one template, so they have equal priority and the same
        // hour of silence.
        for (Timestamp wanted : row.wanted) candidates.push_back(Candidate(energy, wanted));
        EXPECT_EQ(Placed(row.placement.Place(candidates, row.debug)), row.placed);
    }
}

// The player's timezone decides the hour: 6:00 UTC is 9:00 for a player three hours ahead.
TEST(NotificationPlacementTest, HoursAreThoseOfThePlayersTimezone) {
    NotificationPlacement placement = Ordinary(At(0, 0));
    // The allowed hours 9 to 20 now cover 6:00 to 17:59 UTC.
    placement.timezone = Duration::Hours(3);
    const auto energy = Template("energy", 1);
    EXPECT_EQ(Placed(placement.Place({Candidate(energy, At(0, 6))}, false)), (std::vector<std::string>{"energy@day 0 6:0"}));
    // 5:10 UTC is 8:10 for the player, so it moves to the player's 9:00. The result is still a UTC
    // time, hence 6:0.
    EXPECT_EQ(Placed(placement.Place({Candidate(energy, At(0, 5, 10))}, false)), (std::vector<std::string>{"energy@day 0 6:0"}));
}

// Two templates wanted at one time: the lower priority keeps the time whatever the configuration
// order; the other goes its own silence after it.
TEST(NotificationPlacementTest, TheMoreImportantTemplateKeepsTheTime) {
    // The silences differ on purpose: 14:30 shows that the moved template's 30 minutes decide the
    // distance, since the important one's two hours would give 16:00.
    const auto important = Template("important", 1, Duration::Hours(2));
    const auto minor = Template("minor", 5, Duration::Minutes(30));
    const std::vector<std::string> expected{"important@day 0 14:0", "minor@day 0 14:30"};
    EXPECT_EQ(Placed(Ordinary(At(0, 8)).Place({Candidate(minor, At(0, 14)), Candidate(important, At(0, 14))}, false)), expected);
    EXPECT_EQ(Placed(Ordinary(At(0, 8)).Place({Candidate(important, At(0, 14)), Candidate(minor, At(0, 14))}, false)), expected);
}

// The slot search among accepted times (silence one hour).
TEST(NotificationPlacementTest, TheFirstFreeSlotKeepsTheSilenceOnBothSides) {
    struct Case {
        const char* name;
        Timestamp wanted;
        std::vector<Timestamp> accepted;
        Timestamp slot;
    };
    // Accepted times are listed in ascending order. The bounds differ: before the first accepted
    // time the distance must exceed the silence, so 9:00 before 10:00 moves to 11:00, but between
    // two times an exact fit is enough, so 11:00 stands between 10:00 and 12:00. With 10:00 and
    // 11:50 accepted, 11:00 would leave 50 minutes, so the slot becomes 11:50 plus an hour, 12:50.
    const Case cases[] = {
        {"nothing accepted", At(0, 9, 30), {}, At(0, 9, 30)},
        {"more than the silence before the first", At(0, 8, 50), {At(0, 10)}, At(0, 8, 50)},
        {"exactly the silence before the first is not enough", At(0, 9), {At(0, 10)}, At(0, 11)},
        {"after an earlier one, keeping its silence", At(0, 10, 20), {At(0, 10)}, At(0, 11)},
        {"long after an earlier one: as wanted", At(0, 12), {At(0, 10)}, At(0, 12)},
        {"in a gap wide enough", At(0, 11, 30), {At(0, 10), At(0, 14)}, At(0, 11, 30)},
        {"a gap exactly wide enough", At(0, 10, 30), {At(0, 10), At(0, 12)}, At(0, 11)},
        {"a gap too narrow: after the next", At(0, 10, 30), {At(0, 10), At(0, 11, 50)}, At(0, 12, 50)},
        {"after a later one whose successor is far enough and leaves the silence", At(0, 9, 30), {At(0, 10), At(0, 13)},
         At(0, 11)},
        {"after a later one whose successor is far but too close to the slot", At(0, 9, 30), {At(0, 10), At(0, 11, 45)},
         At(0, 12, 45)},
        {"after a later one whose successor is within twice the silence", At(0, 9, 30), {At(0, 10), At(0, 11, 20)},
         At(0, 12, 20)},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Clock(NotificationPlacement::FirstFreeSlot(row.wanted, Duration::Hours(1), row.accepted)), Clock(row.slot));
    }
}

// Over the daily cap the most important of the day stay (equal priorities: the earlier), and a
// notification moved into the next day counts there.
TEST(NotificationPlacementTest, TheDailyCapKeepsTheMostImportantOfEachDay) {
    NotificationPlacement placement = Ordinary(At(0, 8));
    placement.maxNotificationsPerDay = 2;
    // These templates have no silence and a day of postponement, so priority, allowed hours and
    // the cap decide the outcome.
    const auto p0 = Template("p0", 0);
    const auto p1 = Template("p1", 1);
    const auto p2 = Template("p2", 2);
    const auto p3 = Template("p3", 3);
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<Notification>> candidates;
        std::vector<std::string> placed;
    };
    // In the last row p0 moves from 22:00 to 9:00 of day 1 before days are counted. Day 0 then
    // holds two and loses none, while day 1 holds three and drops p3. Counted on day 0, p0 would
    // have pushed out the p1 at 12:00. Survivors come back in time order even when given out of
    // order, as in the second row.
    const Case cases[] = {
        {"the two most important of four",
         {Candidate(p3, At(0, 10)), Candidate(p1, At(0, 12)), Candidate(p2, At(0, 14)), Candidate(p1, At(0, 16))},
         {"p1@day 0 12:0", "p1@day 0 16:0"}},
        {"equal priorities: the earlier two", {Candidate(p1, At(0, 14)), Candidate(p1, At(0, 10)), Candidate(p1, At(0, 12))},
         {"p1@day 0 10:0", "p1@day 0 12:0"}},
        {"a late one opens the next day and counts there",
         {Candidate(p1, At(0, 10)), Candidate(p1, At(0, 12)), Candidate(p0, At(0, 22)), Candidate(p2, At(1, 10)),
          Candidate(p3, At(1, 12))},
         {"p1@day 0 10:0", "p1@day 0 12:0", "p0@day 1 9:0", "p2@day 1 10:0"}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Placed(placement.Place(row.candidates, false)), row.placed);
    }
}

}  // namespace
}  // namespace tamrows::client
