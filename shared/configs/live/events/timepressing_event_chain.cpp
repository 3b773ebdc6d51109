/*
 * Places a player on a timeline of back-to-back slots and answers which start-up may run, when it
 * begins and how long it has left. The queries take the player's chain name and shift from the
 * current facts, pick the chain's items, apply the A/B substitutions and compare slot offsets with
 * the position e. Dated replacement runs are looked at before the slots when a start, a start time
 * or a duration is asked for. ComputeChainShift works from its arguments and the chain's start,
 * since it produces the shift that the other queries read.
 */
#include "shared/configs/live/events/timepressing_event_chain.h"

#include <algorithm>
#include <cstdint>

#include "shared/configs/catalog/world/npe_progression.h"
#include "shared/configs/live/abtests/ab_test_kinds.h"
#include "shared/configs/live/abtests/ab_tests_data.h"
#include "shared/configs/live/events/game_events_facts.h"
#include "shared/framework/core/system_errors.h"

namespace tamrows::configs {
namespace {

// A replacement run is running while its startDate has passed and its endDate has not (a null
// end counts as passed).
bool IsRunning(const TimepressingEventChain::ReplaceEvent& replace) {
    return replace.startDate.Passed() && !replace.endDate.Passed();
}

// The first item of the start-up with its offset; false when it has none.
bool FindItem(const std::vector<TimepressingEventChain::ChainItem>& items, const ChainGameEventStartup* startup,
              korv::Duration& offset, korv::Duration& duration) {
    // Start-ups are matched by pointer identity. On a miss the offset ends as the length of the
    // whole chain and the duration is left untouched, so callers use them only after true.
    offset = korv::Duration::Zero;
    for (const auto& item : items) {
        if (item.startup.get() == startup) {
            duration = item.duration;
            return true;
        }
        offset = offset + item.duration;
    }
    return false;
}

korv::Duration PlayerShift() {
    const IGameEventsFacts* facts = IGameEventsFacts::Current();
    return facts ? facts->GetChainShift() : korv::Duration::Zero;
}

}  // namespace

void TimepressingEventChain::Init() {
    auto refuseEndless = [](const EventChain& chain) {
        // An empty chain is accepted, and only the last item is checked, because it is the one the
        // shift walk repeats.
        if (!chain.items.empty() && chain.items.back().duration <= korv::Duration::Zero) {
            throw korv::InvalidOperationException("Event chain " + chain.name.value_or("") +
                                                  " ends with an item whose duration is not positive");
        }
    };
    refuseEndless(defaultChain);
    for (const EventChain& chain : alternativeChains) refuseEndless(chain);
    GameItemSingleton<TimepressingEventChain>::Init();
}

Requirement TimepressingEventChain::requirement() const {
    return Requirement::NpeRequirement(NewPlayerExperienceProgression::TimepressingEventChain);
}

std::optional<std::string> TimepressingEventChain::GetEventChainName() const {
    for (const EventChain& chain : alternativeChains) {
        // Where windows overlap, the earlier entry in the list wins.
        if (chain.startDate.Passed() && !chain.endDate.Passed()) return chain.name;
    }
    return defaultChain.name;
}

std::vector<TimepressingEventChain::ChainItem> TimepressingEventChain::GetChainItems() const {
    const IGameEventsFacts* facts = IGameEventsFacts::Current();
    const std::string name = facts ? facts->GetChainName().value_or("") : std::string();
    const std::vector<ChainItem>* items = nullptr;
    // The default's name is tested first, so an alternative chain with the same name is not
    // reached from here.
    if (name.empty() || name == defaultChain.name.value_or("")) {
        items = &defaultChain.items;
    } else {
        for (const EventChain& chain : alternativeChains) {
            if (chain.name && *chain.name == name) {
                items = &chain.items;
                break;
            }
        }
    }
    // The items are passed by value, so substitutions change this player's copy and leave the
    // configured chain as it is.
    return ABTestEventChainStartup::DoReplacementIfNeeded(name, items ? *items : std::vector<ChainItem>());
}

korv::Duration TimepressingEventChain::TotalChainDuration(const std::vector<ChainItem>& items) {
    korv::Duration total;
    for (const auto& item : items) total = total + item.duration;
    return total;
}

// Negative before the chain starts for a player without shift. Ten days after the start, a shift
// of 3 days gives position 13 days and a shift of -3 days gives 7.
korv::Duration TimepressingEventChain::Position() const { return korv::Timestamp::Now() - startTime + PlayerShift(); }

bool TimepressingEventChain::IsPlayerOnChain() const {
    // The null test is needed because a null date counts as passed, while a null endDate here
    // means no end.
    return Position() < TotalChainDuration() && startTime.Passed() && (endDate.IsNull() || !endDate.Passed());
}

korv::Timestamp TimepressingEventChain::GetEndTime() const {
    // The position reaches the total when now equals startTime - shift + total. A null endDate is
    // replaced by Never so that it does not take part in the minimum.
    return korv::Timestamp::Min(startTime - PlayerShift() + TotalChainDuration(),
                                endDate.IsNull() ? korv::Timestamp::Never : endDate);
}

korv::Timestamp TimepressingEventChain::GetStartTime(const ChainGameEventStartup& startup) const {
    for (const ReplaceEvent& replace : replaceEvents) {
        // Being named in a replacement run is enough, whether that run is upcoming, running or
        // over; the slot in the chain is then ignored.
        if (replace.startup.get() == &startup) return replace.startDate;
    }
    korv::Duration offset;
    korv::Duration duration;
    // This is Position solved for the time at which e equals the offset. A shift of 3 days and an
    // offset of 7 days give startTime plus 4 days.
    if (FindItem(GetChainItems(), &startup, offset, duration)) return startTime - PlayerShift() + offset;
    return korv::Timestamp::Null;
}

std::int32_t TimepressingEventChain::GetIndex(const GameEventStartup* startup) const {
    // Gives null for a null pointer as well as for a start-up of another kind, so both end as -1.
    const auto* chainStartup = dynamic_cast<const ChainGameEventStartup*>(startup);
    if (!chainStartup) return -1;
    const std::vector<ChainItem> items = GetChainItems();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].startup.get() == chainStartup) return static_cast<std::int32_t>(i);
    }
    return -1;
}

