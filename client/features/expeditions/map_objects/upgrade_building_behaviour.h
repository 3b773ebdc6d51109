#pragma once

#include <cstdint>
#include <memory>

#include <boost/describe/class.hpp>

#include "client/features/expeditions/behaviours/expedition_upgrade_building.h"
#include "client/features/expeditions/map_objects/expedition_override_behaviour.h"
#include "client/screens/home/production/upgrade_building_screen.h"
#include "client/world/entity/entity_handlers.h"

namespace tamrows::client::expeditions {

// The map object on the building of an upgrade-building node: a tap opens the upgrade screen for
// it. The screen reads it through the home screens' upgrade interface (Interface): the node's
// config, this object as the building, and the node behaviour's completion. It never builds a
// request. Main thread.
class UpgradeBuildingBehaviour : public ExpeditionOverrideBehaviour<ExpeditionUpgradeBuilding>, public IEntityTapHandler {
public:
    using Base = ExpeditionOverrideBehaviour<ExpeditionUpgradeBuilding>;

    // The upgrade interface the screen holds: it keeps the node behaviour and names this object
    // weakly, so a screen outliving the object finds no building rather than a dead one.
    class Interface final : public client::UpgradeBuildingBehaviour {
    public:
        Interface(std::shared_ptr<ExpeditionUpgradeBuilding> node, expeditions::UpgradeBuildingBehaviour& object)
            : node_(std::move(node)), object_(&object) {}
        std::shared_ptr<configs::ENodeUpgradeBuilding> upgradeNode() const override;
        // This object, or none once it is gone.
        EntityBehaviour* upgradeEntity() const override { return object_.Get(); }
        // The node behaviour's DoComplete.
        korv::Task<void> DoComplete() override;

    private:
        std::shared_ptr<ExpeditionUpgradeBuilding> node_;
        engine::core::ObjectRef<expeditions::UpgradeBuildingBehaviour> object_;
    };

    UpgradeBuildingBehaviour() = default;
    UpgradeBuildingBehaviour(const UpgradeBuildingBehaviour& other) : Base(other) {}

    configs::AttractorObjectState objectState() const override { return configs::AttractorObjectState::None; }
    // The upgrade interface over this object and its node behaviour.
    std::shared_ptr<client::UpgradeBuildingBehaviour> upgradeInterface();

    // The base tap, then the upgrade screen for this object.
    void Tap(engine::ui::PointerData* pointer) override;
    std::int32_t tapPriority() const override { return EntityBehaviour::tapPriority(); }

    BOOST_DESCRIBE_CLASS(UpgradeBuildingBehaviour, (Base), (), (), ())
};

}  // namespace tamrows::client::expeditions
