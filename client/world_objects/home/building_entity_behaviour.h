#pragma once

#include <memory>
#include <string>

#include <boost/describe/class.hpp>

#include "client/presentation/simple_animation.h"
#include "client/world_objects/home/player_entity_behaviour.h"
#include "engine/core/object_ref.h"
#include "shared/framework/core/event.h"

namespace tamrows::configs {
class GameItemComponent;
}

namespace tamrows::client {

// The base of the home map's production and station buildings: an optional animation that runs
// while the building works and the view state shown then. Main thread.
class BuildingEntityBehaviour : public PlayerEntityBehaviour {
public:
    engine::core::ObjectRef<SimpleAnimation> activeAnimation;
    std::string InProgressStateName;

    BuildingEntityBehaviour() = default;
    BuildingEntityBehaviour(const BuildingEntityBehaviour& other)
        : PlayerEntityBehaviour(other), activeAnimation(other.activeAnimation), InProgressStateName(other.InProgressStateName) {}

    BOOST_DESCRIBE_CLASS(BuildingEntityBehaviour, (PlayerEntityBehaviour), (activeAnimation, InProgressStateName), (), ())
};

// A building that runs recipes of a recipe module: while spawned, every change of the module
// updates the entity's state at once. Main thread.
class RecipeEntityBehaviour : public BuildingEntityBehaviour {
public:
    RecipeEntityBehaviour() = default;
    RecipeEntityBehaviour(const RecipeEntityBehaviour& other) : BuildingEntityBehaviour(other) {}

    // Nothing runs or waits in the building.
    virtual bool isEmpty() const = 0;
    // The building runs this recipe now.
    virtual bool HasRecipe(const configs::GameItemComponent& recipe) const = 0;

    void OnSpawn() override;
    void OnDespawn() override;

    BOOST_DESCRIBE_CLASS(RecipeEntityBehaviour, (BuildingEntityBehaviour), (), (), ())

protected:
    // Subscribes to the building's module's changes.
    virtual korv::Subscription SubscribeToModule(std::function<void()> changed) = 0;

private:
    korv::Subscription moduleSubscription_;
};

}  // namespace tamrows::client
