#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/game_item_container.h"
#include "shared/configs/live/events/game_event_startups.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/timestamp.h"

namespace tamrows::configs {

// The schedule of chain start-ups that runs back to back on every player's own timeline, with
// alternative chains and dated replacement runs. One is loaded.
class TimepressingEventChain : public GameItemSingleton<TimepressingEventChain> {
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

    BOOST_DESCRIBE_CLASS(TimepressingEventChain, (GameItemSingleton<TimepressingEventChain>),
                         (startTime, endDate, teaserDuration, defaultChain, alternativeChains, replaceEvents), (), ())
};

}  // namespace tamrows::configs
