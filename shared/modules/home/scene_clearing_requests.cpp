// The clearing requests: clearing with energy, working interactable objects, dynamite, unlocking
// cells and respawning obstacles.

#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/catalog/core/speedup_prices.h"
#include "shared/configs/catalog/world/clearables.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/framework/core/system_errors.h"
#include "shared/runtime/response.h"
#include "shared/modules/home/scenes.h"
#include "shared/economy/transaction_source.h"

namespace tamrows::modules {

using configs::SceneProgress;

namespace {

// Both dynamite requests share the transaction source, but only the one that throws an item reads
// these settings. Missing settings raise an exception here, before any dynamite is spent.
const configs::DynamiteConfig& RequireDynamiteConfig() {
    const configs::DynamiteConfig* config = configs::DynamiteConfig::Instance();
    if (!config) throw korv::NullReferenceException("No dynamite settings are loaded");
    return *config;
}

}  // namespace

// The client supplies the object, the energy offered and the cells to unlock, and SingleClear
// answers how much energy is really charged. Checks come first, then the avatar's move, the clear,
// the payment and last the cells, so cells are unlocked only after the object's own rule has run.
void Scenes::Clear::Process(Scenes& module, Inventory::RewardsResponse&) {
    module.EnsureSceneAccess(scene.get());
    SceneProgress& progress = module.RequireProgress(scene.get());
    if (progress.cleared[obstacle.id]) korv::Response::SilentFailure("Obstacle already cleared");
    if (!progress.CanAccessObject(obstacle)) korv::Response::SilentFailure("Obstacle is not accessible");
    // A negative offer would run the object's rule backwards (a chest would lower the energy
    // spent in the scene).
    if (energy < 0) Fail("Energy to clear with must not be negative");
    if (avatarPos != CloudId::None) progress.MoveAvatar(avatarPos);

    const auto rule = scene->GetEntityData<configs::ClearableObjectData>(static_cast<std::int32_t>(obstacle.id));
    // An object without a clearable rule is booked as an expedition chest; otherwise its own
    // config names the source.
    TransactionInfo transaction(rule ? &rule->transactionSource() : &TransactionSource::ExpeditionChest, scene->itemId, obstacle.id);
    // The charge can differ from the energy offered, so the spending below uses this result and
    // not the request's field.
    const std::int32_t charge = progress.SingleClear(obstacle.id, obstacle.group, energy, transaction, discountActive, adsChest);
    if (charge > 0) transaction.Spend(configs::ItemStack::Energy(scene->energyType, charge));
    // Cells are skipped only when nothing was charged while the client claimed a discount. With a
    // charge of 0, discountActive false still unlocks them and discountActive true does not; with
    // a charge of 5 both do.
    if (clearGroups && (charge > 0 || !discountActive)) {
        for (const CloudId group : *clearGroups) progress.ClearGroup(group);
    }
}

// The object's config does the work through ISimpleSceneInteractableEntity, and this method only
// stores the outcome. An entity of another kind ends the request without an error, though the
// avatar has already moved by then.
void Scenes::Interact::Process(Scenes& module, Inventory::RewardsResponse&) {
    module.EnsureSceneAccess(obj.scene.get());
    SceneProgress& progress = module.RequireProgress(obj.scene.get());
    if (progress.cleared[obj.id]) Fail("Object already cleared");
    obj.CheckAccessible();
    if (avatarPos != CloudId::None) progress.MoveAvatar(avatarPos);

    const auto index = static_cast<std::int32_t>(obj.id);
    const auto entity = obj.scene->GetEntityData<configs::GameItem>(index);
    const auto* interactable = dynamic_cast<const configs::ISimpleSceneInteractableEntity*>(entity.get());
    if (!interactable) return;
    const std::int32_t before = progress.odata[obj.id];
    std::int32_t data = before;
    // Interact changes `data` in place and answers whether the object is finished. A finished
    // object is marked cleared and loses its stored number, so no state is left behind for it.
    if (interactable->Interact(*obj.scene, index, data, speedupCash)) {
        progress.cleared.Set(obj.id, true);
        progress.odata.Remove(obj.id);
        progress.SendClearStatistics(obj.id, obj.group);
    } else if (data != before) {
        // An unfinished object is written only when its number changed: 2 becoming 3 stores 3,
        // while 2 staying 2 leaves the record untouched.
        progress.odata.Set(obj.id, data);
    }
}

void Scenes::DynamiteClear::Process(Scenes& module, RewardsPerObjectResponse& response) {
    module.EnsureSceneAccess(scene.get());
    const configs::DynamiteConfig& dynamite = RequireDynamiteConfig();
    TransactionInfo transaction(&TransactionSource::ClearObstacleDynamite, scene->itemId, korv::FileId::None);
    // One item is paid per request, however many obstacles are listed; the power comes from the
    // global settings.
    transaction.Spend(configs::ItemStack::Item(dynamite.dynamite.get(), 1));
    module.RequireProgress(scene.get()).MassClear(obstacles, dynamite.dynamitePower, transaction, response.entityRewards);
}

// Unlike the thrown item, this dynamite is an object of the scene: its price in cash and its power
// come from the scene's own data, and it can be used once because it is marked cleared itself.
void Scenes::FixedDynamiteClear::Process(Scenes& module, RewardsPerObjectResponse& response) {
    module.EnsureSceneAccess(scene.get());
    SceneProgress& progress = module.RequireProgress(scene.get());
    if (progress.cleared[dynamiteId]) Fail("Dynamite already cleared");
    const auto* dynamite = configs::SceneObjectDataExt::Get(scene->dynamites, static_cast<std::int32_t>(dynamiteId));
    if (!dynamite) Fail("Object is not FixedDynamite");
    // Marked before MassClear runs, so the dynamite already counts as cleared while the obstacles
    // are worked out.
    progress.cleared.Set(dynamiteId, true);
    TransactionInfo transaction(&TransactionSource::ClearObstacleDynamite, scene->itemId, dynamiteId);
    transaction.SpendCash(dynamite->cashCost);
    progress.MassClear(obstacles, dynamite->energy, transaction, response.entityRewards);
}

void Scenes::ClearGroups::Process(Scenes& module) {
    SceneProgress& progress = module.RequireProgress(scene.get());
    for (const CloudId group : groups) progress.ClearGroup(group);
}

void Scenes::RespawnObstacle::Process(Scenes& module) {
    SceneProgress& progress = module.RequireProgress(scene.get());
    korv::Timestamp time;
    // A missing entry, a null time and a time still ahead all fail alike. The null test stands
    // before Passed, so Passed is asked only of a real time.
    if (!progress.respawnObjects.TryGetValue(target, time) || time.IsNull() || !time.Passed()) Fail("Can`t respawn obstacle");
    progress.cleared.Set(target, false);
    // Without its stored number the object starts over instead of resuming where it was when
    // cleared.
    progress.odata.Remove(target);
}

void Scenes::SpeedupRespawnable::Process(Scenes& module) {
    module.EnsureSceneAccess(scene.get());
    SceneProgress& progress = module.RequireProgress(scene.get());
    const korv::Timestamp time = progress.respawnObjects[respawnableId];
    // Nothing is left to speed up without a running time, so the request ends before any payment.
    if (time.IsNull() || time.Passed()) return;
    const configs::GlobalConfigs* global = configs::GlobalConfigs::Instance();
    if (!global) throw korv::NullReferenceException("No global settings are loaded");
    global->Speedup(configs::SpeedupType::Respawnable, time, cash, configs::ISpeedupable::Empty());
    // Reached only when Speedup returns normally. This moves the time alone; the object stays
    // cleared until RespawnObstacle brings it back.
    progress.respawnObjects.Set(respawnableId, korv::Timestamp::Now());
}

}  // namespace tamrows::modules
