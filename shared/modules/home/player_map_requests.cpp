// The requests of the player map: placing, buying, moving and storing objects, laying tileables,
// collecting and recharging decorations and the fox.

#include <algorithm>
#include <string>

#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/prerequisites_exception.h"
#include "shared/configs/catalog/world/recipes_utils.h"
#include "shared/configs/live/expeditions/expedition_events.h"
#include "shared/configs/live/expeditions/node_events.h"
#include "shared/framework/core/system_errors.h"
#include "shared/modules/home/player_map.h"
#include "shared/economy/transaction_info.h"
#include "shared/profile/stat_event.h"

namespace tamrows::modules {

using configs::GameItem;
using configs::ItemStack;
using configs::PlayerMapObject;
using configs::PlayerMapObjectExtra;

namespace {

// Raises PrerequisitesException from the config's requirement when it is not met.
template <class T>
void RequireMet(const T& prerequisites) {
    // The requirement is taken once, so the one tested is also the one the exception carries.
    const Requirement requirement = prerequisites.requirement();
    if (!requirement.met()) throw configs::PrerequisitesException(requirement);
}

// Turns a const config reference into the shared pointer the inventory calls take. The item must
// already be owned by a shared_ptr, otherwise shared_from_this throws std::bad_weak_ptr.
template <class T>
std::shared_ptr<GameItem> SharedItem(const T& item) {
    return std::static_pointer_cast<GameItem>(std::const_pointer_cast<korv::GameItemBase>(item.shared_from_this()));
}

void SendBuildingPlace(const GameItem& config, std::int32_t extra, std::int32_t x, std::int32_t y) {
    StatEvent("BuildingPlace").SetItem(&config, extra).SetPosition(static_cast<float>(x), static_cast<float>(y)).Send();
}

}  // namespace

// Guards against a request that arrived without an object. Callers go through this once and may
// then use `data` directly.
const configs::PlayerNonPersistentEntityData& PlayerMap::SpawnNonPersistentRequest::Data() const {
    if (!data) throw korv::NullReferenceException("No object to place");
    return *data;
}

// A limit of zero or less means unlimited. With a limit of 3, two placed objects of the type let a
// third through, and three make the request fail.
void PlayerMap::SpawnNonPersistentRequest::CheckAvailableAndLimit(const PlayerMap& map) const {
    RequireMet(Data());
    if (data->limit > 0 && map.CountOfType(data->itemId) >= data->limit) Fail("Limit reached");
}

// The shared last step of the requests that place a non-persistent object: checks the id, stores
// the object, then runs the config's spawn hook. `extra` may be null, which leaves the object
// without charge state.
void PlayerMap::SpawnNonPersistentRequest::DoSpawn(PlayerMap& map, std::shared_ptr<PlayerMapObjectExtra> extra) const {
    // Non-persistent objects live under negative ids, so -5 is accepted and 0 is refused. This
    // keeps them apart from the scene's own entities, which InitEntityFromShop looks up by id.
    if (static_cast<std::int32_t>(id) >= 0) Fail("Invalid SceneId");
    if (map.objects.ContainsKey(id)) Fail("SceneId already exists");
    auto object = std::make_shared<PlayerMapObject>();
    object->id = Data().itemId;
    object->x = x;
    object->y = y;
    object->r = r;
    object->extra = std::move(extra);
    map.objects.Set(id, std::move(object));
    // The hook runs after the object is stored, so a hook that asks the map for this id finds it
    // there.
    data->OnSpawn(static_cast<std::int32_t>(id));
}

void PlayerMap::PurchaseObject::Process(PlayerMap& module) {
    CheckAvailableAndLimit(module);
    // An empty cost marks an object that is not for sale, not one that is free.
    if (data->cost.empty()) Fail("Unable to purchase this object");
    TransactionInfo(&TransactionSource::Sell, data->itemId, korv::FileId::None).Spend(data->cost);
    DoSpawn(module, GetInitialPlayerObjectExtra(data.get()));
    SendBuildingPlace(*data, 0, x, y);
}

// Places one unit from the inventory with no extra data. StoreObjectToInventory mirrors this by
// refusing objects that have any, so no charge state is lost on the way in or out.
void PlayerMap::InitEntityFromInventory::Process(PlayerMap& module) {
    CheckAvailableAndLimit(module);
    DoSpawn(module, nullptr);
    Inventory::Instance().RawSubtract(SharedItem(*data), 1);
}

// Places an object from the pending awards. The award entry is what entitles the player to it, so
// neither the requirement nor the limit is checked here.
void PlayerMap::InitEntityFromAward::Process(PlayerMap& module) {
    const configs::PlayerNonPersistentEntityData& placed = Data();
    auto& pending = module.awards;
    // Takes the first matching entry only; with two equal awards pending, each request uses up
    // one.
    const auto award = std::find_if(pending.begin(), pending.end(), [&](const configs::PlayerMapObjectAward& entry) {
        return GameItem::Equals(entry.obj.get(), &placed);
    });
    if (award == pending.end()) Fail("Object does not exist");
    // Copied before the erase, which invalidates the iterator.
    const std::int32_t charges = award->charges;
    pending.erase(award);
    std::shared_ptr<PlayerMapObjectExtra> extra = GetInitialPlayerObjectExtra(&placed);
    // A negative count in the award keeps the initial charges, while zero or more replaces them: 3
    // sets three charges, 0 sets none, -1 changes nothing.
    if (extra && charges >= 0) extra->charges = charges;
    DoSpawn(module, std::move(extra));
}

void PlayerMap::InitEntityFromEvent::Process(PlayerMap& module) {
    // The upgrade-decor event is the one event kind that awards map entities.
    const auto* event = dynamic_cast<const configs::UpgradeDecorEventData*>(eventData.get());
    if (!event) Fail("Event don't support award entity");
    if (!event->CanSpawnEventEntity(Data())) Fail("Can't spawn entity");
    DoSpawn(module, GetInitialPlayerObjectExtra(data.get()));
}

// Buys an entity that belongs to the active home scene, so the id selects the config and is also
// the key the object is stored under.
void PlayerMap::InitEntityFromShop::Process(PlayerMap& module) {
    if (module.objects.ContainsKey(id)) Fail("Entity already purchased");
    const std::shared_ptr<configs::HomeSceneData> home = configs::HomeSceneData::GetActiveHomeScene();
    // Without an active home scene the lookup yields null and fails just like an unknown id.
    const std::shared_ptr<configs::PlayerEntityData> entity =
        home ? home->GetEntityData<configs::PlayerEntityData>(static_cast<std::int32_t>(id)) : nullptr;
    if (!entity) Fail("Object cannot be purchased");
    const std::shared_ptr<configs::PlayerEntityShopConfig> shop = entity->GetShopConfig();
    if (!shop) throw korv::NullReferenceException("The object has no shop placement");
    const configs::PlayerEntityShopInstanceData* instance = shop->GetInstanceData();
    // Null instance data means the shop has no further instance to offer, hence the limit message.
    if (!instance) Fail("Limit reached");
    RequireMet(*instance);
    TransactionInfo(&TransactionSource::PlaceOnMap, entity->itemId, id).Spend(instance->cost);
    auto object = std::make_shared<PlayerMapObject>();
    object->id = entity->itemId;
    object->x = x;
    object->y = y;
    object->r = r;
    module.objects.Set(id, std::move(object));
    entity->OnSpawn(static_cast<std::int32_t>(id));
    SendBuildingPlace(*entity, static_cast<std::int32_t>(id), x, y);
}

void PlayerMap::StoreObjectToInventory::Process(PlayerMap& module, Inventory::RewardsResponse&) {
    if (static_cast<std::int32_t>(id) >= 0) Fail("Unable to store this object");
    const PlayerMapObject& object = module.Require(id);
    if (object.extra) Fail("Can't store objects with extra data");
    // `object` refers into the map, so its item id must be read before the entry is removed.
    Inventory::Instance().RawAdd(configs::GameData::Get<GameItem>(object.id, true), 1);
    module.objects.Remove(id);
}

void PlayerMap::EditEntity::Process(PlayerMap& module) {
    PlayerMapObject& object = module.Require(id);
    object.x = x;
    object.y = y;
    object.r = r;
}

// Applies removals, settles the net change in pieces against inventory and price, then applies
// additions. Removing first lets one request lift a position and lay it again.
void PlayerMap::EditTileables::Process(PlayerMap& module) {
    if (!tileable) throw korv::NullReferenceException("No tileable to edit");
    std::shared_ptr<PlayerMapTileableData> laid;
    if (!module.tileables.TryGetValue(tileable, laid) || !laid) {
        // A missing or null entry is replaced by an empty record, stored at once; the edits below
        // reach it through the shared pointer.
        laid = std::make_shared<PlayerMapTileableData>();
        module.tileables.Set(tileable, laid);
    }
    std::vector<std::uint32_t>& positions = laid->positions;
    for (const std::uint32_t position : remove) {
        const auto at = std::find(positions.begin(), positions.end(), position);
        // Positions are unique within a record, so naming the same one twice in `remove` fails the
        // second time.
        if (at == positions.end()) Fail("Tileable does not exist");
        positions.erase(at);
    }
    // Only the net count is charged or returned: adding 5 and removing 2 costs 3 pieces.
    const std::int32_t difference = static_cast<std::int32_t>(add.size()) - static_cast<std::int32_t>(remove.size());
    Inventory& inventory = Inventory::Instance();
    const std::shared_ptr<GameItem> item = SharedItem(*tileable);
    if (difference > 0) {
        // Owned pieces are used first and the rest is bought. With a difference of 5 and 2 in the
        // inventory, the shortfall is 3, so 2 are subtracted and 3 are paid for.
        const std::int32_t shortfall = std::max(difference - inventory.ItemCount(tileable->itemId), 0);
        if (shortfall < difference) inventory.RawSubtract(item, difference - shortfall);
        if (shortfall > 0) {
            if (tileable->price == ItemStack::None) Fail("Tileable cannot be purchased");
            ItemStack cost = tileable->price;
            cost.amount = static_cast<std::int32_t>(static_cast<std::uint32_t>(cost.amount) * static_cast<std::uint32_t>(shortfall));
            TransactionInfo(&TransactionSource::Tileable, tileable->itemId, korv::FileId::None).Spend(cost);
        }
    } else if (difference < 0) {
        inventory.RawAdd(item, -difference);
    }
    for (const std::uint32_t position : add) {
        // The search covers positions added earlier in this loop, so a duplicate inside `add`
        // itself is caught too.
        if (std::find(positions.begin(), positions.end(), position) != positions.end()) Fail("Adding duplicate tileables");
        positions.push_back(position);
    }
}

void PlayerMap::CollectDecorAward::Process(PlayerMap& module, Inventory::RewardsResponse&) {
    PlayerMapObject* object = module.Find(id);
    if (!object || !object->extra) Fail("Object is not charged decor");
    const auto config = configs::GameData::Get<configs::PlayerNonPersistentEntityData>(object->id, false);
    if (!config) Fail("Object is not a charged decor");
    // Read before CollectAward, which may change the charges or clear the pointer. Going from 3
    // charges to a null extra is reported as 3 collected.
    const std::int32_t before = object->extra->charges;
    std::shared_ptr<PlayerMapObjectExtra> extra = object->extra;
    config->CollectAward(extra, static_cast<std::int32_t>(id));
    object->extra = extra;
    const std::int32_t after = extra ? extra->charges : 0;
    korv::ModuleBase::DispatchServerEvent(DecorAwardCollectEvent{config.get(), std::abs(before - after)});
}

void PlayerMap::RechargeDecor::Process(PlayerMap& module) {
    PlayerMapObject* object = module.Find(id);
    if (!object) Fail("Can`t find object with id " + std::to_string(static_cast<std::int32_t>(id)));
    const auto decor = configs::GameData::Get<configs::PlayerDecorData>(object->id, false);
    if (!decor) Fail("Decor is not rechargeable");
    if (!decor->CanRecharge(object->extra.get())) Fail("Can`t recharge item");
    // Charge state is created only after the checks above, so a refused request leaves the object
    // without any.
    if (!object->extra) object->extra = GetInitialPlayerObjectExtra(decor.get());
    // A decoration without charges of its own starts no charge state at placement; the recharge
    // gives it one.
    if (!object->extra) object->extra = std::make_shared<PlayerMapObjectExtra>();
    TransactionInfo(&TransactionSource::ChargedDecor, decor->itemId, id).Spend(decor->ChargeCost());
    decor->Recharge(*object->extra);
    korv::ModuleBase::DispatchServerEvent(DecorRechargeEvent{});
}

void PlayerMap::CollectFox::Process(PlayerMap& module, Inventory::RewardsResponse&) {
    const configs::PlayerMapFoxData* settings = configs::PlayerMapFoxData::Instance();
    if (!settings) throw korv::NullReferenceException("No fox settings are loaded");
    configs::PlayerMapFox& state = module.FoxRecord();
    std::int32_t cap = 0;
    korv::Duration cooldown;
    ItemStack reward;
    // Fills cap, cooldown and reward from the current state, so it has to run before the charges
    // are lowered.
    settings->GetCurrentInfo(state, cap, cooldown, reward);
    const std::int32_t units = configs::RecipesUtils::SimpleAmountReady(cooldown, state.timer, cap);
    // With nothing ready the request ends quietly, leaving charges and timer as they were.
    if (units < 1) return;
    if (state.charges > 0) state.charges = std::max(state.charges - units, 0);
    // Below the configured charge count the timer moves on only by the time the collected units
    // took: 2 units at a 10 minute cooldown advance it 20 minutes, and time beyond that still
    // counts. Otherwise it restarts from now.
    if (units < settings->charges) {
        state.timer = state.timer + cooldown * units;
    } else {
        state.timer = korv::Timestamp::Now();
    }
    TransactionInfo(&TransactionSource::ChargedDecor).Award(std::span<const ItemStack>(&reward, 1), units);
}

void PlayerMap::RechargeFox::Process(PlayerMap& module) {
    const configs::PlayerMapFoxData* settings = configs::PlayerMapFoxData::Instance();
    if (!settings) throw korv::NullReferenceException("No fox settings are loaded");
    configs::PlayerMapFox& state = module.FoxRecord();
    TransactionInfo(&TransactionSource::ChargedDecor).Spend(settings->bonusChargeCost);
    // Bonus charges add to those left, with a negative count taken as zero: a bonus of 5 gives 7
    // on top of 2, and 5 on top of -1.
    state.charges = settings->bonusChargeAmount + std::max(state.charges, 0);
    // Setting the timer back by one charged cooldown makes that much waiting time count as already
    // elapsed.
    state.timer = korv::Timestamp::Now() - settings->chargedCooldown;
    korv::ModuleBase::DispatchServerEvent(DecorRechargeEvent{});
}

}  // namespace tamrows::modules
