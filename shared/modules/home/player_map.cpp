/*
 * Keeps the player's home layout: placed objects by scene id, laid tileables as packed cells,
 * decoration stages and the fox record. Validate repairs a loaded layout against the active home
 * scene and uses SpawnInitialObjects to add authored entries that are absent. The sign of an id
 * decides how an object is treated: ids of 0 and above are matched to the scene's entities, while
 * negative ids stand for freely placed objects checked by their own config. The remaining methods
 * are small reads and changes on the same collections.
 */
#include "shared/modules/home/player_map.h"

#include <algorithm>

#include "shared/configs/catalog/game_data.h"
#include "shared/framework/core/system_errors.h"

namespace tamrows::modules {

using configs::GameItem;
using configs::HomeSceneData;
using configs::PlayerMapObject;
using configs::PlayerMapObjectExtra;

// Both halves are masked because a negative number has its upper bits set, and y would otherwise
// overwrite x. For x = -2 and y = 3 the result is 0xFFFE0003.
std::uint32_t PlayerMapTileableData::Pack(std::int32_t x, std::int32_t y) noexcept {
    return (static_cast<std::uint32_t>(x) & 0xFFFFu) << 16 | (static_cast<std::uint32_t>(y) & 0xFFFFu);
}

// The cast to a signed 16-bit type restores the sign: 0xFFFE0003 gives 0xFFFE, which is -2.
// Without it the result would be 65534.
std::int32_t PlayerMapTileableData::UnpackX(std::uint32_t position) noexcept {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(position >> 16));
}

std::int32_t PlayerMapTileableData::UnpackY(std::uint32_t position) noexcept {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(position & 0xFFFFu));
}

void PlayerMapTileableData::SetKey(const std::shared_ptr<configs::TileableData>& key, bool& valid) {
    config = key;
    valid = key != nullptr;
}

// Starting from 0 keeps the result negative when only authored objects are owned. Ids 5, -1 and -3
// give -4; an empty map gives -1.
SceneId PlayerMap::GetNextId() const {
    std::int32_t smallest = 0;
    for (const auto& [id, object] : objects) smallest = std::min(smallest, static_cast<std::int32_t>(id));
    return static_cast<SceneId>(smallest - 1);
}

// The returned pointer is borrowed from the collection; do not keep it past a removal or
// replacement of the object. A stored null entry also gives null.
PlayerMapObject* PlayerMap::Find(SceneId id) const {
    std::shared_ptr<PlayerMapObject> object;
    return objects.TryGetValue(id, object) ? object.get() : nullptr;
}

PlayerMapObject& PlayerMap::Require(SceneId id) const {
    PlayerMapObject* object = Find(id);
    if (!object) throw korv::NullReferenceException("No owned object with id " + std::to_string(static_cast<std::int32_t>(id)));
    return *object;
}

// Ready units are expressed by moving the start time into the past. With a cooldown of 10 minutes
// and 2 initial charges, the time is set 20 minutes before now. The boosted type is tested first,
// so a config matching both kinds takes that branch.
std::shared_ptr<PlayerMapObjectExtra> PlayerMap::GetInitialPlayerObjectExtra(const GameItem* target) {
    const korv::Timestamp now = korv::Timestamp::Now();
    if (const auto* boosted = dynamic_cast<const configs::BoostedDecorData*>(target)) {
        return std::make_shared<PlayerMapObjectExtra>(
            PlayerMapObjectExtra{0, now - boosted->unchargedCooldown * boosted->initialCharges});
    }
    if (const auto* decor = dynamic_cast<const configs::PlayerDecorData*>(target); decor && decor->charges >= 1) {
        return std::make_shared<PlayerMapObjectExtra>(
            PlayerMapObjectExtra{decor->charges, now - decor->chargeCooldown * decor->initialCharges});
    }
    if (dynamic_cast<const configs::UpgradeDecorData*>(target)) return std::make_shared<PlayerMapObjectExtra>();
    return nullptr;
}

void PlayerMap::SpawnInitialObjects(bool serverCreate, const HomeSceneData& sceneData) {
    for (auto initial = sceneData.initial.rbegin(); initial != sceneData.initial.rend(); ++initial) {
        // The walk goes backwards, so ids 0, 7, 8 place 8 and 7 and stop at 0. Entries listed
        // before the stopping one are not reached, whatever their ids, and this applies to
        // tileable entries too.
        if (!serverCreate && static_cast<std::int32_t>(initial->id) < 1) break;
        // An entry naming a tileable lays one segment of that kind at its cell; its id names no object.
        if (const auto tileable = std::dynamic_pointer_cast<configs::TileableData>(initial->entity)) {
            LayInitialTileable(tileable, initial->x, initial->y);
            continue;
        }
        // An owned object keeps its position and charge state; without this test each validation
        // would reset it to the scene's initial values.
        if (objects.ContainsKey(initial->id)) continue;
        auto object = std::make_shared<PlayerMapObject>();
        object->id = configs::ToItemId(initial->entity.get());
        object->x = initial->x;
        object->y = initial->y;
        object->extra = GetInitialPlayerObjectExtra(initial->entity.get());
        objects.Set(initial->id, std::move(object));
    }
}

