#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "shared/framework/core/timestamp.h"
#include "shared/profile/scene_id.h"

namespace tamrows::configs {

class ExpeditionData;
class ExpeditionProgress;
class IExpeditionFacts;
class IPlayerMapFacts;
class TileableData;
struct PlayerMapFox;

// The changes the home migration makes to the player's "PlayerMap" module beyond what the world
// rules ask of it (IPlayerMapFacts). The module implements both; the migration finds this one on
// the same module. Inside requests, on the profile's thread.
class IPlayerMapMigrationFacts {
public:
    virtual ~IPlayerMapMigrationFacts() = default;

    // Gives the owned object under the scene id its new cell and rotation; nothing when there is
    // none under that id.
    virtual void MoveObject(SceneId sceneId, std::int32_t x, std::int32_t y, std::int32_t r) = 0;
    // The map fox's record, for reading and changing.
    virtual PlayerMapFox& fox() = 0;
    // Every tileable config the player has placed positions of, in the map's order.
    virtual std::vector<std::shared_ptr<TileableData>> Tileables() const = 0;
    // Removes every placed tileable position.
    virtual void ClearTileables() = 0;

    // The same module's migration facts; NotSupportedException when it does not provide them, so
    // the migration never skips a change silently.
    static IPlayerMapMigrationFacts& Of(IPlayerMapFacts& map);
};

// The changes the home migration makes to the player's "Expedition" module beyond the node rules'
// facts (IExpeditionFacts); found on the same module. Inside requests, on the profile's thread.
class IExpeditionMigrationFacts {
public:
    virtual ~IExpeditionMigrationFacts() = default;

    // Adds an empty running record carrying the expedition's majorVersion (the caller checked that
    // it has none) and returns it.
    virtual ExpeditionProgress& AddExpeditionProgress(const ExpeditionData& expedition) = 0;
    // Removes the expedition's running record and records it as completed at `time`.
    virtual void SetExpeditionCompleted(const ExpeditionData& expedition, korv::Timestamp time) = 0;
    // Removes the expedition's completion entry and its running record.
    virtual void DeleteExpedition(const ExpeditionData& expedition) = 0;

    // The same module's migration facts; NotSupportedException when it does not provide them.
    static IExpeditionMigrationFacts& Of(IExpeditionFacts& expeditions);
};

}  // namespace tamrows::configs
