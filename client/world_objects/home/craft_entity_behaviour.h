#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/world/entity/entity_part.h"
#include "client/world/world_fields.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "client/world_objects/home/building_entity_behaviour.h"
#include "shared/framework/core/task.h"
#include "shared/framework/core/timestamp.h"

namespace tamrows::configs {
class ExpeditionNode;
class RecipeData;
}
namespace tamrows::modules {
class CraftBuilding;
}

namespace tamrows::client {

// What a craft queue shows at a moment: the icons of the recipes finished in order, the recipe
// in progress (none when nothing runs) and when that recipe started (the end of the one before
// it, not the queue's start).
struct CraftQueueState {
    std::vector<std::shared_ptr<configs::RecipeData>> finished;
    std::shared_ptr<configs::RecipeData> current;
    korv::Timestamp currentStart;
};
// Walks the queue from its start: finished recipes in order until the first unfinished or free
// entry; then the additional slot, measured from where the walk stopped, when nothing runs.
CraftQueueState WalkCraftQueue(const modules::CraftBuilding& host);

// A craft building: a queue of recipes of the CraftRecipes module. It shows the finished recipes
// as overhead icons and the one in progress as its growth view; a tap collects what has finished
// (one CraftRecipes.Collect under the entity lock) or opens the craft screen. Until `handleAfter`
// is completed it neither reacts to taps nor shows icons. Main thread.
class CraftEntityBehaviour : public RecipeEntityBehaviour, public IEntityTapHandler, public IShouldHandle<IEntityTapHandler> {
public:
    ConfigRef<configs::ExpeditionNode> handleAfter;

    CraftEntityBehaviour() = default;
    CraftEntityBehaviour(const CraftEntityBehaviour& other) : RecipeEntityBehaviour(other), handleAfter(other.handleAfter) {}

    // The building's record, or null.
    modules::CraftBuilding* host() const;
    bool isEmpty() const override;
    bool HasRecipe(const configs::GameItemComponent& recipe) const override;
    // When the first recipe finishes (Null when the queue is empty or there is no record).
    korv::Timestamp endTime() const;
    EntityPart* craftView() const { return craftView_.get(); }

    // Nothing finished: the click, then the craft screen. Otherwise the collect sound and the
    // collect flow.
    void Tap(engine::ui::PointerData* pointer) override;
    std::int32_t tapPriority() const override { return PlayerEntityBehaviour::tapPriority(); }
    bool ShouldHandle() const override;
    // Collects the finished recipes (nothing when none has finished): CraftRecipes.Collect under
    // the entity lock, then the reward icons. A failure releases the lock and propagates.
    korv::Task<void> Collect();
    void UpdateOverheadUi(WorldUIHolder& ui) override;
    std::optional<std::string> GetBaseViewState() const override;

    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(CraftEntityBehaviour, (RecipeEntityBehaviour), (handleAfter), (), ())

protected:
    korv::Subscription SubscribeToModule(std::function<void()> changed) override;

private:
    bool HandleAfterCompleted() const;
    std::unique_ptr<EntityPart> craftView_;
};

}  // namespace tamrows::client
