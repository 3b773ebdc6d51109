#pragma once

#include <cstdint>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include <boost/describe/enum.hpp>

#include "shared/framework/core/config_ids.h"
#include "shared/framework/core/duration.h"

namespace korv {
class Profile;
}

namespace tamrows::configs {

class GameEventData;
class GameEventProgress;
class GameEventStartup;

// How a run was started: NormalStart 0, CheatStart 1, ParallelStart 2, ParallelStartNext 3.
enum class StartGameEventType : std::int32_t { NormalStart = 0, CheatStart = 1, ParallelStart = 2, ParallelStartNext = 3 };
BOOST_DESCRIBE_ENUM(StartGameEventType, NormalStart, CheatStart, ParallelStart, ParallelStartNext)

// What the event rules ask of the player's GameEvents module: the record of each event, the
// leaderboard tier, the player's chain name and shift, and the module's start gate. The module
// sits above the configuration model and implements this interface; rules find it through the
// profile by the module's name "GameEvents", as IInventoryFacts::Of does. The profile's thread.
class IGameEventsFacts {
public:
    virtual ~IGameEventsFacts() = default;

    // The player's record of the event, or null when there is none.
    virtual GameEventProgress* GetProgress(const GameEventData& gameEvent) const = 0;
    // The player's tier for event leaderboards.
    virtual std::int32_t GetLeaderboardTier() const = 0;
    virtual void SetLeaderboardTier(std::int32_t tier) = 0;
    // The name of the time-pressing chain the player follows; empty or null: not assigned yet.
    virtual std::optional<std::string> GetChainName() const = 0;
    // The player's shift along the chain; Duration::MAX until computed.
    virtual korv::Duration GetChainShift() const = 0;
    // A record exists and is Active.
    virtual bool IsActive(const GameEventData& gameEvent) const = 0;
    // The start-up's launch id is below the record's relaunchId, or equal while the record is
    // Active or Completed; false without a record.
    virtual bool HasStarted(const GameEventStartup& startup) const = 0;
    // The module's gate: whether the start-up may launch a run now.
    virtual bool IsStartupPossible(const GameEventStartup& startup) const = 0;
    // The player's records in the module's stored order.
    virtual std::vector<GameEventProgress*> Records() const = 0;
    // Starts the next parallel event when the module allows one (of start type `type`, requested
    // from `requestedFrom`); the start-up it started, or null.
    virtual std::shared_ptr<GameEventStartup> TryStartParallelEvent(StartGameEventType type,
                                                                     const GameEventStartup* requestedFrom) = 0;

    // The profile's "GameEvents" module as these facts, taken read-only or for writing (marked
    // changed); null when the registered module does not provide them (the stand-in below the
    // configuration model), so such a player has no records; null too when no module of that name
    // is registered.
    static IGameEventsFacts* Of(korv::Profile& profile, bool readOnly = true);
    // The current profile's facts; null without a current profile or without the facts.
    static IGameEventsFacts* Current(bool readOnly = true);
};

// The "tpe_startup" fact of statistics events over the module's records: the first Active record,
// in stored order, of a time-pressing expedition event whose scene is `scene` gives its start-up's
// type name ("" without a start-up); nothing without such a record.
std::optional<std::string> TimepressingStartupName(const IGameEventsFacts& facts, korv::ItemId scene);

}  // namespace tamrows::configs