bool TimepressingEventChain::CanStartEvent(const ChainGameEventStartup& startup) const {
    bool replacing = false;
    for (const ReplaceEvent& replace : replaceEvents) {
        if (!IsRunning(replace)) continue;
        if (replace.startup.get() == &startup) return true;
        // The loop goes on, since a later running replacement may still name this start-up.
        replacing = true;
    }
    // A running replacement run blocks every other chain start-up, even one whose slot runs.
    if (replacing) return false;
    korv::Duration offset;
    korv::Duration duration;
    if (!FindItem(GetChainItems(), &startup, offset, duration)) return false;
    const korv::Duration e = Position();
    // The end is excluded so that neighbouring slots do not overlap: with offset 2 days and
    // duration 3 days the slot holds positions from 2 up to but not including 5.
    return offset <= e && e < offset + duration;
}

korv::Duration TimepressingEventChain::GetEventDuration(const ChainGameEventStartup& startup) const {
    for (const ReplaceEvent& replace : replaceEvents) {
        if (replace.startup.get() == &startup) return replace.endDate - korv::Timestamp::Now();
    }
    korv::Duration offset;
    korv::Duration duration;
    // Time left, not the slot's full length: offset 2 days, duration 3 days and position 4 days
    // leave 1 day. The result is not clamped, so it is negative once the slot is over.
    if (FindItem(GetChainItems(), &startup, offset, duration)) return offset + duration - Position();
    return korv::Duration::Zero;
}

std::shared_ptr<ChainGameEventStartup> TimepressingEventChain::GetNextChainStartup(korv::Duration& timeBeforeStart) const {
    timeBeforeStart = korv::Duration::Zero;
    if (teaserDuration == korv::Duration::Zero || !IsPlayerOnChain()) return nullptr;
    std::shared_ptr<ChainGameEventStartup> answer;
    const korv::Duration e = Position();
    korv::Duration offset;
    for (const ChainItem& item : GetChainItems()) {
        // The first slot with an offset beyond e is the next one. If it is further away than the
        // teaser time nothing is taken from the chain, and the search stops either way.
        if (offset > e) {
            if (offset - e <= teaserDuration) {
                answer = item.startup;
                timeBeforeStart = offset - e;
            }
            break;
        }
        offset = offset + item.duration;
    }
    const korv::Timestamp now = korv::Timestamp::Now();
    for (const ReplaceEvent& replace : replaceEvents) {
        if (replace.startDate.Passed()) continue;
        const korv::Duration before = replace.startDate - now;
        // On a tie the replacement wins over the slot. With a slot 5 hours away, a replacement 5
        // hours away is announced, but one 6 hours away is not. List order decides between
        // replacements that both qualify.
        if (before <= teaserDuration && (!answer || before <= timeBeforeStart)) {
            timeBeforeStart = before;
            return replace.startup;
        }
    }
    return answer;
}

