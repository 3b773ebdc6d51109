// The player map's requests: objects bought, placed from the inventory or from an award, moved,
// stored, recharged and collected from, path pieces laid and lifted, the fox collected and
// recharged.
#include <algorithm>
#include <span>

#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/world/player_entities.h"
#include "shared/economy/inventory.h"
#include "shared/modules/home/player_map.h"
#include "tools/soak/generators/module_generators.h"
#include "tools/soak/generators/moves.h"

namespace tamrows::soak {

namespace {

using modules::PlayerMap;

// The map's free objects lie on a small grid, so moves and placements overlap.
constexpr std::int32_t kGrid = 12;

const PlayerMap& StoredMap(const GeneratorContext& context) { return Stored<PlayerMap>(context, "PlayerMap"); }
const Inventory& StoredInventory(const GeneratorContext& context) { return Stored<Inventory>(context, "Inventory"); }

// The free objects the player owns (negative ids), with their state.
std::vector<std::pair<SceneId, configs::PlayerMapObject>> FreeObjects(const PlayerMap& map) {
    std::vector<std::pair<SceneId, configs::PlayerMapObject>> objects;
    for (auto& entry : map.Objects()) {
        // The sign of the id tells the two kinds apart: ids of zero and above are dropped here, so
        // storing, collecting and recharging are drawn from free objects alone.
        if (static_cast<std::int32_t>(entry.first) < 0) objects.push_back(std::move(entry));
    }
    return objects;
}

// A placement of the object under the id at a drawn place.
template <class TRequest>
Candidate Placed(GeneratorContext& context, std::shared_ptr<configs::PlayerNonPersistentEntityData> data, SceneId id, bool fits) {
    // Works for a request type that has data, id, x, y and r. The verdict comes from the caller
    // and covers things such as cost, stock and limit; the drawn place, 0 to 11 on both axes with
    // a turn of 0 to 3, does not enter into it.
    TRequest request;
    request.data = std::move(data);
    request.id = id;
    request.x = context.Pick(kGrid);
    request.y = context.Pick(kGrid);
    request.r = context.Pick(4);
    return Fits(request, fits);
}

bool UnderLimit(const PlayerMap& map, const configs::PlayerNonPersistentEntityData& data) {
    // A limit of zero or less means no limit. With a limit of 3, owning 2 still leaves room for
    // one more, and owning 3 does not.
    return data.limit <= 0 || map.CountOfType(data.itemId) < data.limit;
}

// Whether a charged decoration has an award ready at `now`: a whole cooldown (the uncharged one
// of a boosted decoration without charges) has passed since its record's time, and a charge is
// left to give (a boosted one gives while uncharged too).
bool DecorAwardReady(const configs::PlayerMapObject& object, korv::Timestamp now) {
    // Without extra there is no charge count and no time to measure from, and the lines below
    // dereference it.
    if (!object.extra) return false;
    const auto decor = configs::GameData::Get<configs::PlayerDecorData>(object.id, false);
    if (!decor) return false;
    // The cast gives null for a plain decoration, which then keeps chargeCooldown whatever its
    // charge count is.
    const auto* boosted = dynamic_cast<const configs::BoostedDecorData*>(decor.get());
    const korv::Duration cooldown = boosted && object.extra->charges < 1 ? boosted->unchargedCooldown : decor->chargeCooldown;
    const std::int32_t charges = decor->GetChargesCount(*object.extra);
    if (charges <= 0) return false;
    // The zero test must stay first, since it keeps the division from running with a zero
    // cooldown. The quotient counts whole cooldowns: with 60 seconds, 59 elapsed gives 0 and is
    // not ready, while 60 gives 1 and is.
    return cooldown.Seconds() == 0 || (now - object.extra->time) / cooldown > 0;
}

std::vector<Move> PlayerMapMoves() {
    // Both lists are read once here and copied into the moves that draw from them; the map and the
    // inventory are read again on each draw, since requests change them between draws.
    const auto entities = configs::GameData::All<configs::PlayerNonPersistentEntityData>();
    const auto tileables = configs::GameData::All<configs::TileableData>();
    std::vector<Move> moves;
    moves.push_back([entities](GeneratorContext& context) -> std::optional<Candidate> {
        if (entities.empty()) return std::nullopt;
        const auto& data = PickOf(context, entities);
        const PlayerMap& map = StoredMap(context);
        // The new object's id is asked of the map at draw time, so it follows what the map holds
        // at that moment. Data without a cost is not for sale, so its purchase is still built but
        // marked as not fitting.
        return Placed<PlayerMap::PurchaseObject>(context, data, map.GetNextId(), !data->cost.empty() && UnderLimit(map, *data));
    });
    moves.push_back([entities](GeneratorContext& context) -> std::optional<Candidate> {
        if (entities.empty()) return std::nullopt;
        const auto& data = PickOf(context, entities);
        const PlayerMap& map = StoredMap(context);
        // One held item is enough, since a placement puts down a single object.
        const bool held = StoredInventory(context).ItemCount(data->itemId) > 0;
        return Placed<PlayerMap::InitEntityFromInventory>(context, data, map.GetNextId(), held && UnderLimit(map, *data));
    });
    moves.push_back([entities](GeneratorContext& context) -> std::optional<Candidate> {
        const PlayerMap& map = StoredMap(context);
        if (!map.awards.empty()) {
            const auto& award = PickOf(context, map.awards);
            // An award may hold another kind of object, for which the cast gives null; the move
            // then goes on to the fallback below instead of giving up.
            const auto data = std::dynamic_pointer_cast<configs::PlayerNonPersistentEntityData>(award.obj);
            if (data) return Placed<PlayerMap::InitEntityFromAward>(context, data, map.GetNextId(), UnderLimit(map, *data));
        }
        if (entities.empty()) return std::nullopt;
        // With no usable award, a drawn entity is asked for all the same and marked as not
        // fitting, so the refusal of an unearned award is exercised too.
        return Placed<PlayerMap::InitEntityFromAward>(context, PickOf(context, entities), map.GetNextId(), false);
    });
    moves.push_back([](GeneratorContext& context) -> std::optional<Candidate> {
        // Takes the whole object list, not just the free ones, so objects with ids of zero and
        // above are moved as well.
        const auto objects = StoredMap(context).Objects();
        if (objects.empty()) return std::nullopt;
        PlayerMap::EditEntity move;
        move.id = PickOf(context, objects).first;
        move.x = context.Pick(kGrid);
        move.y = context.Pick(kGrid);
        move.r = context.Pick(4);
        return Fits(move);
    });
    moves.push_back([](GeneratorContext& context) -> std::optional<Candidate> {
        const auto objects = FreeObjects(StoredMap(context));
        if (objects.empty()) return std::nullopt;
        const auto& [id, object] = PickOf(context, objects);
        PlayerMap::StoreObjectToInventory store;
        store.id = id;
        // An object that carries extra, the record that holds a decoration's charges and time, is
        // marked as not fitting for storage.
        return Fits(store, object.extra == nullptr);
    });
    moves.push_back([](GeneratorContext& context) -> std::optional<Candidate> {
        const auto objects = FreeObjects(StoredMap(context));
        if (objects.empty()) return std::nullopt;
        const auto& [id, object] = PickOf(context, objects);
        PlayerMap::CollectDecorAward collect;
        collect.id = id;
        return Fits(collect, DecorAwardReady(object, context.now));
    });
    moves.push_back([](GeneratorContext& context) -> std::optional<Candidate> {
        const auto objects = FreeObjects(StoredMap(context));
        if (objects.empty()) return std::nullopt;
        const auto& [id, object] = PickOf(context, objects);
        PlayerMap::RechargeDecor recharge;
        recharge.id = id;
        const auto decor = configs::GameData::Get<configs::PlayerDecorData>(object.id, false);
        // The decor test has to come first: the object may be no decoration, and both tests after
        // it go through the pointer. The cost is checked last, against the inventory as it stands
        // now.
        const bool fits = decor && decor->CanRecharge(object.extra.get()) &&
                          StoredInventory(context).Enough(std::span<const configs::ItemStack>(decor->ChargeCost()), false);
        return Fits(recharge, fits);
    });
    moves.push_back([tileables](GeneratorContext& context) -> std::optional<Candidate> {
        if (tileables.empty()) return std::nullopt;
        const auto& tileable = PickOf(context, tileables);
        const PlayerMap& map = StoredMap(context);
        // Stays null when the map has no entry for this tileable, which the two tests below allow
        // for.
        std::shared_ptr<modules::PlayerMapTileableData> laid;
        map.tileables.TryGetValue(tileable, laid);
        PlayerMap::EditTileables edit;
        edit.tileable = tileable;
        // The two coordinates are packed into one number, the form in which laid positions are
        // stored, so a plain find can compare them.
        const std::uint32_t position = modules::PlayerMapTileableData::Pack(context.Pick(kGrid), context.Pick(kGrid));
        const bool there = laid && std::find(laid->positions.begin(), laid->positions.end(), position) != laid->positions.end();
        // Lifts a laid piece now and then, else lays one where none lies.
        if (laid && !laid->positions.empty() && context.Chance(40)) {
            // The piece to lift is drawn from the laid positions, not from the position drawn
            // above, so it is known to lie there and the edit needs no condition.
            edit.remove.push_back(PickOf(context, laid->positions));
            return Fits(edit);
        }
        // Laying on a position already taken by the same tileable is sent as not fitting. Only
        // this tileable's own pieces are compared.
        edit.add.push_back(position);
        return Fits(edit, !there);
    });
    // Reads no state and sets no condition, so the fox can be asked for at any moment.
    moves.push_back([](GeneratorContext&) -> std::optional<Candidate> { return Fits(PlayerMap::CollectFox{}); });
    moves.push_back([](GeneratorContext& context) -> std::optional<Candidate> {
        const configs::PlayerMapFoxData* fox = configs::PlayerMapFoxData::Instance();
        // Without fox data there is no recharge cost to compare with the inventory, so no
        // candidate is made.
        if (!fox) return std::nullopt;
        return Fits(PlayerMap::RechargeFox{}, StoredInventory(context).Enough(fox->bonusChargeCost));
    });
    return moves;
}

}  // namespace

std::unique_ptr<ModuleGenerator> MakePlayerMapGenerator() {
    return std::make_unique<MovesGenerator>("PlayerMap", 14, PlayerMapMoves());
}

}  // namespace tamrows::soak
