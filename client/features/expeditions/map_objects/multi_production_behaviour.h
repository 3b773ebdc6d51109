#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <boost/describe/class.hpp>

#include "client/features/expeditions/behaviours/expedition_multi_production.h"
#include "client/features/expeditions/map_objects/expedition_override_behaviour.h"
#include "client/screens/home/tools/multi_production_tool_screen.h"
#include "client/widgets/speedup_provider.h"
#include "client/world/entity/entity_handlers.h"
#include "shared/framework/core/task.h"
#include "shared/framework/core/timestamp.h"

namespace tamrows::client {

// The map object on one building of a multi-production node: the building's look follows its
// batch (the node's progress views in equal parts of the run, then the ready view; no override
// while idle). A tap on an idle or finished building opens the multi-production drag tool, which
// seeds and collects through the node behaviour; a tap on a producing one opens the speed-up
// tooltip, chained on to the next building that needs one. A paid speed-up holds the screen lock
// while it runs. It is the tool's building. Main thread.
class MultiProductionBehaviour final : public ExpeditionOverrideBehaviour<ExpeditionMultiProduction>,
                                       public IEntityTapHandler,
                                       public ISpeedupProvider,
                                       public IEntityViewHandler,
                                       public IMultiProductionBuilding {
public:
    MultiProductionBehaviour() = default;
    MultiProductionBehaviour(const MultiProductionBehaviour& other) : ExpeditionOverrideBehaviour(other) {}

    configs::AttractorObjectState objectState() const override { return configs::AttractorObjectState::Idle; }
    // The end of this building's batch; Null while idle.
    korv::Timestamp timer() const;

    // IMultiProductionBuilding.
    std::shared_ptr<IMultiProductionNode> expedition() const override { return ExpeditionOverrideBehaviour::expedition; }
    EntityController* controller() const override { return EntityBehaviour::controller(); }

    // ISpeedupProvider: this building's batch.
    EntityBehaviour& entity() override { return *this; }
    korv::Duration duration() const override { return nodeBehaviour()->multiProduction().duration; }
    korv::Timestamp endTime() const override { return timer(); }
    // Collects this building early for the cash under the screen lock (fire and forget).
    void Speedup(std::int32_t cash) override;
    configs::SpeedupType type() const override { return configs::SpeedupType::ExpeditionCraft; }
    // "Производится [name]" with the node's recipe name.
    korv::localization::LStringPtr speedupHeader() const override;
    korv::localization::LStringPtr speedupSubtext() const override { return nullptr; }
    const configs::ISpeedupable& speedupData() const override { return nodeBehaviour()->multiProduction(); }
    const ISourceTag* source() const override { return &speedupData(); }

    // The base tap; then the drag tool for an idle or finished building, else the chained
    // speed-up tooltip.
    void Tap(engine::ui::PointerData* pointer) override;
    std::int32_t tapPriority() const override { return EntityBehaviour::tapPriority(); }
    // No override while idle; else the growth view of the batch.
    std::optional<std::string> GetOverriddenViewState() const override;

    BOOST_DESCRIBE_CLASS(MultiProductionBehaviour, (ExpeditionOverrideBehaviour<ExpeditionMultiProduction>), (), (), ())

private:
    korv::Task<void> SpeedupUnderLock(std::int32_t cash);
};

// The "Производится [name]" caption of a building's speed-up for a node's recipe name.
korv::localization::LStringPtr ProductionHeader(const korv::localization::Lkey<>& recipeName);

}  // namespace tamrows::client
