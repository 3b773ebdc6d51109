#pragma once

#include <memory>
#include <optional>
#include <string>

#include <boost/describe/class.hpp>

#include "client/world/world_fields.h"
#include "client/world_objects/home/building_entity_behaviour.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/framework/core/event.h"

namespace tamrows::configs {
class ExpeditionNode;
}

namespace tamrows::client {

// The feed trough of the home map: it shows whether any animal food is in stock (less what the
// animals' simulation counts as eaten) and opens the food tooltip over every animal food. Until its
// construction node is completed it shows its construction state and opens nothing. Main thread.
class AnimalFeedEntityBehaviour : public BuildingEntityBehaviour, public IEntityTapHandler {
public:
    static constexpr const char* kConstructionState = "Construction";
    static constexpr const char* kNormalState = "Normal";
    static constexpr const char* kEmptyState = "Empty";

    // The construction node (a config reference, set in code as the other buildings' nodes are);
    // none counts as completed.
    ConfigRef<configs::ExpeditionNode> builtNode;

    AnimalFeedEntityBehaviour() = default;
    AnimalFeedEntityBehaviour(const AnimalFeedEntityBehaviour& other) : BuildingEntityBehaviour(other), builtNode(other.builtNode) {}

    bool built() const;
    // Follows the food system's recalculations.
    void OnAttach(GameScene& scene) override;
    void OnDestroying() override;
    // An instant state update.
    void Refresh();
    // Built: the food tooltip; then the base tap.
    void Tap(engine::ui::PointerData* pointer) override;
    std::int32_t tapPriority() const override { return PlayerEntityBehaviour::tapPriority(); }
    // "Construction" until built, else the base answer.
    std::optional<std::string> GetOverriddenViewState() const override;
    // "Normal" while some animal food shows a count above 0, else "Empty".
    std::optional<std::string> GetBaseViewState() const override;

    BOOST_DESCRIBE_CLASS(AnimalFeedEntityBehaviour, (BuildingEntityBehaviour), (builtNode), (), ())

private:
    korv::Subscription foodChanged_;
};

}  // namespace tamrows::client
