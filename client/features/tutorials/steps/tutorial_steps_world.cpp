/*
 * Builds tutorial steps that make the player tap something standing in the world, and strings them
 * into awaitable bodies. ForceTapWorldBase shuts world input except for a filtered target;
 * ForceTapWorld adds the camera move, blink, arrow and clicks on the target's UI, and the click
 * and clear bodies await the step it returns. A scene object can be destroyed while a body is
 * suspended, so references are held weakly and looked up again before further use. The click
 * bodies abort when their target is gone, while the clearing bodies simply end. At start-up three
 * of the bodies are handed to the expedition services.
 */
#include <exception>
#include <memory>
#include <utility>

#include "client/features/expeditions/map_objects/expedition_gateway_behaviour.h"
#include "client/features/expeditions/runtime/expedition_services.h"
#include "client/features/tutorials/steps/tutorial_steps.h"
#include "client/features/tutorials/steps/tutorial_world_step_services.h"
#include "client/features/tutorials/tutorial_arrow.h"
#include "client/features/tutorials/tutorial_system.h"
#include "client/scene/scene_utils.h"
#include "client/visuals/content/game_feel_parameters.h"
#include "client/visuals/rendering/renderer_group.h"
#include "client/world/entity/entity_behaviour.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/entity/world_ui.h"
#include "client/world/guidance/ghost_path.h"
#include "client/world/world_controller.h"
#include "client/world_objects/obstacle_behaviour.h"
#include "client/world_objects/tooltips/obstacle_tooltip.h"
#include "engine/core/object_ref.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/economy/inventory.h"

