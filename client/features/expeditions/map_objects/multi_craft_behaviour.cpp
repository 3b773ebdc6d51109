/*
 * Connects one workshop on the map to its node: reads the queue record, works out which crafts
 * have ended, and passes collecting and queueing on to the node behaviour. The queue holds recipe
 * indexes, and its crafts run one after another from a single start time, so end times come from
 * adding up durations. The view, the overhead icons and the tap all derive from that record
 * through buildingState and GetProduct. A tap needs just the first craft to be ready, while the
 * ready view needs the whole queue to have ended.
 */
#include "client/features/expeditions/map_objects/multi_craft_behaviour.h"

#include <algorithm>

#include "client/kernel/lock_instance.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/entity/world_ui.h"
#include "shared/configs/live/expeditions/item_nodes.h"
#include "shared/economy/item_stack_extensions.h"
#include "shared/profile/awaitable_extensions.h"

namespace tamrows::client {

namespace {

// The icon of a product: an expedition item's from its producing node, else the stack's own.
std::shared_ptr<Icon> ProductIcon(const configs::ItemStack& product) {
    if (product.type == configs::StackType::ExpeditionItem) {
        const std::shared_ptr<configs::ExpeditionNode> node = product.expeditionItemNode();
        // The cast of a null node is null too, so a missing node and one that produces no
        // expedition item both give no icon.
        const auto* producer = dynamic_cast<const configs::IExpeditionItemProducer*>(node.get());
        return producer != nullptr ? producer->expeditionItem().icon : nullptr;
    }
    return ItemStackExtensions::GetIcon(product);
}

}  // namespace

const configs::MultiCraftRecipe* MultiCraftBehaviour::RecipeAt(const configs::ENodeMultiCraft& node, std::int32_t index) {
    // Has to come before the clamp, whose upper bound would be -1 for an empty list, below the
    // lower one.
    if (node.recipes.empty()) return nullptr;
    const std::int32_t last = static_cast<std::int32_t>(node.recipes.size()) - 1;
    // With three recipes, index 7 gives the last one and -1 the first. The pointer leads into the
    // node's own list and is valid as long as that list is unchanged.
    return &node.recipes[static_cast<std::size_t>(std::clamp(index, 0, last))];
}

configs::ENodeMultiCraft::NodeBuilding* MultiCraftBehaviour::buildingState() const {
    // A found record is kept for the life of this behaviour. The returned pointer is owned by the
    // cache, so callers must not delete it.
    if (cachedBuildingState_ == nullptr && nodeBehaviour() != nullptr) {
        if (const EntityController* entity = controller()) {
            cachedBuildingState_ = nodeBehaviour()->GetBuildingState(static_cast<configs::SceneIdRef>(*entity));
        }
    }
    return cachedBuildingState_.get();
}

const configs::MultiCraftRecipe* MultiCraftBehaviour::GetProduct(std::int32_t index) const {
    return nodeBehaviour() != nullptr ? RecipeAt(*nodeBehaviour()->multiCraft, index) : nullptr;
}

const configs::MultiCraftRecipe* MultiCraftBehaviour::FirstProductInQueue() const {
    const configs::ENodeMultiCraft::NodeBuilding* state = buildingState();
    if (state == nullptr || state->queue.empty()) return nullptr;
    return GetProduct(state->queue.front());
}

korv::Timestamp MultiCraftBehaviour::FirstReady() const {
    const configs::MultiCraftRecipe* first = FirstProductInQueue();
    // A first product implies a queue record, so the dereference needs no check of its own. A
    // start at 12:00 with a 10-minute first recipe gives 12:10, whatever is queued behind it.
    return first != nullptr ? buildingState()->start + first->duration : korv::Timestamp::Null;
}

// The node behaviour must be bound here and in the getters below that use it directly, unlike in
// GetProduct, which returns null without it.
std::int32_t MultiCraftBehaviour::craftSlotCount() const { return nodeBehaviour()->multiCraft->queue; }

korv::localization::LStringPtr MultiCraftBehaviour::entityName() const {
    const configs::ENodeMultiCraft& node = *nodeBehaviour()->multiCraft;
    return std::make_shared<korv::localization::Lkey<>>(node.entityName.hasNonEmptyKey() ? node.entityName : node.text);
}

std::vector<configs::MultiCraftRecipe> MultiCraftBehaviour::GetProducts() const { return nodeBehaviour()->multiCraft->recipes; }

std::vector<std::int32_t> MultiCraftBehaviour::GetQueue() const {
    const configs::ENodeMultiCraft::NodeBuilding* state = buildingState();
    // The caller gets a copy, so it does not follow later changes to the queue.
    return state != nullptr ? state->queue : std::vector<std::int32_t>();
}

korv::Timestamp MultiCraftBehaviour::GetStartTime() const {
    const configs::ENodeMultiCraft::NodeBuilding* state = buildingState();
    return state != nullptr ? state->start : korv::Timestamp::Null;
}

korv::Task<void> MultiCraftBehaviour::Collect(engine::core::SceneObject* target, std::int32_t cashCost) {
    // The tap passes a cost of 0 and Speedup passes its cash; both end in this same node request.
    return nodeBehaviour()->Collect(controller(), target, cashCost);
}

korv::Task<void> MultiCraftBehaviour::StartProduction(std::int32_t productIndex, engine::core::SceneObject* target) {
    return nodeBehaviour()->Start(controller(), productIndex, target);
}

bool MultiCraftBehaviour::CanProduce(std::int32_t productIndex) const {
    const configs::MultiCraftRecipe* recipe = GetProduct(productIndex);
    if (recipe == nullptr) return false;
    if (recipe->product.type == configs::StackType::ExpeditionItem) {
        const std::shared_ptr<configs::ExpeditionNode> itemNode = recipe->product.expeditionItemNode();
        // Just an item node still in state None blocks the product. Products from other kinds of
        // node go straight on to the count.
        if (dynamic_cast<const configs::ENodeExpeditionItem*>(itemNode.get()) != nullptr && itemNode->state() == configs::NodeState::None) {
            return false;
        }
    }
    // With a count of 5, three made and one queued leave room for one more (4 < 5); once that is
    // queued, 5 < 5 is false.
    return nodeBehaviour()->multiCraft->GetCompletedAndInQueue(productIndex) < recipe->count;
}

korv::Duration MultiCraftBehaviour::duration() const {
    const configs::MultiCraftRecipe* first = FirstProductInQueue();
    return first != nullptr ? first->duration : korv::Duration::Zero;
}

void MultiCraftBehaviour::Speedup(std::int32_t cash) {
    AwaitableExtensions::Eat(nodeBehaviour()->Collect(controller(), &Owner(), cash));
}

void MultiCraftBehaviour::Tap(engine::ui::PointerData* pointer) {
    EntityBehaviour::Tap(pointer);
    const korv::Timestamp ready = FirstReady();
    // Null means an empty queue or no record, and is tested apart from the time so that such a tap
    // opens the craft screen, where a craft can be queued.
    if (ready.IsNull() || !ready.Passed()) {
        (void)NeedResourcesCraftScreen::Show(*this);
        return;
    }
    AwaitableExtensions::Eat(CollectUnderLock());
}

korv::Task<void> MultiCraftBehaviour::CollectUnderLock() {
    EntityController* entity = controller();
    if (entity == nullptr) co_return;
    // The entity may be destroyed during the wait, and this behaviour with it. After the wait the
    // coroutine touches its own locals and no members.
    const engine::core::ObjectRef<EntityController> alive(entity);
    const std::shared_ptr<LockInstance> lock = entity->Lock(false);
    std::exception_ptr failure;
    try {
        co_await Collect(&Owner(), 0);
    } catch (...) {
        // The exception is kept aside so that success and failure share the one release below,
        // then is thrown again for whoever awaits the task.
        failure = std::current_exception();
    }
    // A destroyed entity took its locks with it.
    if (alive.Get() != nullptr) lock->Dispose();
    if (failure) std::rethrow_exception(failure);
}

std::optional<std::string> MultiCraftBehaviour::GetOverriddenViewState() const {
    const configs::ENodeMultiCraft& node = *nodeBehaviour()->multiCraft;
    const configs::ENodeMultiCraft::NodeBuilding* state = buildingState();
    if (state == nullptr || state->queue.empty()) return node.stateIdle;
    // Sums the whole queue. With a start at 12:00 and crafts of 10 and 20 minutes the end is
    // 12:30, so at 12:15 the view is still crafting although a tap would already collect the first
    // product.
    korv::Timestamp end = state->start;
    for (const std::int32_t index : state->queue) {
        if (const configs::MultiCraftRecipe* recipe = GetProduct(index)) end = end + recipe->duration;
    }
    return end.Passed() ? node.stateReady : node.stateCrafting;
}

void MultiCraftBehaviour::UpdateOverheadUi(WorldUIHolder& ui) {
    std::vector<std::shared_ptr<Icon>>& icons = WorldUIHolder::TempIconList();
    // The list is a shared scratch buffer and may still hold icons from its last use.
    icons.clear();
    const configs::ENodeMultiCraft::NodeBuilding* state = buildingState();
    if (state == nullptr || state->queue.empty()) {
        icons.push_back(nodeBehaviour()->multiCraft->icon());
        ui.SetIcons(icons, IconTooltipSkin::DefaultBlack);
        return;
    }
    korv::Timestamp end = state->start;
    for (const std::int32_t index : state->queue) {
        const configs::MultiCraftRecipe* recipe = GetProduct(index);
        if (recipe == nullptr) continue;
        end = end + recipe->duration;
        if (!end.Passed()) {
            // Asks for an update at the moment this craft ends, so that its icon appears then.
            // Once the whole queue has ended nothing is scheduled.
            if (EntityController* entity = controller()) entity->ScheduleUpdateViewState(end);
            // Crafts further back end later still, so the walk can stop. In the 12:15 case above,
            // the first icon is in the list and the update is set for 12:30.
            break;
        }
        icons.push_back(ProductIcon(recipe->product));
    }
    if (icons.empty()) {
        // A queue with nothing finished shows no icons, unlike an empty queue, which shows the
        // node's own.
        ui.ClearContent();
    } else {
        ui.SetIcons(icons, IconTooltipSkin::CraftBeige);
    }
}

}  // namespace tamrows::client
