/*
 * Handles a plot of a multi-growth node on the map: while it grows, a tap offers the speed-up;
 * once grown, a first tap shows the cost and a tap with that tooltip open pays and collects.
 * Collecting and speeding up share RequestUnderLock, which differs by the cash sent and by whether
 * the node is passed on for the item. The cost check runs before a collect and not inside the
 * request, so a new caller of DoCollect has to make it first.
 */
#include "client/features/expeditions/map_objects/multi_growth_behaviour.h"

#include "client/features/expeditions/behaviours/entity_lock_hold.h"
#include "client/features/expeditions/map_objects/detail/timed_production.h"
#include "client/features/expeditions/map_objects/multi_production_behaviour.h"
#include "client/kernel/source_tag.h"
#include "client/kernel/user_global.h"
#include "client/widgets/speedup_tooltip.h"
#include "client/world/game_scene.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/profile/awaitable_extensions.h"

namespace tamrows::client {

namespace {

// Takes a handle rather than a pointer, because the plot can be destroyed while the tooltip loads.
// Storing the result lets the next tap find the tooltip open and go on to collect.
korv::Task<void> KeepWhenShown(engine::core::ObjectRef<MultiGrowthBehaviour> plot, korv::Task<EntityCostTooltip*> shown) {
    EntityCostTooltip* tooltip = co_await shown;
    if (MultiGrowthBehaviour* alive = plot.Get()) alive->entityCostTooltip.result = tooltip;
}

}  // namespace

korv::Timestamp MultiGrowthBehaviour::timer() const {
    const EntityController* entity = controller();
    // The node keeps growth times by plot, so the entity's scene id selects this one.
    return entity != nullptr ? nodeBehaviour()->GetGrowthTimer(static_cast<configs::SceneIdRef>(*entity)) : korv::Timestamp::Null;
}

// Null before the first tap on the grown plot, and again after the tooltip object is gone.
EntityCostTooltip* MultiGrowthBehaviour::openCostTooltip() const { return entityCostTooltip.result.Get(); }

bool MultiGrowthBehaviour::CheckEnough() {
    const configs::ItemStack cost = nodeBehaviour()->multiGrowth->cost();
    if (UserGlobal::Enough(cost, false)) return true;
    // A shortage of energy opens the bank, but the answer is still false: the collect does not
    // resume by itself and takes another tap. Other shortages just return false.
    if (cost.type == configs::StackType::Energy) {
        const GameScene* current = scene();
        const std::shared_ptr<configs::SceneData> sceneData = current != nullptr ? current->attachedSceneData.Get() : nullptr;
        const EntityController* entity = controller();
        // Falls back to no item id without scene data and to 0 without an entity, so the tag can
        // be built in either case.
        const auto source = std::make_shared<SourceTag>("ObstacleClear", sceneData != nullptr ? sceneData->itemId : korv::ItemId::None,
                                                        entity != nullptr ? static_cast<std::int32_t>(entity->id) : 0);
        const korv::Task<void> bank = UserGlobal::Screens().showEnergyBank(cost.energyType(), source.get());
        // The source lives as long as the bank is open.
        bank.OnCompleted([source] {});
    }
    return false;
}

void MultiGrowthBehaviour::DoCollect() { AwaitableExtensions::Eat(RequestUnderLock(0, true)); }

void MultiGrowthBehaviour::Collect() {
    if (CheckEnough()) DoCollect();
}

// Passes spawn as false, so no item node goes along with the request.
void MultiGrowthBehaviour::Speedup(std::int32_t cash) { AwaitableExtensions::Eat(RequestUnderLock(cash, false)); }

korv::Task<void> MultiGrowthBehaviour::RequestUnderLock(std::int32_t cash, bool spawn) {
    EntityController* entity = controller();
    if (entity == nullptr) co_return;
    // Lives in the coroutine's frame, so it is held from before the request is built until the
    // flow ends, early return and exception included.
    const expeditions::EntityLockHold lock(entity);
    std::shared_ptr<modules::Expedition::CompleteNode> request = nodeBehaviour()->Request(entity, cash);
    // No request means there is nothing to send, and the flow ends quietly.
    if (request == nullptr) co_return;
    std::shared_ptr<configs::ExpeditionNode> itemNode = spawn ? nodeBehaviour()->node() : nullptr;
    co_await map_objects_detail::CollectAtBuilding(std::move(request), *this, std::move(itemNode));
}

korv::localization::LStringPtr MultiGrowthBehaviour::speedupHeader() const {
    return ProductionHeader(nodeBehaviour()->multiGrowth->recipeName);
}

void MultiGrowthBehaviour::Tap(engine::ui::PointerData* pointer) {
    (void)pointer;
    EntityBehaviour::Tap(false);
    const korv::Timestamp end = timer();
    // Checked before the tooltip, so a plot that is still growing cannot reach the collect below.
    if (!end.Passed()) {
        (void)SpeedupTooltip::Show(*this, true);
        return;
    }
    if (openCostTooltip() == nullptr) {
        entityCostTooltip = EntityCostTooltip::Show(*this, nodeBehaviour()->multiGrowth->cost());
        // A tooltip that had to load first is kept once it is there.
        if (entityCostTooltip.result.Get() == nullptr && entityCostTooltip.resultTask.IsValid()) {
            AwaitableExtensions::Eat(KeepWhenShown(engine::core::ObjectRef<MultiGrowthBehaviour>(this), entityCostTooltip.resultTask));
        }
        return;
    }
    if (CheckEnough()) DoCollect();
}

std::optional<std::string> MultiGrowthBehaviour::GetOverriddenViewState() const {
    const configs::ENodeMultiGrowth& node = *nodeBehaviour()->multiGrowth;
    // The full duration goes along with the end time, since the growth stages are chosen from the
    // list of in-progress states.
    return map_objects_detail::GrowthView(controller(), timer(), node.duration, node.inProgressStates, node.readyState);
}

}  // namespace tamrows::client
