#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/game_item_container.h"
#include "shared/configs/live/events/game_event_startups.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/timestamp.h"
#include "shared/profile/has_prerequisites.h"

namespace tamrows::configs {

// The schedule of chain start-ups that runs back to back on every player's own timeline, with
// alternative chains and dated replacement runs. One is loaded. The player's chain name and shift
// are the GameEvents module's; the queries read them from the current profile (a profile without
// the module's facts follows the default chain with no shift). The player's chain position is
// e = now - startTime + chainShift; item k occupies the positions from its offset (the durations
// before it) up to, not including, its offset plus its duration.
class TimepressingEventChain : public GameItemSingleton<TimepressingEventChain>, public IHasPrerequisites {
public:
    // One slot of a chain: its start-up and length.
    class ChainItem {
    public:
        std::shared_ptr<ChainGameEventStartup> startup;
        korv::Duration duration;

        // A new item with that start-up and the same duration.
        ChainItem CopyChange(std::shared_ptr<ChainGameEventStartup> other) const { return {std::move(other), duration}; }

        BOOST_DESCRIBE_CLASS(ChainItem, (), (startup, duration), (), ())
    };
    // A named chain of slots, handed to players within its window.
    class EventChain {
    public:
        std::optional<std::string> name;
        std::vector<ChainItem> items;
        korv::Timestamp startDate;
        korv::Timestamp endDate;

        BOOST_DESCRIBE_CLASS(EventChain, (), (name, items, startDate, endDate), (), ())
    };
    // A dated run that takes the chain over.
    class ReplaceEvent {
    public:
        std::shared_ptr<ChainGameEventStartup> startup;
        korv::Timestamp startDate;
        korv::Timestamp endDate;

        BOOST_DESCRIBE_CLASS(ReplaceEvent, (), (startup, startDate, endDate), (), ())
    };

    korv::Timestamp startTime = korv::Timestamp::Never;
    // After this time nobody is on the chain; null: no end.
    korv::Timestamp endDate = korv::Timestamp::Never;
    // How long before a chain start-up begins the client announces it; zero: never.
    korv::Duration teaserDuration = korv::Duration::Days(1);
    EventChain defaultChain;
    std::vector<EventChain> alternativeChains;
    std::vector<ReplaceEvent> replaceEvents;

    // Refuses, with InvalidOperationException naming the chain, a chain whose last item lasts zero
    // or less (the player's shift walk repeats the last item and would never end); then the base
    // initialisation.
    void Init() override;

    // The new-player-experience step TimepressingEventChain completed.
    Requirement requirement() const override;
    // The name of the first alternative chain whose startDate has passed (null counts as passed)
    // and whose endDate has not (null counts as passed), else the default chain's name.
    std::optional<std::string> GetEventChainName() const;
    // The player's chain items: the default chain's for an empty name or the default's name, else
    // those of the first alternative chain of that name (none when no chain has it); then the A/B
    // replacement (ABTestEventChainStartup::DoReplacementIfNeeded).
    std::vector<ChainItem> GetChainItems() const;
    // The sum of the items' durations.
    static korv::Duration TotalChainDuration(const std::vector<ChainItem>& items);
    korv::Duration TotalChainDuration() const { return TotalChainDuration(GetChainItems()); }
    // The player's position e on the timeline now.
    korv::Duration Position() const;
    // e below the total duration, startTime passed, and endDate null or not passed.
    bool IsPlayerOnChain() const;
    // The earlier of startTime - chainShift + the total duration and endDate (Never when null).
    korv::Timestamp GetEndTime() const;
    // The startDate of the first replacement run of the start-up; else where its first item begins
    // on the player's timeline; null when it is in neither.
    korv::Timestamp GetStartTime(const ChainGameEventStartup& startup) const;
    // The index of the start-up among the player's items; -1 for any other start-up.
    std::int32_t GetIndex(const GameEventStartup* startup) const;
    // While a replacement run is running (startDate passed, endDate not): true only for the
    // start-up of a running replacement run. Otherwise true while e lies in the start-up's first
    // item.
    bool CanStartEvent(const ChainGameEventStartup& startup) const;
    // The length of a run started now: to the endDate of the start-up's first replacement run,
    // else to the end of its first item's slot; zero when it is in neither.
    korv::Duration GetEventDuration(const ChainGameEventStartup& startup) const;
    // The start-up to announce: the first item beginning after e within teaserDuration, or an
    // upcoming replacement run starting within teaserDuration and no later; none when teaserDuration
    // is zero or the player is not on the chain. `timeBeforeStart` is the time until it begins.
    std::shared_ptr<ChainGameEventStartup> GetNextChainStartup(korv::Duration& timeBeforeStart) const;
    // Every start-up named anywhere (alternative chains' items, the default chain's, the
    // replacement runs'), each once, in order of first appearance.
    std::vector<std::shared_ptr<ChainGameEventStartup>> DistinctStartups() const;
    // The player's chain shift, computed once by the module when it validates the player's record,
    // from the account's creation time and the player's chain items. An account older than the chain
    // starts the chain at the beginning of the slot its age falls in; a newer one is placed so that
    // at its creation it stands before the end of the slot reached, with slot boundaries aligned.
    korv::Duration ComputeChainShift(korv::Timestamp accountCreated, const std::vector<ChainItem>& items) const;

    BOOST_DESCRIBE_CLASS(TimepressingEventChain, (GameItemSingleton<TimepressingEventChain>),
                         (startTime, endDate, teaserDuration, defaultChain, alternativeChains, replaceEvents), (), ())
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameItemSingleton<tamrows::configs::TimepressingEventChain>)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::TimepressingEventChain)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::TimepressingEventChain::ChainItem)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::TimepressingEventChain::EventChain)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::TimepressingEventChain::ReplaceEvent)
