/*
 * Drives a world object from being hidden under clouds to being spawned and back. Attach builds
 * the ordered behaviour list and runs the first state update, and cloud changes, module changes, a
 * timer and changes to the behaviour list run it again later. Each run of UpdateState works out
 * the state afresh from the clouds and the handlers, then switches the object, calls the spawn or
 * despawn hooks, and refreshes the view, transparency and overhead UI. Hooks can call back in, so
 * state is stored before they are dispatched.
 */
#include "client/world/entity/entity_controller.h"

#include <algorithm>
#include <cmath>

#include "client/kernel/engine_seams.h"
#include "client/scene/scene_utils.h"
#include "client/visuals/rendering/renderer_group.h"
#include "client/world/entity/entity_advanced_settings.h"
#include "client/world/entity/entity_clouds.h"
#include "client/world/entity/entity_part.h"
#include "client/world/entity/entity_views.h"
#include "client/world/entity/world_ui.h"
#include "client/world/game_scene.h"
#include "client/world/world_controller.h"
#include "client/world/world_services.h"
#include "shared/framework/core/logger.h"
#include "shared/configs/live/expeditions/scene_object_token.h"

namespace tamrows::client {

EntityController::EntityController() : ui_(std::make_unique<WorldUIHolder>(*this)) {}

// Copies the authored fields; the scene link, behaviours, views, subscriptions and spawn state
// start empty, so the copy has to be created and attached itself. The UI holder is made new
// because it is bound to the controller it was built with.
EntityController::EntityController(const EntityController& other)
    : Component(other),
      IDefaultTapHandler(),
      IWorldUiTarget(),
      ILockable(),
      IActionProvider(),
      IEntityActionScope(),
      ISourceTag(),
      VisibilityReceiver(),
      id(other.id),
      rotationTarget(other.rotationTarget),
      defaultView(other.defaultView),
      radius(other.radius),
      ui_(std::make_unique<WorldUIHolder>(*this)) {}

EntityController::~EntityController() = default;

// Runs its body once, from whichever of OnCreated, Attach or UpdateMainView comes first, so those
// calls may arrive in any order.
void EntityController::EnsureCreated() {
    if (created_) return;
    created_ = true;
    rendererGroup_ = &SceneUtils::GetOrAddComponent<RendererGroup>(Owner());
    mainPart_ = std::make_unique<EntityPart>(Owner(), nullptr, engine::math::Vector3{});
    viewChangedSubscription_ = mainPart_->AddViewChanged([this] { OnViewChanged(); });
    if (engine::core::SceneObject* target = rotationTarget.Get()) {
        const engine::math::Vector3 euler = target->localRotation.ToEuler();
        // Brings the authored yaw into 0 up to 360: -90 becomes 270 and 360 becomes 0. This holds
        // for angles from -360 up, since fmod keeps the sign of a negative sum.
        rotation_ = std::fmod(euler.y + 360.0f, 360.0f);
    } else {
        rotation_ = 180;
    }
    predictedPosition_ = Owner().Position();
    views_.clear();
    for (EntityViewBase* view : Owner().FindAllInChildren<EntityViewBase>(true)) views_.emplace_back(view);
}

void EntityController::OnCreated() { EnsureCreated(); }

// Only a GameScene is ever stored there.
GameScene* EntityController::scene() const { return static_cast<GameScene*>(scene_.Get()); }

bool EntityController::SceneLive() const {
    GameScene* current = scene();
    return current != nullptr && !current->IsBeingDestroyed();
}

void EntityController::Attach(GameScene& scene) {
    EnsureCreated();
    for (const auto& view : views_) {
        if (EntityViewBase* v = view.Get(); v != nullptr && v != activeView_.Get()) v->Owner().SetActive(false);
    }
    advancedSettings_ = Owner().Get<EntityAdvancedSettings>();
    scene_ = &scene;
    // The object starts switched off, and with visibility 0 it stays so, because the update below
    // is skipped until the clouds change.
    Owner().SetActive(false);
    InitBehaviours();
    const std::int32_t visibility = EntityClouds::Of(scene).GetEntityVisibility(id);
    if (visibility != 0) UpdateState(UpdateViewMode::Animate);
    // A fully uncovered object has nothing more to learn from the clouds, so it takes no
    // subscription.
    if (visibility == 2) return;
    IEntityClouds* clouds = &EntityClouds::Of(scene);
    // Every cloud change calls the listener for every entity still under clouds: only the query,
    // until the clouds show more of the object than its state. It holds two pointers only, so the
    // function keeps it in place (no allocation, no extra indirection per call); the id it asks
    // about is fixed from the attachment on.
    cloudSubscription_ = clouds->OnGroupsChanged([this, clouds] {
        // `clouds` is the map found at attachment, while UpdateState looks it up again through
        // EntityClouds::Of, so a replacement map has to be installed before Attach for both to ask
        // the same one. The comparison relies on the numeric values of ObjectSpawnState following
        // the visibility scale.
        const std::int32_t visibility = clouds->GetEntityVisibility(id);
        if (static_cast<std::int32_t>(spawnType_) < visibility) CheckVisibility(visibility);
    });
}

void EntityController::InitBehaviours() {
    std::vector<EntityBehaviour*> found = Owner().FindAllInChildren<EntityBehaviour>(true);
    const bool prioritised = std::any_of(found.begin(), found.end(), [](const EntityBehaviour* b) { return b->behaviourPriority() != 0; });
    if (prioritised) {
        // The sort is stable, so equal priorities keep the order in which they were found: 0, 5,
        // -1, 0 becomes -1, 0, 0, 5. Order decides who handles a role, since GetHandler scans from
        // the back and a later behaviour wins.
        std::stable_sort(found.begin(), found.end(),
                         [](const EntityBehaviour* a, const EntityBehaviour* b) { return a->behaviourPriority() < b->behaviourPriority(); });
    }
    // The whole list is filled before the first OnAttach, so a hook that looks up a handler or
    // another behaviour already finds all of those collected here.
    behaviours_.emplace();
    for (EntityBehaviour* behaviour : found) behaviours_->emplace_back(behaviour);
    GameScene& attached = *scene();
    ForEachBehaviour([&](EntityBehaviour& behaviour) { behaviour.OnAttach(attached); });
}

template <class F>
void EntityController::ForEachBehaviour(F&& visit) {
    if (!behaviours_) return;
    // Over the list as it was when the dispatch began: a hook that adds or destroys behaviours
    // neither skips nor repeats one; destroyed ones are passed over.
    const std::vector<engine::core::ObjectRef<EntityBehaviour>> snapshot = *behaviours_;
    for (const auto& entry : snapshot) {
        EntityBehaviour* behaviour = entry.Get();
        if (behaviour == nullptr || behaviour->IsBeingDestroyed() || behaviour->IsMarkedForDestroy()) continue;
        visit(*behaviour);
    }
}

std::vector<EntityBehaviour*> EntityController::behaviours() const {
    std::vector<EntityBehaviour*> list;
    if (!behaviours_) return list;
    for (const auto& entry : *behaviours_) {
        if (EntityBehaviour* b = entry.Get()) list.push_back(b);
    }
    return list;
}

void EntityController::CheckVisibility(std::int32_t visibility) {
    // Visibility 2 is the top of the scale, so the subscription is dropped and later cloud changes
    // no longer reach this object.
    if (visibility == 2) cloudSubscription_.Reset();
    UpdateState(UpdateViewMode::Animate);
}

void EntityController::UpdateState(UpdateViewMode mode) {
    if (!SceneLive()) return;
    if (behaviours_ && !behaviours_->empty()) {
        // InitBehaviours attaches in list order, so a last behaviour without a scene means that
        // pass is still running. An update requested from an earlier OnAttach stops here instead
        // of spawning a half-attached list.
        EntityBehaviour* last = behaviours_->back().Get();
        if (last != nullptr && last->scene() == nullptr) return;
    }
    GameScene& current = *scene();
    IEntityClouds& clouds = EntityClouds::Of(current);
    const std::int32_t visibility = clouds.GetEntityVisibility(id);

    ObjectSpawnState state = ObjectSpawnState::Despawned;
    const IEntitySpawnHandler* spawnHandler = GetHandler<IEntitySpawnHandler>();
    // A spawn handler that declines wins over the clouds, even at visibility 2. At visibility 1
    // the object shows as NonInteractable if the scene has rooms or a nearby-clouds handler
    // exists; otherwise it stays Despawned.
    if (visibility == 0 || (spawnHandler != nullptr && !spawnHandler->shouldSpawn())) {
        state = ObjectSpawnState::Despawned;
    } else if (visibility == 2) {
        state = ObjectSpawnState::Spawned;
    } else if (current.hasRooms || GetHandler<IEntityVisibleInNearbyClouds>() != nullptr) {
        state = ObjectSpawnState::NonInteractable;
        // Asked once and then kept, so moving the object later does not change the answer.
        if (transparentCloudAreaState_ == TransparentCloudAreaState::Unknown) {
            transparentCloudAreaState_ =
                clouds.IsInsideTransparentArea(position()) ? TransparentCloudAreaState::Inside : TransparentCloudAreaState::Outside;
        }
    }

    // Switching comes before the hooks: OnSpawn runs on an object already switched on, and on a
    // change to Despawned OnDespawn runs after it was switched off.
    SetActiveForState(state != ObjectSpawnState::Despawned);
    const ObjectSpawnState old = spawnType_;
    // Stored before the hooks run, so spawned() gives them the new answer, and an UpdateState
    // called from a hook compares with the new state instead of dispatching the same change twice.
    spawnType_ = state;

    bool spawnedNow = false;
    const bool isSpawned = state == ObjectSpawnState::Spawned;
    const bool wasSpawned = old == ObjectSpawnState::Spawned;
    if (isSpawned != wasSpawned) {
        if (isSpawned) {
            DispatchSpawn();
            spawnedNow = true;
        } else {
            DispatchDespawn();
            // Going from Spawned to NonInteractable continues below, because the object is still
            // shown and needs its view and transparency; a despawned one needs neither.
            if (state == ObjectSpawnState::Despawned) return;
        }
    } else if (state == ObjectSpawnState::Despawned) {
        return;
    }

    // Remembered to tell, after the handlers have run, whether the UI content was set again during
    // this update.
    const std::int32_t version = ui_->contentVersion();
    const IEntityViewHandler* viewHandler = GetHandler<IEntityViewHandler>();
    UpdateMainView(viewHandler != nullptr ? viewHandler->GetOverriddenViewState() : std::nullopt, mode);

    RendererGroup* group = rendererGroup();
    if (isSpawned) {
        // Reset on the change to Spawned and not on repeated updates, so transparency set by other
        // code while spawned is left alone.
        if (!wasSpawned && group != nullptr) group->setAlpha(1);
        if (IEntityOverheadUi* overhead = GetHandler<IEntityOverheadUi>()) overhead->UpdateOverheadUi(*ui_);
    } else if (group != nullptr) {
        group->setAlpha(current.hasRooms                                                       ? 1.0f
                        : transparentCloudAreaState_ == TransparentCloudAreaState::Inside ? 0.5f
                                                                                           : 0.3f);
    }
    // An unchanged version means nothing supplied content this time, so what an earlier update
    // left is cleared.
    if (ui_->contentVersion() == version) ui_->ClearContent();

    // Placement and the first action belong to the moment of spawning; later updates must not move
    // the object back to its start.
    if (!spawnedNow) return;
    if (IEntityStartingPosition* start = GetHandler<IEntityStartingPosition>()) {
        // The handler is given the current position, heading and plane, so whatever it leaves
        // untouched is written back as it was.
        engine::math::Vector3 place = position();
        float heading = rotation_;
        engine::core::SceneObject* standOn = plane_.Get();
        start->GetDefaultPosition(place, heading, standOn);
        setPosition(place);
        setRotation(heading);
        setPlane(standOn);
    }
    IEntityActions* actions = GetHandler<IEntityActions>();
    defaultAction_ = actions != nullptr ? actions->NextAction(*this) : nullptr;
    // An existing runner is kept over a respawn, and none is made for an object that has no first
    // action.
    if (defaultAction_ && !actionRunner_) EnsureRunner(nullptr);
}

void EntityController::SetActiveForState(bool active) {
    // Trackers that were last told "visible" hear of the change before the object is switched off.
    if (!active && visibilityTracker_ && visibilityTracker_->visibleByCamera) OnBecameInvisible();
    Owner().SetActive(active);
}

void EntityController::DispatchSpawn() {
    // Set before the hooks, so justSpawned() is already true inside OnSpawn. A spawn in frame 100
    // stores 101: justSpawned() holds during frame 100 and ends with frame 101.
    spawnFrame_ = Engine::Clock().frameCount() + 1;
    ForEachBehaviour([](EntityBehaviour& behaviour) {
        if (behaviour.scene() != nullptr) behaviour.OnSpawn();
    });
}

void EntityController::DispatchDespawn() {
    // Running actions are halted first, so they do not go on working with behaviours that have
    // already despawned.
    if (actionRunner_) actionRunner_->Halt();
    ForEachBehaviour([](EntityBehaviour& behaviour) { behaviour.OnDespawn(); });
}

void EntityController::OnViewChanged() {
    ForEachBehaviour([](EntityBehaviour& behaviour) {
        // A view can change before the behaviours are attached; those without a scene are not
        // told.
        if (behaviour.scene() != nullptr) behaviour.OnViewChange();
    });
}

bool EntityController::justSpawned() const { return Engine::Clock().frameCount() < spawnFrame_; }

void EntityController::RefreshAsPlayerActive() {
    if (mainPart_) mainPart_->RefreshAsPlayerActive();
}

EntityViewBase* EntityController::GetActiveView() const { return activeView_.Get(); }

void EntityController::UpdateMainView(const std::optional<std::string>& overriddenView, UpdateViewMode mode) {
    EnsureCreated();
    try {
        WorldServices::Current().characterAnimationState(*this, overriddenView);
        EntityViewBase* choice = nullptr;
        // An empty name counts as no override. Views are then tried in list order, and the first
        // that qualifies wins.
        if (!overriddenView || overriddenView->empty()) {
            for (const auto& view : views_) {
                EntityViewBase* v = view.Get();
                if (v != nullptr && v->CheckDefaultActive(*this)) {
                    choice = v;
                    break;
                }
            }
        } else {
            for (const auto& view : views_) {
                EntityViewBase* v = view.Get();
                if (v != nullptr && v->Owner().name == *overriddenView) {
                    choice = v;
                    break;
                }
            }
        }
        // Also reached when an override names a view the object does not have, so an unknown name
        // shows the default view and raises no error.
        if (choice == nullptr) choice = defaultView.Get();
        if (choice == activeView_.Get()) {
            // The view stays, but a tracker added since may still lack its proxy, so installing it
            // is tried again here.
            if (visibilityTracker_ && !visibilityTracker_->proxyInstalled) InstallVisibilityProxy();
            return;
        }
        const bool first = activeView_.Get() == nullptr;
        // With no active view yet, the others may still be switched on from the authored scene;
        // later changes go through the main part.
        if (first) {
            for (const auto& view : views_) {
                if (EntityViewBase* v = view.Get(); v != nullptr && v != choice) v->Owner().SetActive(false);
            }
        }
        // On the first show there is no earlier view to animate from, and while the world loads
        // changes are applied at once.
        if (first || WorldController::loading()) mode = UpdateViewMode::Instant;
        // Assigned before SetView, because that can lead to OnViewChanged, whose hooks should find
        // the new view through GetActiveView.
        activeView_ = choice;
        if (visibilityTracker_) InstallVisibilityProxy();
        mainPart_->SetView(choice, mode);
    } catch (const std::exception& error) {
        korv::Logger::Current().LogError("Error while updating main view for object " + Owner().name);
        korv::Logger::Current().LogException(error);
        throw;
    }
}

void EntityController::ScheduleUpdateViewState(korv::Timestamp time) {
    if (!updateViewStateTimer_) updateViewStateTimer_ = std::make_unique<Timer>(Action::Of<&EntityController::UpdateStateAction>(this));
    updateViewStateTimer_->Schedule(time);
}

bool EntityController::AddStateChangeModule(std::type_index module) {
    // Returning false for a known module keeps UpdateStateOnChange from subscribing twice when
    // several behaviours ask for the same one.
    if (std::find(stateChangeModules_.begin(), stateChangeModules_.end(), module) != stateChangeModules_.end()) return false;
    stateChangeModules_.push_back(module);
    return true;
}

void EntityController::InsertBehaviour(EntityBehaviour& added, const std::function<void(EntityBehaviour&)>& setup) {
    if (behaviours_) {
        const std::int32_t priority = added.behaviourPriority();
        std::size_t at = 0;
        // Searches from the back for the last entry of the same or lower priority and inserts
        // after it. With priorities 0, 0, 5 a new 0 goes to index 2; a new -1 finds no such entry
        // and goes to index 0.
        for (std::size_t i = behaviours_->size(); i > 0; --i) {
            EntityBehaviour* existing = (*behaviours_)[i - 1].Get();
            if (existing != nullptr && existing != &added && existing->behaviourPriority() <= priority) {
                at = i;
                break;
            }
        }
        behaviours_->insert(behaviours_->begin() + static_cast<std::ptrdiff_t>(at), engine::core::ObjectRef<EntityBehaviour>(&added));
    }
    // Setup comes before OnAttach and OnSpawn, so those hooks can rely on the data it gives. The
    // state update is last, once the newcomer can act as a handler.
    if (setup) setup(added);
    if (SceneLive()) added.OnAttach(*scene());
    if (spawned()) {
        added.OnSpawn();
        if (ActiveAndEnabled()) UpdateState(UpdateViewMode::Animate);
    }
}

void EntityController::BehaviourDestroyed(EntityBehaviour& behaviour) {
    if (behaviours_) {
        auto& list = *behaviours_;
        // Taken out before the update below, so the state is worked out without this behaviour's
        // handlers. Entries whose behaviour is already gone are dropped as well.
        list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& entry) { return entry.Get() == &behaviour || entry.Get() == nullptr; }),
                   list.end());
    }
    // The whole object going takes its behaviours with it: nothing to update then.
    if (IsBeingDestroyed() || Owner().IsBeingDestroyed() || Owner().IsMarkedForDestroy()) return;
    // The other behaviours stay spawned; only the one leaving gets its OnDespawn.
    if (spawned()) behaviour.OnDespawn();
    if (ActiveAndEnabled()) UpdateState(UpdateViewMode::Animate);
}

