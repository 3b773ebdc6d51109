#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <boost/describe/class.hpp>

#include "client/features/expeditions/behaviours/expedition_production.h"
#include "client/features/expeditions/map_objects/expedition_override_behaviour.h"
#include "client/widgets/speedup_provider.h"
#include "client/world/entity/entity_handlers.h"
#include "shared/framework/core/task.h"
#include "shared/framework/core/timestamp.h"

namespace tamrows::client {

// The map object on the building of a production node: units become ready one by one on the
// node's timer (from the record's `t`) in a limited number of slots. While units wait the object
// shows the node's ready view and the node's expedition item over it once per unit, and draws the
// node's characters; a tap collects them (also when every slot is full and the clock stopped),
// otherwise opens the speed-up tooltip for the running unit. Requests go through the node
// behaviour; a paid speed-up holds the screen lock while it runs. Main thread.
class ExpeditionProductionBehaviour final : public ExpeditionOverrideBehaviour<ExpeditionProduction>,
                                            public ISpeedupProvider,
                                            public IEntityTapHandler,
                                            public IEntityOverheadUi,
                                            public IEntityViewHandler {
public:
    ExpeditionProductionBehaviour() = default;
    ExpeditionProductionBehaviour(const ExpeditionProductionBehaviour& other) : ExpeditionOverrideBehaviour(other) {}

    // The units ready now (0 without a record) and when the next one will be (Never once capped
    // or for a zero duration; now + duration without a record).
    std::int32_t ReadyCount(korv::Timestamp& next) const;
    // Ready while a unit waits, else None.
    configs::AttractorObjectState objectState() const override;

    // ISpeedupProvider: the running unit.
    EntityBehaviour& entity() override { return *this; }
    korv::Duration duration() const override;
    // The record's `t` (now without a record) plus the duration.
    korv::Timestamp endTime() const override;
    // Completes the node with the cash under the screen lock (fire and forget).
    void Speedup(std::int32_t cash) override;
    configs::SpeedupType type() const override { return configs::SpeedupType::ExpeditionCraft; }
    korv::localization::LStringPtr speedupHeader() const override;
    korv::localization::LStringPtr speedupSubtext() const override { return nullptr; }
    const configs::ISpeedupable& speedupData() const override { return *nodeBehaviour()->productionNode(); }
    const ISourceTag* source() const override { return &speedupData(); }

    // The base tap; then a collection when a unit is ready or the clock stopped, else the speed-up
    // tooltip.
    void Tap(engine::ui::PointerData* pointer) override;
    std::int32_t tapPriority() const override { return EntityBehaviour::tapPriority(); }
    // The node's ready view while a unit waits; no override otherwise.
    std::optional<std::string> GetOverriddenViewState() const override;
    // The node's expedition item once per ready unit (the attractors told of the change), else
    // nothing; the entity's next update at the next unit's time either way.
    void UpdateOverheadUi(WorldUIHolder& ui) override;

    BOOST_DESCRIBE_CLASS(ExpeditionProductionBehaviour, (ExpeditionOverrideBehaviour<ExpeditionProduction>), (), (), ())

private:
    korv::Task<void> SpeedupUnderLock(std::int32_t cash);
};

}  // namespace tamrows::client
