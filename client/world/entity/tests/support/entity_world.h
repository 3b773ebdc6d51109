#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/gui/core/screen_controller.h"
#include "client/world/entity/entity_clouds.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/entity/world_ui.h"
#include "client/world/game_scene.h"
#include "client/world/tests/support/world.h"

namespace tamrows::client::testing {

// A cloud map the test sets: a visibility per entity (2 when not set), the groups-changed event,
// the registered transparent areas.
class FakeClouds final : public IEntityClouds {
public:
    std::map<SceneId, std::int32_t> visibility;
    std::vector<TransparentCloudsArea*> areas;
    korv::Event<> groupsChanged;
    int visibilityQueries = 0;

    std::int32_t GetEntityVisibility(SceneId id) const override;
    CloudId EntityVisible(SceneId id) const override;
    korv::Subscription OnGroupsChanged(std::function<void()> listener) override {
        return groupsChanged.Subscribe(std::move(listener));
    }
    void RegisterTransparentArea(TransparentCloudsArea& area) override;
    bool IsInsideTransparentArea(engine::math::Vector3 worldPos) const override;
    // Sets a visibility and raises the change.
    void Set(SceneId id, std::int32_t value) {
        visibility[id] = value;
        groupsChanged.Invoke();
    }
};

// A behaviour that logs its hooks into a shared log as "<object>:<hook>", with a settable
// priority and activity.
class LogBehaviour : public EntityBehaviour {
public:
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
    std::int32_t priority = 0;
    bool isActive = true;
    std::string label;

    std::int32_t behaviourPriority() const override { return priority; }
    bool active() const override { return isActive; }
    void OnAttach(GameScene& scene) override;
    void OnSpawn() override { Note("spawn"); }
    void OnDespawn() override { Note("despawn"); }
    void OnViewChange() override { Note("view"); }
    void Note(const std::string& what) const { log->push_back((label.empty() ? Owner().name : label) + ":" + what); }
};

// The roles the tests give behaviours.
class SpawnGate : public LogBehaviour, public IEntitySpawnHandler {
public:
    bool allow = true;
    bool shouldSpawn() const override { return allow; }
    bool unspawnedStatePossible() const override { return true; }
};
class NearbyClouds : public LogBehaviour, public IEntityVisibleInNearbyClouds {};
class TapRecorder : public LogBehaviour, public IEntityTapHandler, public IShouldHandle<IEntityTapHandler> {
public:
    bool handle = true;
    std::int32_t tapValue = 5;
    void Tap(engine::ui::PointerData*) override { Note("tap"); }
    std::int32_t tapPriority() const override { return tapValue; }
    bool ShouldHandle() const override { return handle; }
};
// Sets the holder's content from `templ` on each overhead update.
class OverheadSetter : public LogBehaviour, public IEntityOverheadUi {
public:
    const engine::core::Component* templ = nullptr;
    bool enabledSetter = true;
    void UpdateOverheadUi(WorldUIHolder& ui) override {
        if (enabledSetter) ui.SetContent(templ, true, false);
    }
};

// testing::World with a GameScene root object ("Scene", config "Home"), a fake cloud map
// installed for it, a screen controller with a world UI canvas, and floating texts recorded.
class EntityWorld {
public:
    EntityWorld();
    ~EntityWorld();

    // A child of the scene root carrying a controller with `id`, inactive until attached.
    EntityController& Entity(const std::string& name, SceneId id);
    // A child view object of `entity` carrying a view named `name`.
    EntityViewBase& View(EntityController& entity, const std::string& name);
    // Registers and attaches.
    void Attach(EntityController& entity) { scene->AttachEntity(&entity); }

    World world;
    FakeClouds clouds;
    GameScene* scene = nullptr;
    engine::core::SceneObject* root = nullptr;
    ScreenController* screens = nullptr;
    engine::core::SceneObject* worldUiCanvas = nullptr;
    // The floating texts shown, as "<object>: <placeholder>".
    std::vector<std::string> floated;
};

}  // namespace tamrows::client::testing