namespace tamrows::client {

namespace {

using engine::core::ObjectRef;
using engine::core::SceneObject;
using engine::math::Vector3;

// Blinks an entity for as long as it lives: the global game-feel blinking on the entity's renderer
// group, removed when the guard goes (normal end, abort, skip), unless another effect replaced it
// meanwhile. The group is held weakly, so an entity destroyed first is never touched again.
class BlinkGuard {
public:
    explicit BlinkGuard(EntityController& entity) : parameters_(GameFeelParameters::Instance()), group_(entity.rendererGroup()) {
        // Without a renderer group or game-feel parameters nothing blinks, and the destructor
        // repeats the same two checks.
        if (RendererGroup* group = group_.Get(); group != nullptr && parameters_ != nullptr) group->setCurrentEffect(&parameters_->blinking);
    }
    ~BlinkGuard() {
        RendererGroup* group = group_.Get();
        // Only the effect this guard could have set is cleared. With two guards on one entity the
        // first to go clears it, and the second then finds another value and leaves it alone.
        if (group != nullptr && parameters_ != nullptr && group->currentEffect() == &parameters_->blinking) group->setCurrentEffect(nullptr);
    }
    // A copy would switch the blinking off as soon as the first of the two ended.
    BlinkGuard(const BlinkGuard&) = delete;
    BlinkGuard& operator=(const BlinkGuard&) = delete;

private:
    // Owned here because the renderer group is given a bare pointer to the blinking member, which
    // must stay valid until the destructor has compared and removed it.
    std::shared_ptr<GameFeelParameters> parameters_;
    ObjectRef<RendererGroup> group_;
};

// Lifts a point along y only: (1, 0, 3) raised by 2 becomes (1, 2, 3).
Vector3 Raised(Vector3 point, float height) { return {point.x, point.y + height, point.z}; }

// The world controller's camera, or none without a world.
WorldCameraController* Camera() {
    WorldController* world = WorldController::Instance();
    // The pointer leads into the world controller, so fetch it anew for each use instead of
    // keeping it across an await.
    return world != nullptr ? &world->cameraController : nullptr;
}

// The resolved entity when it stands in the world: none when the reference does not resolve or the
// entity is not spawned.
EntityController* SpawnedEntity(const configs::SceneIdRef& reference) {
    EntityController* entity = SceneUtils::TryResolve(reference);
    return entity != nullptr && entity->spawned() ? entity : nullptr;
}

// The forced tap that only lets taps through (it does not finish on them) and finishes once
// `done` holds for the entity, or once the entity is gone.
std::shared_ptr<ITutorialStep> ForceTapUntil(EntityController& entity, float arrowAngle, std::function<bool(EntityController&)> done) {
    // Passing false for finish also leaves out ForceTapWorld's abort on a destroyed target, so the
    // condition added below alone decides what a vanished entity means.
    std::shared_ptr<ITutorialStep> step = TutorialSteps::ForceTapWorld(entity, false, arrowAngle);
    ObjectRef<EntityController> held(&entity);
    step->AddFinishCondition([held, done = std::move(done)] {
        EntityController* live = held.Get();
        return live == nullptr || done(*live);
    });
    return step;
}

// After a clearing step: the screens closed and the requests answered.
korv::Task<void> AfterClearing() {
    co_await TutorialSteps::CloseAllScreens();
    co_await *TutorialSteps::WaitForAllServerRequests();
}

}  // namespace

// Closes the world to input, then adds a filter that decides tap by tap. A tap on the target
// returns `allow`, which tells whether the world may react to it as well; `finish` independently
// ends the step. A tap elsewhere is swallowed, or skips the whole tutorial and goes through when
// allowOtherClicksSkipTutorial is set.
std::shared_ptr<ITutorialStep> TutorialSteps::ForceTapWorldBase(std::function<bool(IDefaultTapHandler&)> targetFilter, bool finish,
                                                                bool allowOtherClicksSkipTutorial, bool allow) {
    std::shared_ptr<TutorialSystemStep> step = TutorialSystemStep::Start();
    TutorialStepExtensions::AllowWorld(*step, false);
    // The step owns its filter, so a strong pointer captured there would keep the step alive for
    // ever.
    std::weak_ptr<TutorialSystemStep> weak = step;
    step->AddWorldFilter([weak, targetFilter = std::move(targetFilter), finish, allowOtherClicksSkipTutorial, allow](
                             WorldEventType type, IDefaultTapHandler& x) {
        if (targetFilter(x)) {
            // Checked before finishing, so holding a finger on the target neither ends the step
            // nor reaches the world, even with `allow` set.
            if (type == WorldEventType::LongTap) return false;
            if (finish) {
                if (auto live = weak.lock()) live->Finish();
            }
            return allow;
        }
        if (!allowOtherClicksSkipTutorial) return false;
        if (TutorialSystem* layer = TutorialSystem::Instance()) layer->Skip();
        return true;
    });
    return step;
}

std::shared_ptr<ITutorialStep> TutorialSteps::ForceTapWorld(IDefaultTapHandler& target, bool finish, float angle, float height,
                                                            bool allowOtherClicksSkipTutorial, bool allow, bool arrow, bool pointOnTooltip,
                                                            bool focus, std::optional<engine::math::Vector2> sizeMultiplier,
                                                            std::optional<engine::math::Vector2> focusOffset, float size) {
    // The target is reached only while its scene object lives: a destroyed target turns every
    // lookup below into none.
    const ObjectRef<SceneObject> targetObject(&target.tapObject());
    IDefaultTapHandler* const handler = &target;
    auto currentUi = [targetObject, handler]() -> SceneObject* { return targetObject.Get() != nullptr ? handler->GetUi() : nullptr; };
    // State shared by the arrow's update calls: the tooltip it points at, the arrow itself, and a
    // latch that keeps it hidden once its tooltip has emptied.
    struct Pointing {
        ObjectRef<SceneObject> tooltip;
        ObjectRef<TutorialArrow> arrow;
        bool hidden = false;
    };
    auto pointing = std::make_shared<Pointing>();
    // The tooltip may not be open yet. It then stays unset, the arrow starts on the target itself,
    // and the update below moves it over when the UI appears.
    if (pointOnTooltip) pointing->tooltip = currentUi();

    std::shared_ptr<ITutorialStep> step = ForceTapWorldBase(
        [targetObject, handler](IDefaultTapHandler& x) { return targetObject.Get() != nullptr && &x == handler; }, finish,
        allowOtherClicksSkipTutorial, allow);
    // OnCleanup is called on the concrete step type, so the step from ForceTapWorldBase is cast
    // back to it.
    auto* system = dynamic_cast<TutorialSystemStep*>(step.get());

    if (auto* entity = dynamic_cast<EntityController*>(&target)) {
        if (WorldCameraController* camera = Camera()) camera->MoveCameraTo(Raised(entity->centerInWorldSpace(), height), size, {0, 0});
        auto blink = std::make_shared<BlinkGuard>(*entity);
        // The cleanup callback shares ownership of the guard, so the blinking lasts as long as the
        // step and stops when cleanup resets it.
        if (system != nullptr) system->OnCleanup([blink]() mutable { blink.reset(); });
    } else if (WorldCameraController* camera = Camera()) {
        // A target that is no entity has no world-space centre to ask for, so the camera goes to
        // its object's position; it does not blink either.
        camera->MoveCameraTo(Raised(target.tapObject().Position(), height), size, {0, 0});
    }

    if (arrow) {
        TutorialArrow* shown = nullptr;
        SceneObject* aim = pointing->tooltip.Get() != nullptr ? pointing->tooltip.Get() : &target.tapObject();
        step->AddArrow(aim, shown, angle);
        pointing->arrow = shown;
        step->OnUpdate([pointing, currentUi, pointOnTooltip, angle] {
            TutorialArrow* view = pointing->arrow.Get();
            if (view == nullptr || pointing->hidden) return;
            // This also holds when a tooltip seen earlier has been destroyed, so the arrow moves
            // on to the next UI root the target shows. With pointOnTooltip off it stays on the
            // target.
            if (pointing->tooltip.Get() == nullptr) {
                if (!pointOnTooltip) return;
                if (SceneObject* root = currentUi()) {
                    pointing->tooltip = root;
                    view->SetTarget(root, angle);
                }
            } else if (pointing->tooltip.Get()->Children().empty()) {
                // A tooltip that lives on without children has nothing left to point at. The arrow
                // is hidden for the rest of the step, even if children are added again.
                pointing->hidden = true;
                view->Owner().SetActive(false);
            }
        });
    }
    if (focus) step->SetFocusObject(&target.tapObject(), focusOffset, sizeMultiplier);
    // A target destroyed under a step that waits for its tap can never be tapped: the tutorial
    // ends as aborted. A step that does not finish on the tap leaves that to its own condition.
    if (finish) {
        step->OnUpdate([targetObject] {
            if (targetObject.Get() == nullptr) Abort("Tutorial target deactivated");
        });
    }

    // Asked after the world-surface filter declined: so a drag on the world surface lands here.
    std::weak_ptr<ITutorialStep> weak = step;
    step->AddUiFilter([weak, currentUi, finish, allow, allowOtherClicksSkipTutorial](SceneObject* go, InputEvent event) {
        SceneObject* ui = currentUi();
        // The null test matters: a target without UI gives a null `ui`, and an event without an
        // object would otherwise compare equal to it and count as a hit.
        if (go != nullptr && go == ui) {
            // Only a click finishes; other events on the tooltip root just get `allow` as their
            // answer.
            if (event == InputEvent::Click && finish) {
                if (auto live = weak.lock()) live->Finish(nullptr);
            }
            return allow;
        }
        if (!allowOtherClicksSkipTutorial) return false;
        // A touch elsewhere (a drag on the world surface included) ends the tutorial as skipped.
        if (auto live = weak.lock()) TutorialStepExtensions::SkipTutorial(*live);
        return true;
    });
    return step;
}

// Finishes on a tap on any one of the listed entities and blocks taps elsewhere. Null entries
// after the first are left out, and an entity destroyed meanwhile no longer matches.
std::shared_ptr<ITutorialStep> TutorialSteps::ForceClickAnyEntity(const std::vector<EntityBehaviour*>& list) {
    // The first behaviour carries the arrow: an empty list has nothing to point at.
    if (list.empty() || list.front() == nullptr) Abort("No entity");
    std::vector<ObjectRef<EntityController>> controllers;
    for (EntityBehaviour* behaviour : list) {
        if (behaviour != nullptr) controllers.emplace_back(behaviour->controller());
    }
    std::shared_ptr<ITutorialStep> step = ForceTapWorldBase(
        [controllers](IDefaultTapHandler& x) {
            for (const ObjectRef<EntityController>& controller : controllers) {
                // The controller is converted to its tap-handler base first, so that both
                // addresses refer to the same base object when they are compared.
                if (EntityController* live = controller.Get(); live != nullptr && static_cast<IDefaultTapHandler*>(live) == &x) return true;
            }
            return false;
        },
        true, false, true);
    TutorialArrow* shown = nullptr;
    step->AddArrow(&list.front()->Owner(), shown, 90);
    return step;
}

// Starts the move at once and returns a wait of the duration the camera reports. Without a world
// nothing moves and the duration is 0. The lax form asks the camera only to bring the point into
// view.
Await::TimeAwaitable TutorialSteps::MoveCamera(engine::math::Vector3 worldTarget, bool laxed) {
    WorldCameraController* camera = Camera();
    float duration = 0;
    if (camera != nullptr) {
        duration = laxed ? camera->MoveCameraToShowPoint(worldTarget, 0) : camera->MoveCameraTo(worldTarget, -1, {0, 0});
    }
    return Await::GetAwaiter(duration);
}

Await::TimeAwaitable TutorialSteps::MoveCamera(EntityController& entityTarget) {
    // Aims 2 above the entity's centre, the same height the click bodies pass to ForceTapWorld: a
    // centre at y 1 gives a target at y 4 minus 1, so y 3.
    return MoveCamera(Raised(entityTarget.centerInWorldSpace(), 2));
}

DelayedTask TutorialSteps::PointOnEntity(EntityController* entity) {
    if (entity == nullptr) Abort("No entity");
    const ObjectRef<EntityController> held(entity);
    co_await CloseAllScreens();
    // The screens may take a while to close and the entity can vanish meanwhile, hence the same
    // check after each wait. The lines below rely on Abort not returning.
    if (held.Get() == nullptr) Abort("No entity");
    co_await MoveCamera(*held.Get());
    if (held.Get() == nullptr) Abort("No entity");
    // Lives in the coroutine's frame, so the blinking ends with this body however it ends.
    const BlinkGuard blink(*held.Get());
    co_await *Point(&held.Get()->Owner(), 0, 5);
}

// Waits for a tap on the entity or its tooltip, then runs the optional follow-up with the tapped
// entity. The follow-up may itself decline by returning no task.
DelayedTask TutorialSteps::ForceClickEntity(EntityController* entity, AfterClick after, float angle, bool allowOtherClicksSkipTutorial,
                                            bool allow, korv::localization::LStringPtr text, int anchor,
                                            const configs::CharacterData* character, bool focus,
                                            std::optional<engine::math::Vector2> sizeMultiplier,
                                            std::optional<engine::math::Vector2> focusOffset, float size) {
    if (entity == nullptr) Abort("No entity");
    const ObjectRef<EntityController> held(entity);
    co_await CloseAllScreens();
    if (held.Get() == nullptr) Abort("No entity");
    {
        // The inner scope removes the blink and releases the step before the follow-up starts, so
        // neither carries over into it.
        const BlinkGuard blink(*held.Get());
        std::shared_ptr<ITutorialStep> step = ForceTapWorld(*held.Get(), true, angle, 2, allowOtherClicksSkipTutorial, allow, true, true,
                                                            focus, sizeMultiplier, focusOffset, size);
        if (text != nullptr) TutorialStepExtensions::AddText(*step, text, anchor, character);
        co_await *step;
    }
    if (!after) co_return;
    // The tapped entity may have gone with the tap (a cleared object): then nothing follows.
    EntityController* tapped = held.Get();
    if (tapped == nullptr) co_return;
    if (std::optional<DelayedTask> next = after(*tapped)) co_await *next;
}

DelayedTask TutorialSteps::ForceClickWorld(IDefaultTapHandler* target, float angle) {
    if (target == nullptr) Abort("No target");
    // The handler pointer cannot tell whether its object still exists, so the scene object is held
    // and checked before `target` is used again.
    const ObjectRef<SceneObject> held(&target->tapObject());
    co_await CloseAllScreens();
    if (held.Get() == nullptr) Abort("No target");
    co_await *ForceTapWorld(*target, true, angle, 2, false, true, true, true, false, {}, {}, -1);
}

// Takes its vectors by value because the body still needs them after its first wait. An entity
// gone by then ends the hint quietly.
DelayedTask TutorialSteps::GhostPathTutorial(EntityController& entityTarget, std::vector<ClientCloud*> clientClouds,
                                             std::vector<EntityController*> otherEntitiyes) {
    const ObjectRef<EntityController> held(&entityTarget);
    co_await CloseAllScreens();
    EntityController* entity = held.Get();
    if (entity == nullptr) co_return;
    Await::TimeAwaitable move = MoveCamera(*entity);
    // Called between starting the camera move and awaiting it, with the move's own duration, so
    // the path and the camera run side by side.
    GhostPath::ShowGhostPath(clientClouds, *entity, otherEntitiyes, move.time);
    co_await move;
}

// Keeps the player on one obstacle until it leaves the world, however many taps that takes. An
// obstacle that is not spawned at the start counts as already cleared.
korv::Task<void> TutorialSteps::ForceClearObstacle(configs::SceneIdRef target, float arrowAngle, bool setFocus,
                                                   std::optional<engine::math::Vector2> focusOffset,
                                                   std::optional<engine::math::Vector2> sizeMultiplier, korv::localization::LStringPtr text,
                                                   bool openTooltip) {
    EntityController* found = SpawnedEntity(target);
    if (found == nullptr) co_return;
    const ObjectRef<EntityController> held(found);
    co_await CloseAllScreens();
    if (held.Get() == nullptr) co_return;
    if (openTooltip) {
        if (auto* obstacle = held.Get()->GetBehaviour<ObstacleBehaviour>()) co_await ObstacleTooltip::Show(*obstacle, ShowTooltipMode::Normal).ShowTask();
    }
    // Looked up afresh because closing screens and showing the tooltip both suspend, and the
    // obstacle may have been cleared in between.
    EntityController* entity = held.Get();
    if (entity == nullptr || !entity->spawned()) co_return;
    // A reference without scene data falls back to normal energy.
    const configs::EnergyType energyType = target.scene != nullptr ? target.scene->energyType : configs::EnergyType::Normal;
    std::shared_ptr<ITutorialStep> step = ForceTapUntil(*entity, arrowAngle, [](EntityController& live) { return !live.spawned(); });
    step->OnUpdate([held, energyType] {
        EntityController* live = held.Get();
        // Running out of energy aborts only while the obstacle still stands. If the count is 0 but
        // the obstacle has gone, this check stays silent and the finish condition ends the step
        // normally.
        if (live != nullptr && live->spawned() && Inventory::InstanceReadonly().Energy(energyType).count() == 0) Abort("No energy");
    });
    if (setFocus) step->SetFocusObject(&entity->Owner(), focusOffset, sizeMultiplier);
    if (text != nullptr) TutorialStepExtensions::AddText(*step, text, 0);
    co_await *step;
    co_await AfterClearing();
}

// Splits clearing into a tap on the obstacle and a click on the UI this opens, each with its own
// text. With skipFirstStep the tooltip is opened by code instead of by the player.
korv::Task<void> TutorialSteps::ForceClearObstacleTwoSteps(configs::SceneIdRef obstacleRef, korv::localization::LStringPtr textObstacle,
                                                           korv::localization::LStringPtr textTooltip, int anchor, bool skipFirstStep,
                                                           TutorialFocusMode focus, const configs::CharacterData* characterData,
                                                           bool justText) {
    EntityController* found = SpawnedEntity(obstacleRef);
    if (found == nullptr) co_return;
    const ObjectRef<EntityController> held(found);
    if (skipFirstStep) {
        if (auto* obstacle = found->GetBehaviour<ObstacleBehaviour>()) co_await obstacle->ShowTooltip(ShowTooltipMode::Centrify);
    } else {
        // pointOnTooltip is false here, so the arrow stays on the obstacle; the tooltip gets its
        // own step below.
        std::shared_ptr<ITutorialStep> step = ForceTapWorld(*found, true, 0, 2, false, true, true, false, false, {}, {}, -1);
        TutorialStepExtensions::AddText(*step, textObstacle, anchor, characterData, justText);
        co_await *step;
    }
    EntityController* entity = held.Get();
    WorldUIRoot* container = entity != nullptr ? entity->ui().GetContainer(false) : nullptr;
    if (container != nullptr) {
        std::shared_ptr<ITutorialStep> step = ForceClickUI(&container->Owner(), focus, 0, true);
        TutorialStepExtensions::AddText(*step, textTooltip, anchor, characterData, justText);
        co_await *step;
    } else {
        // No UI container came up, or the obstacle is gone. ForceClearObstacle resolves the
        // reference again, so it ends at once for a missing obstacle and otherwise asks for plain
        // taps without the tooltip text.
        co_await ForceClearObstacle(obstacleRef, -30);
    }
    co_await *WaitForAllCharacterActions();
}

// Like ForceClearObstacle, but the end is read from the gateway's cleared state instead of the
// entity leaving the world. No wait lies between resolving the entity and building the step, so no
// second lookup is needed.
korv::Task<void> TutorialSteps::ForceClearGateway(configs::SceneIdRef target, float arrowAngle, korv::localization::LStringPtr text) {
    EntityController* entity = SpawnedEntity(target);
    if (entity == nullptr) co_return;
    auto* gateway = entity->GetBehaviour<ExpeditionGatewayBehaviour>();
    if (gateway == nullptr || gateway->cleared()) co_return;
    const ObjectRef<ExpeditionGatewayBehaviour> heldGateway(gateway);
    // A gateway gone with its entity counts as done: the step ends instead of reading it.
    std::shared_ptr<ITutorialStep> step = ForceTapUntil(*entity, arrowAngle, [heldGateway](EntityController&) {
        ExpeditionGatewayBehaviour* live = heldGateway.Get();
        return live == nullptr || live->cleared();
    });
    if (text != nullptr) TutorialStepExtensions::AddText(*step, text, 0);
    co_await *step;
    co_await AfterClearing();
}

void InstallTutorialWorldStepServices() {
    // The guidance hints' world steps, each a cold tutorial the hints hand to the tutorial system
    // (the world objects' pointing tutorial reaches PointOnEntity through the hints' own slot).
    ExpeditionServices& expeditions = ExpeditionServices::Current();
    expeditions.pointOnEntity = [](EntityController& entity) { return TutorialSteps::PointOnEntity(&entity); };
    expeditions.forceClickEntity = [](EntityController& entity, std::function<DelayedTask(EntityController&)> after) {
        // An empty callback must stay empty: ForceClickEntity tests it to know that nothing
        // follows. Wrapping it regardless would make it look set and then call an empty function.
        TutorialSteps::AfterClick next;
        if (after) next = [after = std::move(after)](EntityController& tapped) { return std::optional<DelayedTask>(after(tapped)); };
        // A tap elsewhere skips the hint.
        return TutorialSteps::ForceClickEntity(&entity, std::move(next), 0, true);
    };
    expeditions.ghostPathTutorial = [](EntityController& entity, std::vector<ClientCloud*> path, std::vector<EntityController*> others) {
        return TutorialSteps::GhostPathTutorial(entity, std::move(path), std::move(others));
    };
}

}  // namespace tamrows::client
