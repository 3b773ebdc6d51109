/*
 * Keeps one player's state in one scene and decides what that player can reach. Access checks
 * build on each other: an object needs its cell, and a cell needs to be unlocked or to touch an
 * unlocked one in the config's cloud grid. SetKey ties the record to its config, which Init reads
 * to build the starting state, while Validate only fills in a missing fuel production.
 */
#include "shared/configs/catalog/world/scene_progress.h"

#include "shared/configs/catalog/world/clearables.h"
#include "shared/configs/catalog/world/cloud_grid.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/live/expeditions/scene_nodes.h"
#include "shared/framework/core/shared_logic_exception.h"

namespace tamrows::configs {

ISceneAccessToken* SceneProgress::accessToken() const noexcept { return dynamic_cast<ISceneAccessToken*>(access.get()); }

void SceneProgress::SetKey(const std::shared_ptr<SceneData>& key, bool& valid) {
    (void)valid;
    // The cached grid belongs to the old config, so it must be dropped before config is replaced;
    // the next clouds() call fetches the new one.
    if (config != key) _cachedClouds = nullptr;
    config = key;
}

const CloudGrid& SceneProgress::clouds() const {
    if (_cachedClouds == nullptr) {
        // The empty grid is not cached, so a config set later is still picked up.
        if (!config) return CloudGrid::Empty();
        _cachedClouds = &config->clouds();
    }
    return *_cachedClouds;
}

bool SceneProgress::IsCleared(SceneId id, std::int32_t& spent) const {
    // The cleared bit wins over odata, so a value left there for a cleared object is not reported.
    if (cleared[id]) {
        spent = 0;
        return true;
    }
    spent = odata[id];
    return false;
}

bool SceneProgress::CanAccessGroup(CloudId group) const {
    // Negative cells return here, before they could index groups or the grid.
    if (static_cast<std::int32_t>(group) < 0) return true;
    if (groups[group]) return true;
    // Looks one step away only: with cells linked 1-2-3 and just 1 unlocked, 2 is accessible and 3
    // is not.
    for (const CloudId neighbour : clouds()[static_cast<std::int32_t>(group)].neighbourIter()) {
        if (groups[neighbour]) return true;
    }
    return false;
}

bool SceneProgress::CanAccessObject(const ObjectWithGroup& obj) const {
    if (obj.group == CloudId::Special) return config && !config->ObjectHasGroups(static_cast<std::int32_t>(obj.id));
    const CloudCursor cell = clouds()[static_cast<std::int32_t>(obj.group)];
    if (!cell.data().playable()) return false;
    const std::vector<SceneId>& objects = cell.objects();
    if (std::find(objects.begin(), objects.end(), obj.id) == objects.end()) return false;
    return CanAccessGroup(obj.group);
}

bool SceneProgress::CanAccessScene() const {
    if (dynamic_cast<const HomeSceneData*>(config.get())) return true;
    const ISceneAccessToken* token = accessToken();
    if (!token) return false;
    // A token for another scene does not count, even if it grants access there.
    return GameItem::Equals(token->scene().get(), config.get()) && token->CanAccessScene();
}

void SceneProgress::MoveAvatar(CloudId id) {
    if (id == CloudId::None) return;
    // The check comes before the assignment, so a refused move leaves the avatar where it was.
    if (!CanAccessGroup(id)) throw korv::AssertionException("Unable to move avatar: Position is not accessible");
    avatarPos = id;
}

void SceneProgress::Init() {
    const CloudGrid& grid = clouds();
    avatarPos = grid.avatarSpawn;
    // Must precede the loop over initialGroups below, which unlocks the starting cells on the
    // emptied array.
    groups.Clear(grid.Length());
    groupHash = config ? config->cloudsHash : 0;
    if (config) cleared.EnsureCapacity(static_cast<std::int32_t>(config->entities.size()));
    if (config && config->fuelProduction) fuelProduction = std::make_shared<FuelProductionBuilding>();
    for (const CloudId cell : grid.initialGroups) groups.Set(cell, true);
    const auto* home = dynamic_cast<const HomeSceneData*>(config.get());
    // Runs last, when the cleared bits, cells and avatar position are already set up.
    if (home && home->objectsRespawn) home->objectsRespawn->ProcessRespawn(true, nullptr);
}

void SceneProgress::Validate() {
    if (!fuelProduction && config && config->fuelProduction) fuelProduction = std::make_shared<FuelProductionBuilding>();
}

}  // namespace tamrows::configs
