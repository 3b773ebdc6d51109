#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/features/expeditions/behaviours/expedition_need_resources.h"
#include "client/features/expeditions/map_objects/expedition_override_behaviour.h"
#include "client/screens/home/production/need_resources_craft_screen.h"
#include "client/visuals/content/global_content.h"
#include "client/widgets/speedup_provider.h"
#include "client/world/entity/entity_handlers.h"
#include "shared/configs/catalog/item_stack.h"

namespace tamrows::client {

// The map object of a need-resources node on its world object: it shows what the current step
// needs (the need or the complete icon), the production bar while the step produces and the
// rewards ready to collect; a tap opens the need-resources view the node's skin selects and turns
// the player's confirmation into the delivery of the whole step, collects a finished production or
// offers its speed-up. It is the speed-up provider of the step's timer and the craft screen's
// target under the craft skin. It keeps no state of its own and never builds a request: the node
// behaviour sends them. Main thread.
class NeedResourcesBehaviour : public ExpeditionOverrideBehaviour<expeditions::ExpeditionNeedResources>,
                               public ISpeedupProvider,
                               public IEntityTapHandler,
                               public IEntityViewHandler,
                               public IEntityName,
                               public IShouldHandle<IEntityViewHandler>,
                               public IEntityOverheadUi,
                               public ICraftScreenTarget {
public:
    using Base = ExpeditionOverrideBehaviour<expeditions::ExpeditionNeedResources>;

    NeedResourcesBehaviour() = default;
    NeedResourcesBehaviour(const NeedResourcesBehaviour& other) : Base(other) {}

    // Idle while the step waits for resources, Working while it produces, Ready once done.
    configs::AttractorObjectState objectState() const override;

    // False while the step's complete view is exactly "" (the entity's other behaviours choose).
    bool ShouldHandle() const override;
    // The step's view, its in-progress view while producing, its complete view once done.
    std::optional<std::string> GetOverriddenViewState() const override;
    // The node's entity name, else the node's text.
    korv::localization::LStringPtr entityName() const override;

    // Waiting: the need-resources view; done: the collection ("Completed" floats); producing: the
    // craft screen under the craft skin, else the speed-up tooltip; then the base tap.
    void Tap(engine::ui::PointerData* pointer) override;
    std::int32_t tapPriority() const override { return EntityBehaviour::tapPriority(); }
    // Producing: the progress bar (nothing under the craft skin) and a refresh at the timer's end;
    // done: the ready rewards with their count (a refresh when the next queued one finishes);
    // waiting: the complete icon when the player holds the step's stacks, else the logic's icon.
    void UpdateOverheadUi(WorldUIHolder& ui) override;

    // The speed-up of the step's timer.
    EntityBehaviour& entity() override { return *this; }
    korv::Duration duration() const override;
    // The timer's end; now without a record.
    korv::Timestamp endTime() const override;
    // Collects with `cash` (fire and forget) and floats "Completed".
    void Speedup(std::int32_t cash) override;
    configs::SpeedupType type() const override { return configs::SpeedupType::ExpeditionCraft; }
    korv::localization::LStringPtr speedupHeader() const override { return entityName(); }
    korv::localization::LStringPtr speedupSubtext() const override { return nullptr; }
    const configs::ISpeedupable& speedupData() const override;
    const ISourceTag* source() const override;

    // The craft screen's target: the node, the slots the node may still queue, one recipe (the
    // step's price, time and reward) queued as often as productions stand in the record.
    ExpeditionBehaviour* expedition() const override { return Base::expedition.get(); }
    std::int32_t craftSlotCount() const override;
    std::vector<configs::MultiCraftRecipe> GetProducts() const override;
    std::vector<std::int32_t> GetQueue() const override;
    korv::Timestamp GetStartTime() const override;
    korv::Task<void> Collect(engine::core::SceneObject* target, std::int32_t cashCost) override;
    korv::Task<void> StartProduction(std::int32_t productIndex, engine::core::SceneObject* target) override;
    bool CanProduce(std::int32_t productIndex) const override {
        (void)productIndex;
        return true;
    }

    // The node's expedition item stack, else the first reward of the current step (None: none).
    configs::ItemStack GetRewardsStack() const;
    // The need-resources flow, started and not awaited: the view for the node's skin with the
    // entity locked; on confirmation the step's sound, the delivery of the whole step, the
    // animated redraw and the avatar's happy teleport. A refused or failed delivery leaves the
    // object as it is; the lock goes on every path.
    void ShowCraftScreen();
    korv::Task<void> ShowCraftScreenFlow();

    // The sound of a confirmed step: Build and Repair nodes play the build-completed sound for the
    // last step without production time and the build-started sound otherwise; other logics none.
    static std::string GlobalSounds::*ConfirmSound(configs::NeedResourcesLogic logic, bool lastStep, korv::Duration duration);

    BOOST_DESCRIBE_CLASS(NeedResourcesBehaviour, (Base), (), (), ())

private:
    const configs::ENodeNeedResources* config() const;
    const configs::ExpeditionNodeProgress* record() const;
};

}  // namespace tamrows::client
