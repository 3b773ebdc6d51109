#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/features/expeditions/behaviours/expedition_multi_craft.h"
#include "client/features/expeditions/map_objects/expedition_override_behaviour.h"
#include "client/screens/home/production/need_resources_craft_screen.h"
#include "client/widgets/speedup_provider.h"
#include "client/world/entity/entity_handlers.h"
#include "shared/configs/live/expeditions/production_nodes.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/timestamp.h"

namespace tamrows::client {

// The map object on one workshop of a multi-craft node: it shows the workshop's queue (idle,
// crafting, ready) as the entity's view and as overhead icons, collects finished products on a tap
// and opens the need-resources craft screen otherwise; it is the craft screen's target (queueing
// and collecting through the node behaviour) and the speed-up provider of the queue's first craft.
// It attracts no characters. Ordered before the entity's own behaviours (priority -1). Main
// thread.
class MultiCraftBehaviour final : public ExpeditionOverrideBehaviour<ExpeditionMultiCraft>,
                                  public ISpeedupProvider,
                                  public ICraftScreenTarget,
                                  public IEntityTapHandler,
                                  public IEntityViewHandler,
                                  public IEntityOverheadUi {
public:
    MultiCraftBehaviour() = default;
    MultiCraftBehaviour(const MultiCraftBehaviour& other) : ExpeditionOverrideBehaviour(other) {}

    // The recipe at `index` clamped into the node's list; none for an empty list.
    static const configs::MultiCraftRecipe* RecipeAt(const configs::ENodeMultiCraft& node, std::int32_t index);

    std::int32_t behaviourPriority() const override { return -1; }
    configs::AttractorObjectState objectState() const override { return configs::AttractorObjectState::Idle; }

    // The workshop's queue record, cached at the first lookup that finds it (a failed lookup is
    // repeated on the next use).
    configs::ENodeMultiCraft::NodeBuilding* buildingState() const;
    // The recipe at the index clamped to the list; none for an empty list.
    const configs::MultiCraftRecipe* GetProduct(std::int32_t index) const;
    // The recipe the first queue entry names; none without a queue record or with an empty queue.
    const configs::MultiCraftRecipe* FirstProductInQueue() const;
    // When the first queued craft is ready: Null without one.
    korv::Timestamp FirstReady() const;

    // ICraftScreenTarget.
    ExpeditionBehaviour* expedition() const override { return nodeBehaviour(); }
    std::int32_t craftSlotCount() const override;
    // The node's entityName, or its text when that key is empty.
    korv::localization::LStringPtr entityName() const override;
    std::vector<configs::MultiCraftRecipe> GetProducts() const override;
    std::vector<std::int32_t> GetQueue() const override;
    korv::Timestamp GetStartTime() const override;
    korv::Task<void> Collect(engine::core::SceneObject* target, std::int32_t cashCost) override;
    korv::Task<void> StartProduction(std::int32_t productIndex, engine::core::SceneObject* target) override;
    // False for a product that is an expedition item whose item node is not reached yet; else
    // whether the products made plus those queued in every workshop are below the recipe's count.
    bool CanProduce(std::int32_t productIndex) const override;

    // ISpeedupProvider: the first queued craft.
    EntityBehaviour& entity() override { return *this; }
    korv::Duration duration() const override;
    korv::Timestamp endTime() const override { return FirstReady(); }
    // Collects with the cash (fire and forget).
    void Speedup(std::int32_t cash) override;
    configs::SpeedupType type() const override { return configs::SpeedupType::ExpeditionCraft; }
    korv::localization::LStringPtr speedupHeader() const override { return entityName(); }
    korv::localization::LStringPtr speedupSubtext() const override { return nullptr; }
    const configs::ISpeedupable& speedupData() const override { return *nodeBehaviour()->multiCraft; }
    const ISourceTag* source() const override { return &speedupData(); }

    // The base tap; then the craft screen while nothing is ready, else a collect under the entity
    // lock (released also on failure).
    void Tap(engine::ui::PointerData* pointer) override;
    std::int32_t tapPriority() const override { return EntityBehaviour::tapPriority(); }
    // stateIdle without a queue; stateReady once every queued craft has ended; else stateCrafting.
    std::optional<std::string> GetOverriddenViewState() const override;
    // The node's icon without a queue; else the icons of the crafts ended in order (none: cleared),
    // with the entity's next update at the end of the first one still crafting.
    void UpdateOverheadUi(WorldUIHolder& ui) override;

    BOOST_DESCRIBE_CLASS(MultiCraftBehaviour, (ExpeditionOverrideBehaviour<ExpeditionMultiCraft>), (), (), ())

private:
    korv::Task<void> CollectUnderLock();

    mutable std::shared_ptr<configs::ENodeMultiCraft::NodeBuilding> cachedBuildingState_;
};

}  // namespace tamrows::client
