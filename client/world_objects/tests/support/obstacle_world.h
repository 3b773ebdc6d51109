#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "client/gui/core/gui_provider.h"
#include "client/gui/core/main_screen.h"
#include "client/gui/core/tests/support/screen_world.h"
#include "client/gui/core/ui_screen.h"
#include "client/kernel/routine.h"
#include "client/widgets/tests/support/widget_world.h"
#include "client/world/entity/tests/support/entity_world.h"
#include "client/world/tests/support/world.h"
#include "client/world_objects/clearing/obstacle_queue_system.h"
#include "client/world_objects/obstacle_behaviour.h"
#include "client/world_objects/respawnable_entity_behaviour.h"
#include "client/world_objects/tooltips/obstacle_tooltip.h"
#include "engine/physics/shapes.h"
#include "engine/ui/pointer_data.h"
#include "shared/configs/catalog/world/scene_progress.h"
#include "shared/modules/home/scenes.h"
#include "shared/profile/profile_extra.h"
#include "shared/profile/status.h"

namespace tamrows::client::testing {

// An excavator standing in for a digging character: it takes jobs while it accepts (with its
// priority), keeps each job's completion and avatar cell so the test finishes it, and counts the
// cancellations.
class TestExcavator final : public IObstacleExcavator {
public:
    TestExcavator(EntityController& entity, std::int32_t priority) : entity_(entity), priority_(priority) {}
    // A test's excavator may go before the world: the queue stops naming it.
    ~TestExcavator() override {
        if (ObstacleQueueSystem* queue = ObstacleQueueSystem::Instance()) queue->UnregisterExcavator(*this);
    }

    bool accepts = true;
    struct Job {
        ClearableEntityBehaviour* entity;
        korv::TaskCompletionSource<bool> done;
        std::shared_ptr<CloudId> cloud;
    };
    std::vector<Job> jobs;
    int cancels = 0;

    bool CanTakeJob(ClearableEntityBehaviour&, std::int32_t& priority) override {
        priority = priority_;
        return accepts;
    }
    std::shared_ptr<IRoutine> GetExcavateJobTask(PathDestination destination, configs::CharacterAnimationType, std::shared_ptr<CloudId> avatarCloud,
                                                 korv::TaskCompletionSource<bool> done, ObstacleEffectType) override {
        jobs.push_back({dynamic_cast<ClearableEntityBehaviour*>(destination.entity != nullptr
                                                                    ? destination.entity->GetBehaviour<ClearableEntityBehaviour>()
                                                                    : nullptr),
                        std::move(done), std::move(avatarCloud)});
        return nullptr;
    }
    EntityController& controller() override { return entity_; }
    void CancelExcavateJob() override { ++cancels; }
    // Digs job `index` out, the avatar keeping `cloud`.
    void Finish(std::size_t index, CloudId cloud = CloudId::None) {
        *jobs.at(index).cloud = cloud;
        jobs.at(index).done.SetResult(true);
    }

private:
    EntityController& entity_;
    std::int32_t priority_;
};

// An obstacle that records its hooks: "cleared manual", "cleared auto", "partial".
class HookedObstacle final : public ObstacleBehaviour {
public:
    std::vector<std::string> hooks;
    void OnCleared(bool manual) override { hooks.push_back(manual ? "cleared manual" : "cleared auto"); }
    void OnPartialClear() override { hooks.push_back("partial"); }
};

// The main screen on top, as over a playing world.
class TestMainScreen final : public UIScreen<>, public IMainScreen {
public:
    engine::core::SceneObject* bannerContainer() override { return nullptr; }
    bool allowWorldInteractions() const override { return true; }
    bool safeToPushAutoScreen() const override { return acceptsAutoScreens; }

    // Whether queued automatic popups open over it; a test that inspects the queue turns it off.
    static inline bool acceptsAutoScreens = true;
};

// The entity world over the lagoon scene with what clearing needs: a profile with an Inventory
// (Normal energy, cap 100) and the Scenes module holding the lagoon's progress (a row of three
// unlocked cells; obstacles stand in cell 1), the reservations, a fresh excavation queue, the game
// callbacks and the main screen on top. Requests are recorded; AnswerClear plays the server's part of a
// clear on the progress (the energy recorded, the object cleared once it reaches its cost).
class ObstacleWorld {
public:
    ObstacleWorld();
    ~ObstacleWorld();