void PlayerMap::LayInitialTileable(const std::shared_ptr<configs::TileableData>& tileable, std::int32_t x, std::int32_t y) {
    std::shared_ptr<PlayerMapTileableData> laid;
    if (!tileables.TryGetValue(tileable, laid) || !laid) {
        laid = std::make_shared<PlayerMapTileableData>();
        tileables.Set(tileable, laid);
    }
    const std::uint32_t position = PlayerMapTileableData::Pack(x, y);
    // The same entries can be laid again on a later load, so a cell already in the list is not
    // added twice.
    if (std::find(laid->positions.begin(), laid->positions.end(), position) == laid->positions.end()) laid->positions.push_back(position);
}

void PlayerMap::Validate() {
    const std::shared_ptr<HomeSceneData> home = HomeSceneData::GetActiveHomeScene(true);
    // A first-level player on the normal home leaves here, before any object is added, checked or
    // dropped and before the fox is created.
    if (Inventory::InstanceReadonly().level == 1 && home == HomeSceneData::NormalHomeScene()) return;
    if (home) SpawnInitialObjects(false, *home);
    // Ids to drop are gathered during the loop and removed after it, so the collection is not
    // changed while it is iterated.
    std::vector<SceneId> invalid;
    for (const auto& [id, object] : objects) {
        if (!object) {
            invalid.push_back(id);
        } else if (static_cast<std::int32_t>(id) >= 0) {
            const std::shared_ptr<GameItem> entity = home ? (*home)[static_cast<std::int32_t>(id)] : nullptr;
            if (entity) {
                // The scene decides what an authored id stands for, so the stored item id is
                // overwritten with that of the current entity. Position and charge state stay as
                // they are.
                object->id = entity->itemId;
            } else {
                invalid.push_back(id);
            }
        } else if (!configs::GameData::Get<configs::PlayerNonPersistentEntityData>(object->id, false)) {
            invalid.push_back(id);
        }
    }
    for (const SceneId id : invalid) objects.Remove(id);
    if (!fox) fox = std::make_shared<configs::PlayerMapFox>();
}

// Returns copies without null entries, so a caller may delete or set objects while walking the
// list. Editing a copy does not change the map; SetObject writes it back.
std::vector<std::pair<SceneId, PlayerMapObject>> PlayerMap::Objects() const {
    std::vector<std::pair<SceneId, PlayerMapObject>> owned;
    owned.reserve(static_cast<std::size_t>(objects.Count()));
    for (const auto& [id, object] : objects) {
        if (object) owned.emplace_back(id, *object);
    }
    return owned;
}

bool PlayerMap::TryGetUpgradeState(const configs::UpgradeDecorData& decor, std::int32_t& state) const {
    return upgradedDecors.TryGetValue(decor.itemId, state);
}

// A stage can only rise: from stage 2, a change to 3 is stored, while 2 or 1 fails. A kind with no
// stored stage accepts any value.
void PlayerMap::UpdateUpgradeDecor(const configs::UpgradeDecorData& decor, std::int32_t state) {
    std::int32_t current = 0;
    if (TryGetUpgradeState(decor, current) && current >= state) {
        korv::RequestBase<void>::Fail("Current decor state is larger than updating state");
    }
    upgradedDecors.Set(decor.itemId, state);
}

// Stores a new copy under the id, so a pointer obtained earlier from Find does not refer to the
// object now stored.
void PlayerMap::SetObject(SceneId sceneId, const PlayerMapObject& object) {
    objects.Set(sceneId, std::make_shared<PlayerMapObject>(object));
}

std::vector<std::pair<std::shared_ptr<configs::UpgradeDecorData>, std::int32_t>> PlayerMap::UpgradedDecors() const {
    std::vector<std::pair<std::shared_ptr<configs::UpgradeDecorData>, std::int32_t>> decors;
    for (const auto& [decor, state] : upgradedDecors) decors.emplace_back(decor, state);
    return decors;
}

std::int32_t PlayerMap::TileablePositionCount(const configs::TileableData& tileable) const {
    std::shared_ptr<PlayerMapTileableData> laid;
    if (!tileables.TryGetValue(tileable.itemId, laid) || !laid) return 0;
    return static_cast<std::int32_t>(laid->positions.size());
}

// An unknown id is ignored without an error, unlike in Require.
void PlayerMap::MoveObject(SceneId sceneId, std::int32_t x, std::int32_t y, std::int32_t r) {
    PlayerMapObject* object = Find(sceneId);
    if (!object) return;
    object->x = x;
    object->y = y;
    object->r = r;
}

// Creates the record on first use, which also covers profiles where Validate returned before
// creating it.
configs::PlayerMapFox& PlayerMap::FoxRecord() {
    if (!fox) fox = std::make_shared<configs::PlayerMapFox>();
    return *fox;
}

// A kind whose pieces were all lifted may still have a record, so kinds with no positions are left
// out.
std::vector<std::shared_ptr<configs::TileableData>> PlayerMap::Tileables() const {
    std::vector<std::shared_ptr<configs::TileableData>> kinds;
    for (const auto& [kind, laid] : tileables) {
        if (laid && !laid->positions.empty()) kinds.push_back(kind);
    }
    return kinds;
}

}  // namespace tamrows::modules
