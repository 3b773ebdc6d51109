#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/features/expeditions/behaviours/expedition_fuel_production.h"
#include "client/features/expeditions/map_objects/expedition_override_behaviour.h"
#include "client/world/entity/entity_handlers.h"
#include "client/world_objects/decor/fuel_home_entity_behaviour.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/framework/core/event.h"

namespace tamrows::client {

// The map object on the hearth of a fuel-production node: the fuel hearth screen's building. It
// shows the node's expedition item over the hearth while fuel can go in, and the node's timeout
// look (redrawn at the current slot's cooldown end) while every way in is closed; a tap opens the
// fuel hearth screen, whose deliveries and speed-ups go through the node behaviour. It redraws on
// every change of the Scenes and Expedition modules. Main thread.
class FuelCraftExpeditionBehaviour final : public ExpeditionOverrideBehaviour<ExpeditionFuelProduction>,
                                           public IEntityTapHandler,
                                           public IEntityName,
                                           public IEntityOverheadUi,
                                           public IFuelEntityBehaviour,
                                           public IEntityViewHandler {
public:
    FuelCraftExpeditionBehaviour() = default;
    FuelCraftExpeditionBehaviour(const FuelCraftExpeditionBehaviour& other) : ExpeditionOverrideBehaviour(other) {}

    configs::AttractorObjectState objectState() const override { return configs::AttractorObjectState::None; }

    // IFuelEntityBehaviour: the node's fuel state (none before the node has one).
    configs::FuelProductionBuilding* host() const override;
    // The node's fuel recipe as the screen reads it (its fuels, points a product, the product, the
    // slot cooldown); none once the node behaviour is completed.
    configs::FuelProductionData* production() const override;
    // The node behaviour's delivery.
    korv::Task<void> AddFuel(std::int32_t fuelIndex, engine::core::SceneObject* rewardsTarget) override;
    // The node behaviour's speed-up completion (p -2), not sent; none while another is unanswered.
    std::shared_ptr<korv::RequestBase<>> SpeedupRequest() const override;

    // The node's entity name.
    korv::localization::LStringPtr entityName() const override;

    // The base; then the entity redraws on every change of the Scenes and Expedition modules,
    // for as long as this object lives.
    void OnAttach(GameScene& scene) override;
    // Ends the module subscriptions, then the base.
    void OnDestroying() override;
    // The base tap, then the fuel hearth screen.
    void Tap(engine::ui::PointerData* pointer) override;
    std::int32_t tapPriority() const override { return EntityBehaviour::tapPriority(); }
    // The node's expedition item while fuel can go in; nothing otherwise.
    void UpdateOverheadUi(WorldUIHolder& ui) override;
    // No override without a state or while fuel can go in; else the timeout look, with a redraw
    // at the current slot's cooldown end.
    std::optional<std::string> GetOverriddenViewState() const override;

    BOOST_DESCRIBE_CLASS(FuelCraftExpeditionBehaviour, (ExpeditionOverrideBehaviour<ExpeditionFuelProduction>), (), (), ())

private:
    bool CanAddAnything() const;

    mutable std::shared_ptr<configs::FuelProductionData> recipe_;
    std::vector<korv::Subscription> subscriptions_;
};

}  // namespace tamrows::client
