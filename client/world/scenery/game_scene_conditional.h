#pragma once

#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/world/scenery/scene_preset_fields.h"
#include "client/world/game_scene_reference.h"
#include "client/world/world_fields.h"
#include "engine/core/object_ref.h"
#include "shared/configs/catalog/progression/clothing.h"
#include "shared/configs/catalog/world/audio_collections.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/framework/core/event.h"

namespace tamrows::client {

// A scene component that acts while its expedition node pair holds: once the scene has loaded it
// follows the expedition module's changes (the first change applies the state; the state at load
// time is not applied), and when destroyed after acting it undoes it. Main thread.
class GameSceneConditional : public GameSceneComponent {
public:
    // The expedition node pair (text ids in scene files; none: always).
    ConfigRef<configs::ExpeditionNode> activateWith, deactivateAfter;

    // The state last applied (false at first).
    bool started() const { return started_; }
    GameScene* scene() const { return scene_; }

    void SceneLoaded(GameScene& scene) override;
    // Tests the pair and applies a changed result.
    void Refresh();
    void OnDestroying() override;

    BOOST_DESCRIBE_CLASS(GameSceneConditional, (GameSceneComponent), (activateWith, deactivateAfter), (), ())

protected:
    GameSceneConditional() = default;
    GameSceneConditional(const GameSceneConditional& other)
        : GameSceneComponent(other), activateWith(other.activateWith), deactivateAfter(other.deactivateAfter) {}
    GameSceneConditional& operator=(const GameSceneConditional&) = delete;

    virtual void ChangeState(bool active) = 0;

private:
    GameScene* scene_ = nullptr;
    bool started_ = false;
    bool subscribing_ = false;
    korv::Subscription changed_;
};

// Switches its listed scene objects on while the pair holds; they are off from the scene's load.
class ConditionalActivation : public GameSceneConditional {
public:
    std::vector<engine::core::ObjectRef<engine::core::SceneObject>> objects;

    ConditionalActivation() = default;
    ConditionalActivation(const ConditionalActivation& other) : GameSceneConditional(other), objects(other.objects) {}

    void SceneLoaded(GameScene& scene) override;

    BOOST_DESCRIBE_CLASS(ConditionalActivation, (GameSceneConditional), (objects), (), ())

protected:
    void ChangeState(bool active) override;
};

// Dresses the player's avatar in an extra clothing item while the pair holds (through
// WorldServices' avatarExtraClothing); nothing while the scene closes, without an avatar or with
// `includePlayer` off.
class ConditionalCloting : public GameSceneConditional {
public:
    std::shared_ptr<configs::ClothingData> clothing;
    bool includePlayer = true;

    ConditionalCloting() = default;
    ConditionalCloting(const ConditionalCloting& other)
        : GameSceneConditional(other), clothing(other.clothing), includePlayer(other.includePlayer) {}

    BOOST_DESCRIBE_CLASS(ConditionalCloting, (GameSceneConditional), (includePlayer), (), ())

protected:
    void ChangeState(bool active) override;
};

// Sets the preset manager's `Temporary` slot to `weather` while the pair holds; nothing without a
// preset manager.
class ConditionalWeather : public GameSceneConditional {
public:
    std::shared_ptr<configs::ScenePreset> weather;

    ConditionalWeather() = default;
    ConditionalWeather(const ConditionalWeather& other) : GameSceneConditional(other), weather(other.weather) {}

    BOOST_DESCRIBE_CLASS(ConditionalWeather, (GameSceneConditional), (weather), (), ())

protected:
    void ChangeState(bool active) override;
};

}  // namespace tamrows::client