    // An obstacle `name` with id `id` at `position` of radius 1: its config (energy `cost`, stage
    // thresholds `stages`) is entry `id` of the scene's object table; registered and attached.
    template <class T = ObstacleBehaviour>
    T& Obstacle(const std::string& name, std::int32_t id, std::int32_t cost, std::vector<std::int32_t> stages = {},
                engine::math::Vector3 position = {}) {
        const std::shared_ptr<configs::ObstacleData> data = Config(id, cost, stages, std::is_base_of_v<RespawnableEntityBehaviour, T>);
        return Place<T>(name, id, data, position, [&data](T& behaviour) { behaviour.data = data; }, true);
    }
    // An object `name` with id `id` at `position` (radius 1, a 2 x 2 x 2 box) carrying behaviour T:
    // `config` (none for no config) is entry `id` of the scene's object table, and the object
    // stands in cell 1 (counted among its obstacles when `obstacle`). `setup` runs on the behaviour
    // before it attaches. Registered, attached and activated.
    template <class T>
    T& Place(const std::string& name, std::int32_t id, std::shared_ptr<configs::GameItem> config, engine::math::Vector3 position = {},
             std::function<void(T&)> setup = {}, bool obstacle = false) {
        EntityController& entity = entities.Entity(name, SceneId{id});
        entity.radius = 1;
        entity.Owner().localPosition = position;
        entity.Owner().Add<engine::physics::SolidBox>().size = {2, 2, 2};
        T& behaviour = entity.Owner().Add<T>();
        Register(id, std::move(config), obstacle);
        if (setup) setup(behaviour);
        // The scene's own cloud map learns the object's cell before the object asks it.
        if (localPlay_) {
            scene->InitGrid();
            scenes.NotifyChanges();
        }
        entities.Attach(entity);
        entity.Owner().SetActive(true);
        entities.world.Frames(1);
        return behaviour;
    }
    // Loads a bare screen T named `name` in a scene of its own, as the GUI loads screen templates.
    template <class T>
    T& LoadScreen(const std::string& name) {
        return LoadBareScreen<T>(entities.world.table(), name);
    }
    // Makes `shown` the world's current scene (its scene-change listeners are not told).
    void ShowScene(GameScene& shown);
    // Activates the scene's cloud map again, so that it knows the obstacles added since.
    void ReloadClouds();
    // Local play from here on: the obstacles added next stand in the scene's own cloud map (the
    // cell the clear names is theirs), and PlayNext answers requests through the shared modules.
    void PlayLocally();
    // Plays the oldest pending request on the profile's modules, as the local server's session
    // plays it: the shared rule checks and applies it; its refusal fails the request.
    void PlayNext();
    // A controller for an excavator double (not an obstacle).
    EntityController& Character(const std::string& name);

    void SetEnergy(std::int32_t amount);
    // The displayed energy (less what reservations hold back).
    std::int32_t Shown() const;
    // The energy already recorded on an object.
    void SetSpent(std::int32_t id, std::int32_t spent);
    // The requests of type T sent, in order.
    template <class T>
    std::vector<T*> Sent() const {
        return entities.world.Sent<T>();
    }
    // The clear requests sent, in order.
    std::vector<modules::Scenes::Clear*> Clears() const { return Sent<modules::Scenes::Clear>(); }
    // Answers the oldest pending request: for a clear, records its energy first; `fail` answers
    // with an error instead.
    void AnswerNext(bool fail = false);
    void Frames(int n = 1) { entities.world.Frames(n); }
    // A press and a release of `button` at the screen point through the world controller.
    void Tap(engine::math::Vector2 at, engine::ui::PointerButton button = engine::ui::PointerButton::Left);
    // The world point `distance` along the screen point's ray.
    engine::math::Vector3 AlongRay(engine::math::Vector2 at, float distance) const;
    // The tooltip open on the obstacle, or null.
    static ObstacleTooltip* TooltipOf(const ObstacleBehaviour& obstacle);

    EntityWorld entities;
    std::shared_ptr<WidgetBalance> balance = std::make_shared<WidgetBalance>();
    WidgetProfile profile;
    modules::Scenes scenes;
    // What the statistics of a locally played spend read.
    Status status;
    ProfileExtra extra;
    std::shared_ptr<configs::SceneProgress> record;
    GameScene* scene = nullptr;
    std::shared_ptr<korv::testing::FakeRequestSender> sender;
    // The obstacle tooltip's template: a text, the discount block with its text, a layout element.
    ObstacleTooltip* tooltipTemplate = nullptr;

private:
    bool localPlay_ = false;
    // Entry `id` of the scene's object table, and the object in cell 1.
    void Register(std::int32_t id, std::shared_ptr<configs::GameItem> config, bool obstacle);
    // An obstacle config (a respawnable one when asked) for object `id`.
    std::shared_ptr<configs::ObstacleData> Config(std::int32_t id, std::int32_t cost, const std::vector<std::int32_t>& stages,
                                                  bool respawnable);
};

}  // namespace tamrows::client::testing