void EntityController::OnDisabled() {
    if (actionRunner_) actionRunner_->Halt();
}

void EntityController::OnDestroying() {
    // The timer and subscriptions go first, so none of them can start a state update while the
    // hooks below run.
    if (updateViewStateTimer_) updateViewStateTimer_->Unschedule();
    updateViewStateTimer_.reset();
    cloudSubscription_.Reset();
    moduleSubscriptions_.clear();
    stateChangeModules_.clear();
    centrifyRoutine_.Stop();
    if (spawned()) {
        // Set before the dispatch, so hooks see spawned() as false and an UpdateState cannot send
        // OnDespawn a second time.
        spawnType_ = ObjectSpawnState::Despawned;
        DispatchDespawn();
    }
    // Asks for an existing container only, so that tearing the object down does not create UI for
    // it.
    if (WorldUIRoot* container = ui_->GetContainerIfExists()) container->ForgetTarget(this);
}

engine::core::SceneObject* EntityController::GetUi() const {
    WorldUIRoot* container = ui_->GetContainerIfExists();
    return container != nullptr ? &container->Owner() : nullptr;
}

EntityController::operator configs::SceneIdRef() const {
    GameScene* current = scene();
    configs::SceneIdRef ref;
    // Without a scene the reference still carries the object's id, with its scene part left at the
    // default.
    if (current != nullptr) ref.scene = current->attachedSceneData.Get();
    ref.id = id;
    return ref;
}

