/*
 * Decides which rating a player can start, which leaderboard id and group the player belongs to,
 * and how rating score is earned. Each kind of rating supplies its dates and a base id, and the
 * shared base class turns these into the window test and the final id. The global config picks the
 * next rating and changes the score held in the ratings facts, queuing itself as a post-operation
 * once the score is high enough. The tier arithmetic packs level band and leaderboard tier into
 * one group number.
 */
#include "shared/configs/live/events/ratings.h"

#include <algorithm>
#include <ctime>

#include <fmt/format.h>

#include "shared/configs/catalog/game_data.h"
#include "shared/configs/live/events/game_event_data.h"
#include "shared/configs/live/events/game_events_facts.h"
#include "shared/configs/live/events/ratings_facts.h"
#include "shared/configs/live/events/scoring_systems.h"
#include "shared/configs/live/events/timepressing_event_chain.h"
#include "shared/framework/core/arithmetic.h"
#include "shared/runtime/profile_updating_scope.h"
#include "shared/framework/serialization/serialization_errors.h"
#include "shared/economy/binary_search.h"
#include "shared/economy/inventory.h"

namespace tamrows::configs {
namespace {

// The day of the month and the month of a time, as "dd-MM" (UTC).
std::string DayMonth(korv::Timestamp time) {
    const std::time_t seconds = static_cast<std::time_t>(time.ToUnixTimeSeconds());
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    // tm_mon counts from 0, hence the + 1: 5 March gives "05-03".
    return fmt::format("{:02}-{:02}", utc.tm_mday, utc.tm_mon + 1);
}

}  // namespace

// GetLeaderboardId compares these ids whole, IsSkipListed as prefixes. As the first two lead to
// the next entry, "ratings.1.19993" ends up as "ratings.1.19993.fix.fix.fix".
const std::vector<std::string> RatingsGlobalConfig::BannedTleIds = {"ratings.1.19993", "ratings.1.19993.fix",
                                                                     "ratings.1.19993.fix.fix"};

// Appends one digit in base max to the number built so far: value 7, max 5 and tier 2 give 4 + 5 *
// 2 = 14. A max of 0 or less leaves tier as it was, and std::clamp would have no valid range for
// it. The unsigned arithmetic makes an overflow wrap instead of being undefined.
void RatingsConfig::AddTierComputation(std::int32_t value, std::int32_t max, std::int32_t& tier) noexcept {
    if (max <= 0) return;
    const std::int32_t clamped = std::clamp(value, 0, max - 1);
    tier = static_cast<std::int32_t>(static_cast<std::uint32_t>(clamped) +
                                     static_cast<std::uint32_t>(max) * static_cast<std::uint32_t>(tier));
}

// Here the digit is the band that value falls into, and n entries make n + 1 bands. With split
// {10, 20, 30}, value 20 and tier 1, k is 2 and the result is 1 * 4 + 2 = 6. The search needs
// split in ascending order. An empty split multiplies by 1 and adds 0, so tier stays the same.
void RatingsConfig::AddTierComputation(std::int32_t value, const std::vector<std::int32_t>& split, std::int32_t& tier) {
    const auto n = static_cast<std::int32_t>(split.size());
    // Entries not above the value: the insertion point after equal keys.
    const auto k = static_cast<std::int32_t>(std::upper_bound(split.begin(), split.end(), value) - split.begin());
    tier = static_cast<std::int32_t>(static_cast<std::uint32_t>(tier) * static_cast<std::uint32_t>(n + 1) +
                                     static_cast<std::uint32_t>(std::min(k, n)));
}

const RatingsTierConfig* RatingsConfig::GetTierConfig(std::int32_t tier) const noexcept {
    if (tiers.empty()) return nullptr;
    const auto last = static_cast<std::int32_t>(tiers.size()) - 1;
    return &tiers[static_cast<std::size_t>(std::clamp(tier, 0, last))];
}

// The level band goes in first and is therefore the more significant digit. With levelSplit {10,
// 20}, five tiers, level 15 and leaderboard tier 3, the band is 1 and the group 3 + 5 * 1 = 8.
// Changing the order of the steps or the number of tiers renumbers the groups.
std::int32_t RatingsConfig::GetCurrentPlayerGroup() const {
    std::int32_t group = 0;
    AddTierComputation(Inventory::InstanceReadonly().level, levelSplit.value_or(std::vector<std::int32_t>()), group);
    if (!tiers.empty()) {
        const IGameEventsFacts* events = IGameEventsFacts::Current();
        AddTierComputation(events ? events->GetLeaderboardTier() : 0, static_cast<std::int32_t>(tiers.size()), group);
    }
    return group;
}

bool RatingsConfig::GroupingFinished(korv::Timestamp startDate) const {
    return (startDate + leaderboardGroupingDuration).Passed();
}

bool RatingsConfig::GroupingFinished(const CalendarGameEventStartup& startup) const {
    return GroupingFinished(startup.startDate);
}

// With brackets starting at 1, 4 and 10, place 6 gets the award of the bracket at 4. The pointer
// leads into this config's own table, so it must not outlive the config or a change to that table.
const std::vector<ItemStack>* RatingsConfig::PlacementAward(std::int32_t tier, std::int32_t place) const {
    const RatingsTierConfig* table = place > 0 ? GetTierConfig(tier) : nullptr;
    if (!table) return nullptr;
    const std::int32_t index =
        BinarySearch::FindIndex(std::span<const Dependency<std::vector<ItemStack>>>(table->placementAwards), place);
    return index < 0 ? nullptr : &table->placementAwards[static_cast<std::size_t>(index)].value;
}

bool Rating::CanStart() const { return StartDate().Passed() && !EndDate().Passed(); }

// The loop ends because each pass lengthens the id and the list is finite. The cheater suffix
// comes last, so the list is checked against the id without it, and flagged players get an
// instance apart from the others.
std::string Rating::GetLeaderboardId(korv::Timestamp startTime, bool isCheater) const {
    std::string id = BaseLeaderboardId(startTime);
    const auto& banned = RatingsGlobalConfig::BannedTleIds;
    while (std::find(banned.begin(), banned.end(), id) != banned.end()) id += ".fix";
    if (isCheater) id += ".cheater";
    return id;
}

std::string CalendarRating::displayName() const {
    return "Rating from " + DayMonth(start) + " to " + DayMonth(end);
}

bool CalendarRating::CanStart() const {
    const TimepressingEventChain* chain = TimepressingEventChain::Instance();
    return Rating::CanStart() && chain && chain->IsPlayerOnChain();
}

// Only the day of the start time enters the id, so periods of one rating that start on the same
// day share it.
std::string CalendarRating::BaseLeaderboardId(korv::Timestamp startTime) const {
    return fmt::format("ratings.{}.{}", static_cast<std::int32_t>(fileId), startTime.Day(korv::Duration::Zero));
}

std::string EventRating::displayName() const {
    const GameEventData* event = startup ? startup->owner() : nullptr;
    return "Rating for event " + (event ? event->name() : std::string());
}

// The base test reads the start-up's dates through the virtual StartDate and EndDate, so the
// window is the event's own.
bool EventRating::CanStart() const {
    const GameEventData* event = startup ? startup->owner() : nullptr;
    const IGameEventsFacts* events = IGameEventsFacts::Current();
    return Rating::CanStart() && event && events && events->IsActive(*event);
}

korv::Timestamp EventRating::StartDate() const { return startup ? startup->startDate : korv::Timestamp::Null; }

korv::Timestamp EventRating::EndDate() const { return startup ? startup->endDate : korv::Timestamp::Null; }

korv::Duration EventRating::Duration() const { return EndDate() - StartDate(); }

// The start time is ignored, as the launch id already tells the runs of a start-up apart. Without
// a start-up the id is "ge..0.0".
std::string EventRating::BaseLeaderboardId(korv::Timestamp) const {
    const GameEventData* event = startup ? startup->owner() : nullptr;
    return fmt::format("ge.{}.{}.{}", event ? event->id() : std::string(), startup ? static_cast<std::int32_t>(startup->fileId) : 0,
                       startup ? startup->launchIdByStartDate() : 0);
}

std::string StandardEventRating::BaseLeaderboardId(korv::Timestamp startTime) const {
    return fmt::format("ge.standard.{}", startTime.Day(korv::Duration::Zero));
}

// The passes go from most to least specific, and within each the first match in config order wins.
RatingsGlobalConfig::NextRating RatingsGlobalConfig::GetNextRating() const {
    for (const auto& rating : elements) {
        if (rating && rating->StartDate().Passed() && !rating->EndDate().Passed() && rating->CanStart()) {
            return {rating, rating->StartDate(), rating->EndDate()};
        }
    }
    for (const auto& rating : elements) {
        // The standard rating's CanStart is always true, so without this exclusion it would win
        // here with null dates and hide the event start-ups below.
        if (rating && !dynamic_cast<const StandardEventRating*>(rating.get()) && rating->CanStart()) {
            return {rating, rating->StartDate(), rating->EndDate()};
        }
    }
    for (const auto& event : GameData::All<GameEventData>()) {
        for (const auto& startup : event->GetComponents<CalendarGameEventStartup>()) {
            if (startup->rating && startup->startDate.Passed() && !startup->endDate.Passed()) {
                // The window is taken from the start-up because its rating may be the standard
                // one, which has no dates.
                return {startup->rating, startup->startDate, startup->endDate};
            }
        }
    }
    return {};
}

// The minimum is tested against the new total, not the amount: with a minimum of 100, a score of
// 90 plus 15 queues the operation, and so does each later change that stays at 100 or above. A
// refused call returns 0, which looks the same as a score set to 0.
std::int32_t RatingsGlobalConfig::AddScore(std::int32_t amount, bool set) const {
    IRatingsFacts* ratings = IRatingsFacts::Current(false);
    if (amount < 0 || !ratings || !ratings->GetRating()) return 0;
    const std::int32_t score = set ? amount : korv::WrapAdd(ratings->GetScore(), amount);
    if (score >= ratings->GetRating()->minScoreForLeaderboard) {
        // This method is const while the post-operation is not, hence the const cast. The shared
        // pointer keeps the config alive until the queued operation has run.
        auto self = std::dynamic_pointer_cast<korv::IServerPostOperation>(
            std::const_pointer_cast<korv::GameItemBase>(shared_from_this()));
        korv::ProfileUpdatingScope::AddDelayedOperation(std::move(self));
    }
    ratings->SetScore(score);
    return score;
}

// The id must be longer than the listed one and go on with "_", so neither "ratings.1.19993"
// itself nor "ratings.1.199931" matches.
bool RatingsGlobalConfig::IsSkipListed(const std::string& leaderboardId) {
    return std::any_of(BannedTleIds.begin(), BannedTleIds.end(), [&](const std::string& banned) {
        return leaderboardId.size() > banned.size() && leaderboardId.compare(0, banned.size(), banned) == 0 &&
               leaderboardId[banned.size()] == '_';
    });
}

// When the answer is false, after is left unwritten, so callers must check the result first.
bool RatingsGlobalConfig::Award(std::int32_t amount, const TransactionInfo&, std::int32_t& after) {
    const IRatingsFacts* ratings = IRatingsFacts::Current();
    if (!ratings || !ratings->RatingActive()) return false;
    after = AddScore(amount, false);
    return true;
}

void RatingsGlobalConfig::Spend(std::int32_t, const TransactionInfo&, std::int32_t&) {
    throw korv::NotSupportedException("Ratings score cannot be subtracted");
}

std::int32_t RatingsGlobalConfig::resourceCount() const {
    const IRatingsFacts* ratings = IRatingsFacts::Current();
    return ratings ? ratings->GetScore() : 0;
}

korv::localization::Lkey<> RatingsGlobalConfig::resourceName() const { return GameEventScoringSystem::Name; }

korv::localization::Lkey<> RatingsGlobalConfig::resourceDescription() const { return GameEventScoringSystem::Description; }

}  // namespace tamrows::configs
