#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/world/new_player_experience.h"
#include "shared/configs/live/events/game_event_data.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/timestamp.h"
#include "shared/profile/asset_reference.h"

namespace tamrows::configs {

class PeriodicGameEventScheduler;
class StandardEventRating;

// The component of a game event that says when, for whom and for how long one run launches. Each
// run is launched by exactly one start-up, which the run's record remembers.
class GameEventStartup : public GameEventComponent {
public:
    // False switches the start-up off.
    bool enabled = true;
    // The announcement picture of the client's teaser.
    AssetReference<Sprite> anonsSprite;

    BOOST_DESCRIBE_CLASS(GameEventStartup, (GameEventComponent), (enabled, anonsSprite), (), ())
};

// The extra conditions of a calendar start-up.
class ExpeditionStartupExtraSettings {
public:
    // The node that must be completed before the start-up may start; null: none.
    std::shared_ptr<ExpeditionNode> nodeCompleted;
    bool overrideLaunchId = false;
    // The launch id used instead of the start date's day number when overrideLaunchId is set.
    std::int32_t overriddenLaunchId = 0;

    BOOST_DESCRIBE_CLASS(ExpeditionStartupExtraSettings, (), (nodeCompleted, overrideLaunchId, overriddenLaunchId), (), ())
};

// A dated run: from startDate to endDate, told apart from other runs by its start day.
class CalendarGameEventStartup : public GameEventStartup {
public:
    korv::Timestamp startDate;
    korv::Timestamp endDate;
    korv::Timestamp teaserStartDate;
    ExpeditionStartupExtraSettings extra;
    // The standard rating that runs for the start-up's dates; null: none.
    std::shared_ptr<StandardEventRating> rating;

    BOOST_DESCRIBE_CLASS(CalendarGameEventStartup, (GameEventStartup), (startDate, endDate, teaserStartDate, extra, rating),
                         (), ())
};

// Runs laid out by a shared scheduler.
class PeriodicGameEventStartup : public GameEventStartup {
public:
    std::shared_ptr<PeriodicGameEventScheduler> scheduler;
    // How long before the scheduled start the teaser shows.
    korv::Duration teaserDuration = korv::Duration::Days(2);

    BOOST_DESCRIBE_CLASS(PeriodicGameEventStartup, (GameEventStartup), (scheduler, teaserDuration), (), ())
};

// A run inside the player's time-pressing event chain.
class ChainGameEventStartup : public GameEventStartup {
public:
    // The per-run storage of a chain start-up: the run length taken from the chain at the start.
    class ChainStartupStorage : public GameEventStorage {
    public:
        korv::Duration eventDuration;
        BOOST_DESCRIBE_CLASS(ChainStartupStorage, (GameEventStorage), (eventDuration), (), ())
    };

    // The node that must be completed first; null: none.
    std::shared_ptr<ExpeditionNode> nodeCompleted;
    // The offers of runs of this start-up instead of the event's; null or empty: the event's.
    std::optional<std::vector<GameEventOfferStartup>> overrideOffers;

    BOOST_DESCRIBE_CLASS(ChainGameEventStartup, (GameEventStartup), (nodeCompleted, overrideOffers), (), ())
};

// A run that the new-player experience builds in; launches once per player.
class BuiltinGameEventStartup : public GameEventStartup {
public:
    korv::Duration duration = korv::Duration::Days(6);
    // The experience during which the start-up is open; null: any.
    std::shared_ptr<NewPlayerExperienceConfig> npe;
    // The screen the client shows on entering the event.
    AssetReferenceScene enterScreen;

    BOOST_DESCRIBE_CLASS(BuiltinGameEventStartup, (GameEventStartup), (duration, npe, enterScreen), (), ())
};

// A run launched by an administrator offer record; never ready for the client's own start.
class AdminGameEventStartup : public GameEventStartup {
public:
    BOOST_DESCRIBE_CLASS(AdminGameEventStartup, (GameEventStartup), (), (), ())
};

// The per-run storage of an administrator start-up: the end of the administrator run.
class AdminGameEventStartupData : public GameEventStorage {
public:
    korv::Timestamp endTime;
    BOOST_DESCRIBE_CLASS(AdminGameEventStartupData, (GameEventStorage), (endTime), (), ())
};

// A run the events module launches beside a time-pressing event; never started by request.
class ParallelGameEventStartup : public GameEventStartup {
public:
    korv::Duration duration = korv::Duration::Days(4);
    // Ties between candidates go to the higher priority.
    std::int32_t priority = 0;

    BOOST_DESCRIBE_CLASS(ParallelGameEventStartup, (GameEventStartup), (duration, priority), (), ())
};

}  // namespace tamrows::configs

// The classes these start-ups name reference start-ups in turn; both headers complete each other.
#include "shared/configs/live/events/event_schedulers.h"
#include "shared/configs/live/events/ratings.h"