std::vector<std::shared_ptr<ChainGameEventStartup>> TimepressingEventChain::DistinctStartups() const {
    std::vector<std::shared_ptr<ChainGameEventStartup>> result;
    auto add = [&result](const std::shared_ptr<ChainGameEventStartup>& startup) {
        if (std::find(result.begin(), result.end(), startup) == result.end()) result.push_back(startup);
    };
    for (const EventChain& chain : alternativeChains) {
        for (const ChainItem& item : chain.items) add(item.startup);
    }
    for (const ChainItem& item : defaultChain.items) add(item.startup);
    for (const ReplaceEvent& replace : replaceEvents) add(replace.startup);
    return result;
}

korv::Duration TimepressingEventChain::ComputeChainShift(korv::Timestamp accountCreated, const std::vector<ChainItem>& items) const {
    // Wide arithmetic: the walk compares sums of durations that 32 bits could wrap.
    std::int64_t d = static_cast<std::int64_t>(startTime.value) - accountCreated.value;
    if (d > 0) {
        std::int64_t sum = 0;
        for (const ChainItem& item : items) {
            // Finds the slot that the account's age falls in and returns its offset. With slots of
            // 7 days and an account 10 days older than the chain, 10 exceeds 7, then 10 - 7 = 3
            // fits, so the shift is 7 days. An age of exactly 7 stays in the first slot.
            if (d - sum <= item.duration.Seconds()) return korv::Duration(static_cast<std::int32_t>(sum));
            sum += item.duration.Seconds();
        }
        // The age exceeds the whole chain, so the shift alone puts the player past its end.
        return korv::Duration(static_cast<std::int32_t>(d));
    }
    std::int64_t shift = 0;
    if (items.empty()) return korv::Duration::Zero;
    // The walk repeats the last item; Init refuses a chain where it has no positive length, and
    // the walk stops there for items that did not pass Init.
    std::size_t index = 0;
    while (items[index].duration.Seconds() < (d < 0 ? -d : d)) {
        if (index + 1 == items.size() && items[index].duration <= korv::Duration::Zero) break;
        // Both change by the same amount, so -d stays the player's position at account creation.
        // With 7-day slots and an account made 17 days after the start, d goes -17, -10, -3 and
        // the shift ends at -14 days, which gives position 3 days at creation.
        d += items[index].duration.Seconds();
        shift -= items[index].duration.Seconds();
        index = std::min(index + 1, items.size() - 1);
    }
    return korv::Duration(static_cast<std::int32_t>(shift));
}

// A/B replacement ----------------------------------------------------------------------------------

void ABTestEventChainStartup::Apply(std::vector<TimepressingEventChain::ChainItem>& target) const {
    for (auto& item : target) {
        for (const Substitution& substitution : substitutions) {
            if (substitution.original == item.startup) {
                // The slot keeps its duration, so the offsets of later slots do not move.
                item = item.CopyChange(substitution.replacement);
                // Without the break a later substitution could match the start-up just put in: A
                // to B followed by B to A would restore A.
                break;
            }
        }
    }
}

std::vector<TimepressingEventChain::ChainItem> ABTestEventChainStartup::DoReplacementIfNeeded(
    const std::string& chainName, std::vector<TimepressingEventChain::ChainItem> original) {
    for (const auto& [test, group] : ABTestsData::GetActiveAbTestsByType<ABTestEventChainStartup>()) {
        // A group below 1 leaves the chain unchanged. Tests that do apply build on each other, as
        // each works on the result of the one before.
        if (group < 1 || std::find(test->chainName.begin(), test->chainName.end(), chainName) == test->chainName.end()) continue;
        test->Apply(original);
    }
    return original;
}

}  // namespace tamrows::configs
