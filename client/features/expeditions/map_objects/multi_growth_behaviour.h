#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <boost/describe/class.hpp>

#include "client/features/expeditions/behaviours/expedition_multi_growth.h"
#include "client/features/expeditions/map_objects/expedition_override_behaviour.h"
#include "client/gui/core/gui_provider.h"
#include "client/widgets/speedup_provider.h"
#include "client/widgets/tooltips/entity_cost_tooltip.h"
#include "client/world/entity/entity_handlers.h"
#include "shared/framework/core/task.h"
#include "shared/framework/core/timestamp.h"

namespace tamrows::client {

// The map object on one plot of a multi-growth node: the plot's look follows its crop (the node's
// progress views in equal parts of the growth, then the ready view, also while nothing grows). A
// tap on a free plot shows the energy cost over it; a tap while that tooltip is still open pays
// and plants (or, short of energy, opens the energy bank); a tap on a growing plot opens the
// speed-up tooltip, chained on to the next one. Only the plot is locked while its request runs,
// so the other plots stay usable. Main thread.
class MultiGrowthBehaviour final : public ExpeditionOverrideBehaviour<ExpeditionMultiGrowth>,
                                   public IEntityTapHandler,
                                   public IEntityViewHandler,
                                   public ISpeedupProvider {
public:
    // The cost tooltip this plot opened last; empty at first.
    GUIPromise<EntityCostTooltip> entityCostTooltip;

    MultiGrowthBehaviour() = default;
    MultiGrowthBehaviour(const MultiGrowthBehaviour& other) : ExpeditionOverrideBehaviour(other) {}

    configs::AttractorObjectState objectState() const override { return configs::AttractorObjectState::Idle; }
    // When this plot's crop is ripe; Null while nothing grows.
    korv::Timestamp timer() const;
    // The cost tooltip this plot opened while it is still on screen, else null. A tooltip fading
    // out counts: the press of the tap that pays starts closing it before the tap arrives.
    EntityCostTooltip* openCostTooltip() const;

    // The player holds the node's cost; short of it, for an energy cost, the energy bank (or a
    // running energy offer) opens with the source ("ObstacleClear", the scene's id, the plot's
    // scene id), and false.
    bool CheckEnough();
    // Plants under the plot's lock (fire and forget): the node's completion at the plot, then the
    // awarded stacks and one expedition item fly from it.
    void DoCollect();
    // DoCollect when CheckEnough.
    void Collect();

    // ISpeedupProvider: this plot's crop.
    EntityBehaviour& entity() override { return *this; }
    korv::Duration duration() const override { return nodeBehaviour()->multiGrowth->duration; }
    korv::Timestamp endTime() const override { return timer(); }
    // Ripens the crop for the cash under the plot's lock (fire and forget); nothing flies.
    void Speedup(std::int32_t cash) override;
    configs::SpeedupType type() const override { return configs::SpeedupType::ExpeditionCraft; }
    korv::localization::LStringPtr speedupHeader() const override;
    korv::localization::LStringPtr speedupSubtext() const override { return nullptr; }
    const configs::ISpeedupable& speedupData() const override { return *nodeBehaviour()->multiGrowth; }
    const ISourceTag* source() const override { return &speedupData(); }

    // The click sound without moving the camera; then, ripe or free: the cost tooltip unless the
    // one opened before is still open, in which case the payment; growing: the chained speed-up
    // tooltip.
    void Tap(engine::ui::PointerData* pointer) override;
    std::int32_t tapPriority() const override { return EntityBehaviour::tapPriority(); }
    // The growth view of the crop (the ready view while nothing grows).
    std::optional<std::string> GetOverriddenViewState() const override;

    BOOST_DESCRIBE_CLASS(MultiGrowthBehaviour, (ExpeditionOverrideBehaviour<ExpeditionMultiGrowth>), (), (), ())

private:
    korv::Task<void> RequestUnderLock(std::int32_t cash, bool spawn);
};

}  // namespace tamrows::client
