/*
 * Runs the workshops' queues through one kind of request: Start and Collect both go through
 * Action, which carries the difference in p, a recipe index or -1. The state read here is extra_,
 * the craft record, matched to workshops by their position in the node's list and to recipes by
 * their index. The hint for a product rates the workshops with SelectBestEntity and, after a tap,
 * selects the wanted recipe on the craft screen.
 */
#include "client/features/expeditions/behaviours/expedition_multi_craft.h"

#include <algorithm>
#include <typeinfo>

#include "client/features/expeditions/behaviours/detail/production_sites.h"
#include "client/features/expeditions/hints/tutorial_hints.h"
#include "client/features/expeditions/map_objects/multi_craft_behaviour.h"
#include "client/features/expeditions/runtime/expedition_services.h"
#include "client/gui/core/screen_controller.h"
#include "client/kernel/lock_instance.h"
#include "client/presentation/reward_icons.h"
#include "client/scene/scene_utils.h"
#include "client/screens/home/production/need_resources_craft_screen.h"
#include "client/world/entity/entity_controller.h"
#include "engine/core/object_ref.h"

namespace tamrows::client {

namespace {

// The entity lock of one action: released when the action ends, unless the entity is gone.
class ActionLock {
public:
    explicit ActionLock(EntityController* entity) : entity_(entity), lock_(entity != nullptr ? entity->Lock(false) : nullptr) {}
    ActionLock(const ActionLock&) = delete;
    ActionLock& operator=(const ActionLock&) = delete;
    ~ActionLock() {
        // The reference reads null once the entity is destroyed, and the lock is then left
        // undisposed.
        if (lock_ != nullptr && entity_.Get() != nullptr) lock_->Dispose();
    }

private:
    engine::core::ObjectRef<EntityController> entity_;
    std::shared_ptr<LockInstance> lock_;
};

// After the player tapped the workshop the hint pointed at: unless the tap collects or another
// behaviour takes it, selects the recipe of `product` on the craft screen the tap opens.
DelayedTask SelectRecipeAfterClick(engine::core::ObjectRef<EntityController> tapped, configs::ItemStack product) {
    EntityController* entity = tapped.Get();
    if (entity == nullptr) co_return;
    MultiCraftBehaviour* workshop = entity->GetBehaviour<MultiCraftBehaviour>();
    if (workshop != nullptr) {
        const korv::Timestamp ready = workshop->FirstReady();
        // A ready time that has passed means the tap collects a product, so there is no craft
        // screen to wait for.
        if (!ready.IsNull() && ready.Passed()) co_return;
    }
    // The workshop must itself be the entity's tap handler: if another behaviour answers the tap,
    // the wait below would be for a screen this tap does not open.
    if (workshop == nullptr || entity->GetHandler<IEntityTapHandler>() != static_cast<IEntityTapHandler*>(workshop)) co_return;
    co_await ExpeditionServices::Current().waitForScreen(typeid(NeedResourcesCraftScreen));
    // The screen is looked up after the wait, and nothing is selected when it is not the current
    // one.
    if (auto* screen = ScreenController::Current<NeedResourcesCraftScreen>()) screen->SetSelectedRecipe(product);
}

}  // namespace

ExpeditionMultiCraft::ExpeditionMultiCraft(std::shared_ptr<configs::ENodeMultiCraft> multiCraft) : multiCraft(std::move(multiCraft)) {}

std::shared_ptr<TutorialHint> ExpeditionMultiCraft::GetTutorial() {
    return std::make_shared<TutorialHintFixedObjects>(multiCraft->buildings, true, nullptr);
}

std::shared_ptr<TutorialHint> ExpeditionMultiCraft::GetTutorial(const configs::ItemStack& target) {
    const auto& recipes = multiCraft->recipes;
    const auto found = std::find_if(recipes.begin(), recipes.end(), [&](const configs::MultiCraftRecipe& r) { return r.product == target; });
    if (found == recipes.end()) return GetTutorial();
    // The hint may outlive this behaviour: it holds it.
    const std::shared_ptr<ExpeditionMultiCraft> self = SharedAs<ExpeditionMultiCraft>();
    // The distance from the start of the list is the recipe index that the queues hold: a match on
    // the third recipe gives 2.
    auto hint = std::make_shared<TutorialHintDynamicObjectsTiered<std::int32_t>>(
        [self](GameScene& scene, const std::int32_t& craftIndex) { return self->SelectBestEntity(scene, craftIndex); },
        multiCraft->targetScene(), static_cast<std::int32_t>(found - recipes.begin()));
    hint->maxPriority = HintPriority::Secondary;
    // Captures the stack by value, since the caller's reference may be gone by the time of the
    // tap.
    hint->AfterEntityClick = [target](EntityController& entity) {
        return SelectRecipeAfterClick(engine::core::ObjectRef<EntityController>(&entity), target);
    };
    return hint;
}

const std::vector<configs::SceneIdRef>& ExpeditionMultiCraft::buildingRefs() const { return multiCraft->buildings; }

EntityBehaviour* ExpeditionMultiCraft::CreateEntityBehaviour(EntityController& controller) {
    return &MultiCraftBehaviour::Attach<MultiCraftBehaviour>(controller, *this);
}

std::shared_ptr<configs::ENodeMultiCraft::NodeBuilding> ExpeditionMultiCraft::GetBuildingState(const configs::SceneIdRef& target) const {
    const std::int32_t index = production_sites_detail::IndexOf(multiCraft->buildings, target);
    if (index < 0 || extra_ == nullptr || extra_->buildings.empty()) return nullptr;
    const std::size_t last = extra_->buildings.size() - 1;
    // With three workshops and a record of two entries, the third workshop has index 2 and reads
    // entry 1, the last.
    return extra_->buildings[std::min(static_cast<std::size_t>(index), last)];
}

bool ExpeditionMultiCraft::HasInstantCraft(std::int32_t index) const {
    if (extra_ == nullptr) return true;
    // An index outside the mask's 32 bits counts as not yet crafted; shifting by 32 or more would
    // be undefined.
    if (index < 0 || index > 31) return true;
    // With instants 5 (binary 101), recipes 0 and 2 have used their first craft and recipe 1 still
    // has it.
    return (static_cast<std::uint32_t>(extra_->instants) & (1u << static_cast<std::uint32_t>(index))) == 0;
}

korv::Task<void> ExpeditionMultiCraft::Start(EntityController* target, std::int32_t product, engine::core::SceneObject* rewardTarget) {
    return Action(target, product, 0, rewardTarget);
}

korv::Task<void> ExpeditionMultiCraft::Collect(EntityController* target, engine::core::SceneObject* rewardTarget, std::int32_t cash) {
    return Action(target, -1, cash, rewardTarget);
}

korv::Task<void> ExpeditionMultiCraft::Action(EntityController* target, std::int32_t p, std::int32_t cash,
                                              engine::core::SceneObject* rewardTarget) {
    // Refusal is checked before the lock is taken, so a refused action never locks the entity.
    const std::shared_ptr<modules::Expedition::CompleteNode> request = GetCompleteRequest(p, cash, target);
    if (request == nullptr) co_return;
    // This behaviour may stop and the objects may go while the answer is awaited: only locals are
    // used after it, each looked up again.
    const engine::core::ObjectRef<EntityController> entity(target);
    const engine::core::ObjectRef<engine::core::SceneObject> from(rewardTarget);
    // Held across the await, so the entity stays locked until the answer has been handled; an
    // exception from the await releases it too.
    const ActionLock lock(target);
    // Awaiting sends the request.
    const std::shared_ptr<Inventory::RewardsResponse> response = co_await *request;
    if (engine::core::SceneObject* source = from.Get(); source != nullptr && response != nullptr) {
        RewardIcons::SpawnRewards(*response, *source, RewardSpawnAnimation::Drop);
    }
    // Runs even when there is no response or the reward source is gone.
    if (EntityController* alive = entity.Get()) alive->UpdateState();
}

std::vector<std::pair<EntityController*, std::int32_t>> ExpeditionMultiCraft::SelectBestEntity(GameScene& scene,
                                                                                                std::int32_t craftIndex) const {
    (void)scene;
    std::vector<std::pair<EntityController*, std::int32_t>> rated;
    for (const configs::SceneIdRef& building : multiCraft->buildings) {
        EntityController* entity = SceneUtils::TryResolve(building);
        // A workshop that does not resolve is left out, and the ones after it are still rated.
        if (entity == nullptr) continue;
        const std::shared_ptr<configs::ENodeMultiCraft::NodeBuilding> state = GetBuildingState(building);
        // For a queue limit of 3 and craftIndex 1, the queue {0, 1} gives -1, {0, 2} gives -3, and
        // {0, 2, 2} gives -4 or -5, depending on whether recipe 0 has finished.
        std::int32_t tier = -5;
        if (!entity->spawned()) {
            tier = -6;
        } else if (state == nullptr || state->queue.empty()) {
            tier = -2;
        } else if (std::find(state->queue.begin(), state->queue.end(), craftIndex) != state->queue.end()) {
            tier = -1;
        } else if (static_cast<std::int64_t>(state->queue.size()) < multiCraft->queue) {
            tier = -3;
        } else if (const configs::MultiCraftRecipe* first = MultiCraftBehaviour::RecipeAt(*multiCraft, state->queue.front());
                   first == nullptr || (state->start + first->duration).Passed()) {
            tier = -4;
        }
        rated.emplace_back(entity, tier);
    }
    return rated;
}

}  // namespace tamrows::client
