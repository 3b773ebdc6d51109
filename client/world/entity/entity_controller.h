#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/kernel/advanced_routine_runner.h"
#include "client/kernel/lock_instance.h"
#include "client/kernel/routine_wrap.h"
#include "client/kernel/timer.h"
#include "client/world/entity/entity_advanced_settings.h"
#include "client/world/entity/entity_behaviour.h"
#include "client/world/entity/entity_handlers.h"
#include "client/world/entity/entity_views.h"
#include "client/world/world_input.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/render/display.h"
#include "shared/configs/catalog/world/scene_id_ref.h"
#include "shared/framework/core/event.h"
#include "shared/framework/core/timestamp.h"
#include "shared/localization/plain_lkey.h"
#include "shared/profile/object_with_group.h"
#include "shared/profile/scene_id.h"
#include "shared/profile/source_tag.h"
#include "shared/runtime/typed_module.h"

namespace engine::nav {
class NavigationAgent;
}
namespace tamrows::configs {
struct SceneObjectToken;
}

namespace tamrows::client {

class EntityAdvancedSettings;
class EntityPart;
class IEntityClouds;
class EntityViewBase;
class EntityVisibilityProxy;
class GameScene;
class RendererGroup;
class WorldUIHolder;
class WorldUIRoot;
struct EntityInteractionPoint;

// The controller of one interactive world object: its identity in the scene, its ordered
// behaviours and the handlers they offer, its spawn state from the scene's cloud map and its
// behaviours, its view, its world UI, its taps and locks, its action routines, its geometry and
// its camera visibility. Features talk to it through handler interfaces on their behaviours,
// looked up on every use. Main thread; timers and routines fire from the frame scheduler.
class EntityController : public engine::core::Component,
                         public IDefaultTapHandler,
                         public IWorldUiTarget,
                         public ILockable,
                         public IActionProvider,
                         public IEntityActionScope,
                         public ISourceTag,
                         public engine::render::VisibilityReceiver {
public:
    enum class TransparentCloudAreaState : std::uint8_t { Unknown = 0, Outside = 1, Inside = 2 };
    enum class ActionStatus : std::int32_t { Initial = 0, Started = 1, Normal = 2 };

    // Floated over a non-interactable object that is tapped.
    static inline korv::localization::Lkey<> CantInteract = "Не могу подобраться, что-то мешает...";

    // Authored: the object's id in its scene's config (SceneId::None for service objects and
    // helpers), the transform `rotation` turns, the view shown when no other qualifies, and the
    // radius (≤ 0: from the bounds).
    SceneId id = SceneId::None;
    engine::core::ObjectRef<engine::core::SceneObject> rotationTarget;
    engine::core::ObjectRef<EntityViewBase> defaultView;
    float radius = 0;

    EntityController();
    EntityController(const EntityController& other);
    ~EntityController() override;

    // --- Life cycle and state ---
    // Joins the loaded scene and runs the first state update; virtual for tests only.
    virtual void Attach(GameScene& scene);
    // The spawn state computation (see client/world/README.md). Does nothing
    // without a live scene or while the behaviours are still being attached. Rethrows a view or
    // hook failure.
    void UpdateState(UpdateViewMode mode);
    void UpdateState() { UpdateState(UpdateViewMode::Animate); }
    // Re-runs UpdateState on every change of profile module TModule (subscribed once per module;
    // the module calls a new listener at once while a profile is current).
    template <class TModule>
    void UpdateStateOnChange() {
        if (!AddStateChangeModule(typeid(TModule))) return;
        moduleSubscriptions_.push_back(korv::Module<TModule>::Changed([this] { UpdateState(); }));
    }
    // Runs UpdateState at the game time `time` (one timer: a passed time or Never is ignored; a
    // later time than the pending one is ignored, an earlier one moves it).
    void ScheduleUpdateViewState(korv::Timestamp time);
    // Picks and shows the view: by name, else the first view that qualifies, else defaultView.
    // A failure is logged with the object's name and rethrown.
    void UpdateMainView(const std::optional<std::string>& overriddenView, UpdateViewMode mode);
    // A behaviour of this object is being destroyed.
    void BehaviourDestroyed(EntityBehaviour& behaviour);
    bool justSpawned() const;
    // Applies the main part's deferred view change now.
    void RefreshAsPlayerActive();
    EntityViewBase* GetActiveView() const;
    const std::vector<engine::core::ObjectRef<EntityViewBase>>& views() const { return views_; }

    // --- Behaviours and handlers ---
    // The current handler of role T: the last active behaviour that is a T and does not decline
    // through IShouldHandle<T>; null before the list is built. Scanned on every call.
    template <class T>
    T* GetHandler() const {
        if (!behaviours_) return nullptr;
        for (auto it = behaviours_->rbegin(); it != behaviours_->rend(); ++it) {
            EntityBehaviour* behaviour = it->Get();
            if (behaviour == nullptr) continue;
            T* handler = dynamic_cast<T*>(behaviour);
            if (handler == nullptr || !behaviour->active()) continue;
            if (const auto* should = dynamic_cast<const IShouldHandle<T>*>(behaviour); should != nullptr && !should->ShouldHandle()) {
                continue;
            }
            return handler;
        }
        return nullptr;
    }
    // The last behaviour that is a T; before the list is built the T on the own object.
    template <class T>
    T* GetBehaviour() const {
        if (!behaviours_) return Owner().Get<T>();
        for (auto it = behaviours_->rbegin(); it != behaviours_->rend(); ++it) {
            if (T* found = dynamic_cast<T*>(it->Get())) return found;
        }
        return nullptr;
    }
    // Adds a behaviour T at run time: placed after every behaviour of its priority or lower, set up,
    // attached to a live scene, and on a spawned object spawned before the state is updated.
    template <class T>
    T& AddBehaviour(std::function<void(T&)> setup = {}) {
        T& added = Owner().Add<T>();
        InsertBehaviour(added, setup ? std::function<void(EntityBehaviour&)>([setup](EntityBehaviour& b) {
            setup(static_cast<T&>(b));
        }) : std::function<void(EntityBehaviour&)>());
        return added;
    }
    // As above with a setup giving the behaviour its data, then one more UpdateState on a live scene.
    template <class T, class TData>
        requires requires(T& behaviour, const TData& data) { behaviour.SetData(data); }
    T& AddBehaviour(const TData& data) {
        T& added = AddBehaviour<T>([&data](T& b) { b.SetData(data); });
        if (SceneLive()) UpdateState();
        return added;
    }
    // The list in order (empty before InitBehaviours).
    std::vector<EntityBehaviour*> behaviours() const;
    bool behavioursBuilt() const { return behaviours_.has_value(); }

    // --- Input ---
    std::shared_ptr<IGestureControl> GetOverrideTapGestureControl(engine::math::Vector2) override { return nullptr; }
    void TapInactive(engine::ui::PointerData* pointer) override;
    void Tap(engine::ui::PointerData* pointer) override;
    void LongTap(engine::ui::PointerData* pointer) override;
    std::int32_t tapPriority() const override;
    engine::core::SceneObject& tapObject() const override { return Owner(); }
    bool spawned() const override { return spawnType_ == ObjectSpawnState::Spawned; }
    engine::core::SceneObject* GetUi() const override;
    // One lock holder; with `alsoLockTooltip` the world UI stops taking input at once.
    std::shared_ptr<LockInstance> Lock(bool alsoLockTooltip);
    void Unlock(LockInstance& instance) override;
    bool locked() const override { return locks_ >= 1 || !spawned(); }
    std::int32_t locks() const { return locks_; }

    // --- Identity and scene links ---
    GameScene* scene() const override;
    ObjectSpawnState spawnType() const override { return spawnType_; }
    ObjectSpawnState spawnState() const { return spawnType_; }
    operator configs::SceneIdRef() const;
    CloudId GroupVisibility() const;
    ObjectWithGroup objectWithGroup() const { return {id, GroupVisibility()}; }
    configs::SceneObjectToken sceneToken() const;
    std::optional<std::string> sourceType() const override { return "SceneObject"; }
    std::int32_t sourceId() const override;
    std::int32_t sourceExtra() const override { return static_cast<std::int32_t>(id); }
    korv::localization::LStringPtr entityName() const;
    bool CanBeFoundIfUnspawned() const;
    WorldUIHolder& ui() const { return *ui_; }
    EntityPart& mainPart() const { return *mainPart_; }
    EntityAdvancedSettings* advancedSettings() const;
    TransparentCloudAreaState transparentCloudAreaState() const { return transparentCloudAreaState_; }

    // --- Actions ---
    // Queues `action` to run next: creates the runner, asks a running one to exit (softly: keeping
    // unguarded routines) or restarts an idle one.
    void StartActionRaw(std::shared_ptr<IRoutine> action, bool softExit);
    // Queues `action` and restarts the runner so it starts on the next step.
    void StartImmediateAction(std::shared_ptr<IRoutine> action);
    void ExitAction();
    void HaltActions();
    bool IsActionQueued(const std::shared_ptr<IRoutine>& action) const { return action && action == nextAction_; }
    bool exiting() const { return actionRunner_ && actionRunner_->exiting; }
    // The runner's idle supply: the queued action, a one-frame wait in the spawn frame, else the
    // actions handler's next action.
    std::shared_ptr<IRoutine> GetNextAction() override;
    // Offers every behaviour that is a screen to show later to the popup queue, last first.
    void AutoAction();
    bool behaviourSkipMode() const override;
    void setBehaviourSkipMode(bool value) override;
    AdvancedRoutineRunner* actionRunner() const { return actionRunner_.get(); }
    ActionStatus actionStatus() const { return actionStatus_; }
    std::int32_t spawnFrame() const { return spawnFrame_; }

    // --- Geometry ---
    engine::math::Vector3 position() const override { return Owner().Position(); }
    void setPosition(engine::math::Vector3 value) override { Owner().SetPosition(value); }
    float rotation() const override { return rotation_; }
    void setRotation(float degrees) override;
    // Moves the object unless a starting-position handler other than `requester` exists.
    void SetPosition(engine::math::Vector3 position, IEntityStartingPosition* requester);
    // The editor's placement: the plane, then the position.
    void SetPosition(engine::math::Vector3 worldPos, engine::core::SceneObject* plane);
    engine::math::Vector3 uiPivot() const override;
    engine::math::Vector3 centerInWorldSpace() const;
    float safeRadius() const;
    bool GetInteractionPoint(const std::string& name, EntityInteractionPoint& point) const;
    engine::math::Vector3 GetInteractionPointPosition(const std::string& name) const;
    engine::nav::NavigationAgent& agent() override;
    // Centres the world camera on the object at the end of the frame (a routine of the global
    // object; a previous one is stopped).
    void CentrifyCamera();

    // --- Action scope ---
    RendererGroup* rendererGroup() const override;
    EntityController& entity() override { return *this; }
    engine::core::SceneObject* plane() const override { return plane_.Get(); }
    void setPlane(engine::core::SceneObject* value) override { plane_ = value; }
    engine::core::Component* GetAnimation() const override;
    engine::math::Vector3 predictedPosition() const override { return predictedPosition_; }
    void setPredictedPosition(engine::math::Vector3 value) override { predictedPosition_ = value; }

    // --- Camera visibility ---
    void AddVisibilityTracker(IEntityCameraVisibilityTracker& tracker);
    void RemoveVisibilityTracker(IEntityCameraVisibilityTracker& tracker);
    bool visibleByCamera() const;
    // The renderer's notifications (its own object's, or a proxy's).
    void OnVisibleChanged(bool visible) override;
    void OnBecameVisible();
    void OnBecameInvisible();
    EntityVisibilityProxy* visibilityProxy() const;

    void OnCreated() override;
    void OnDisabled() override;
    void OnDestroying() override;

private:
    // Which trackers listen, the proxy on the active view's renderer, and what they were last told.
    struct VisibilityTracker {
        std::vector<IEntityCameraVisibilityTracker*> trackers;
        engine::core::ObjectRef<EntityVisibilityProxy> proxy;
        bool proxyInstalled = false;
        bool visibleByCamera = false;
    };

    void EnsureCreated();
    void UpdateStateAction() { UpdateState(UpdateViewMode::Animate); }
    void InitBehaviours();
    // The clouds show more of the object than its state (`visibility`).
    void CheckVisibility(std::int32_t visibility);
    bool SceneLive() const;
    bool AddStateChangeModule(std::type_index module);
    void InsertBehaviour(EntityBehaviour& added, const std::function<void(EntityBehaviour&)>& setup);
    void DispatchSpawn();
    void DispatchDespawn();
    void OnViewChanged();
    template <class F>
    void ForEachBehaviour(F&& visit);
    void FloatText(const korv::localization::LString& text);
    void SetActiveForState(bool active);
    void InstallVisibilityProxy();
    void EnsureRunner(std::shared_ptr<IRoutine> initial);

    engine::core::ObjectRef<engine::core::Component> scene_;
    engine::core::ObjectRef<RendererGroup> rendererGroup_;
    engine::core::ObjectRef<engine::core::SceneObject> plane_;
    engine::core::ObjectRef<EntityAdvancedSettings> advancedSettings_;
    engine::core::ObjectRef<engine::nav::NavigationAgent> agent_;
    engine::core::ObjectRef<EntityViewBase> activeView_;
    std::vector<engine::core::ObjectRef<EntityViewBase>> views_;
    std::optional<std::vector<engine::core::ObjectRef<EntityBehaviour>>> behaviours_;
    std::unique_ptr<WorldUIHolder> ui_;
    std::unique_ptr<EntityPart> mainPart_;
    std::unique_ptr<VisibilityTracker> visibilityTracker_;
    std::unique_ptr<Timer> updateViewStateTimer_;
    std::vector<std::type_index> stateChangeModules_;
    std::vector<korv::Subscription> moduleSubscriptions_;
    korv::Subscription cloudSubscription_;
    korv::Subscription viewChangedSubscription_;
    RoutineWrap centrifyRoutine_;
    std::shared_ptr<IRoutineHost> actionHost_;
    std::shared_ptr<AdvancedRoutineRunner> actionRunner_;
    std::shared_ptr<IRoutine> nextAction_;
    std::shared_ptr<IRoutine> defaultAction_;
    engine::math::Vector3 predictedPosition_{};
    ObjectSpawnState spawnType_ = ObjectSpawnState::Despawned;
    TransparentCloudAreaState transparentCloudAreaState_ = TransparentCloudAreaState::Unknown;
    ActionStatus actionStatus_ = ActionStatus::Initial;
    float rotation_ = 180;
    std::int32_t spawnFrame_ = 0;
    std::int32_t locks_ = 0;
    bool created_ = false;

public:
    BOOST_DESCRIBE_CLASS(EntityController, (), (id, rotationTarget, defaultView, radius), (), ())
};

// The object's view of a behaviour's controller; for helpers that take a controller.
inline EntityBehaviour::operator EntityController*() const { return controller(); }


}  // namespace tamrows::client