CloudId EntityController::GroupVisibility() const {
    GameScene* current = scene();
    return current != nullptr ? EntityClouds::Of(*current).EntityVisible(id) : CloudId::None;
}

configs::SceneObjectToken EntityController::sceneToken() const {
    configs::SceneObjectToken token;
    if (GameScene* current = scene()) token.scene = current->attachedSceneData.Get();
    token.id = id;
    token.group = GroupVisibility();
    return token;
}

std::int32_t EntityController::sourceId() const {
    GameScene* current = scene();
    // Returns 0 for an object with no scene or no scene data, so callers need no check of their
    // own.
    if (current == nullptr || !current->attachedSceneData) return 0;
    return static_cast<std::int32_t>(current->attachedSceneData->itemId);
}

korv::localization::LStringPtr EntityController::entityName() const {
    const IEntityName* handler = GetHandler<IEntityName>();
    return handler != nullptr ? handler->entityName() : nullptr;
}

bool EntityController::CanBeFoundIfUnspawned() const {
    const EntityAdvancedSettings* settings = advancedSettings();
    return settings != nullptr && settings->canBeFoundIfUnspawned;
}

EntityAdvancedSettings* EntityController::advancedSettings() const { return advancedSettings_.Get(); }

RendererGroup* EntityController::rendererGroup() const { return rendererGroup_.Get(); }

}  // namespace tamrows::client
