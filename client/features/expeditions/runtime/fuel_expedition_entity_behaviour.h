#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <boost/describe/class.hpp>

#include "client/world/entity/entity_behaviour.h"
#include "client/world/entity/entity_handlers.h"
#include "client/world/world_fields.h"
#include "client/world_objects/decor/fuel_home_entity_behaviour.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/localization/lkey.h"

namespace tamrows::configs {
class ExpeditionNode;
}

namespace tamrows::client {

// The fuel hearth of an expedition location: a world object into which the player drops fuel for
// rewards, each slot cooling down after use. Its state is the location's fuel production record
// (the Scenes module's record of the entity's scene); it may stay shut behind an expedition node.
// A tap opens the fuel hearth screen (or, behind an uncompleted gate, floats the locked message);
// an energy icon stands over it while fuel can go in, and it shows its timeout look otherwise,
// until the current slot's cooldown ends. Main thread.
class FuelExpeditionEntityBehaviour : public EntityBehaviour,
                                      public IFuelEntityBehaviour,
                                      public IEntityTapHandler,
                                      public IEntityViewHandler,
                                      public IEntityOverheadUi {
public:
    // Authored: the node that must be completed first (none: always open), the text a tap floats
    // while it is not, and the look while nothing can be added.
    ConfigComponentRef gate;
    korv::localization::Lkey<> gateLockedMessage{std::string(), std::string()};
    std::string timeoutView;
    // The hearth's fuel recipes; unset, the fuel production of the entity's scene config (the one
    // the location's requests run on).
    std::shared_ptr<configs::FuelProductionData> productionData;

    FuelExpeditionEntityBehaviour() = default;
    FuelExpeditionEntityBehaviour(const FuelExpeditionEntityBehaviour& other)
        : EntityBehaviour(other), gate(other.gate), gateLockedMessage(other.gateLockedMessage), timeoutView(other.timeoutView),
          productionData(other.productionData) {}

    // The location's fuel production record, or null (no scene, no profile, no record).
    configs::FuelProductionBuilding* host() const override;
    configs::FuelProductionData* production() const override;
    // Sends Scenes.AddFuel for the entity's scene; rewards in the answer fly from `rewardsTarget`
    // (when it still exists) and the fuel-complete sound plays. A refusal propagates.
    korv::Task<void> AddFuel(std::int32_t fuelIndex, engine::core::SceneObject* rewardsTarget) override;
    // A new Scenes.SpeedupFuel for the entity's scene, not sent.
    std::shared_ptr<korv::RequestBase<>> SpeedupRequest() const override;
    bool isSceneFuelProduction() const { return true; }
    configs::FuelProductionData* GetSceneData() const { return production(); }

    // Redraws on every change of the Scenes and Inventory modules.
    void OnAttach(GameScene& scene) override;
    // The base tap; then the locked message behind an uncompleted gate (with a record), else the
    // fuel hearth screen.
    void Tap(engine::ui::PointerData* pointer) override;
    std::int32_t tapPriority() const override { return EntityBehaviour::tapPriority(); }
    // The energy icon while fuel can be added; nothing otherwise.
    void UpdateOverheadUi(WorldUIHolder& ui) override;
    // None (the default look) while fuel can be added, else the timeout look, with a redraw at the
    // current slot's cooldown end.
    std::optional<std::string> GetOverriddenViewState() const override;

    // The gate node, or null.
    std::shared_ptr<configs::ExpeditionNode> gateNode() const;
    bool canAddAnything() const { return canAddAnything_; }

    BOOST_DESCRIBE_CLASS(FuelExpeditionEntityBehaviour, (EntityBehaviour), (gate, gateLockedMessage, timeoutView), (), ())

private:
    std::shared_ptr<configs::SceneData> sceneData() const;
    bool GateOpen() const;

    mutable bool canAddAnything_ = false;
};

}  // namespace tamrows::client
