/*
 * Answers taps on a world object, runs its action routines, works out points on it for the
 * interface and the camera, and tells trackers when it enters or leaves the view. Taps, idle
 * actions and placement first ask GetHandler for the behaviour that currently offers the role. An
 * action starter stores its routine in nextAction_ and then prods the runner, which collects the
 * routine through GetNextAction. Visibility reaches OnVisibleChanged from the renderer, through a
 * proxy when the renderer sits on another object, and flips one shared flag before the trackers
 * are called.
 */
#include <algorithm>
#include <cmath>

#include "client/engine_bridge/kernel_adapters.h"
#include "client/gui/core/auto_screens.h"
#include "client/gui/core/gui_context.h"
#include "client/gui/core/ui_object.h"
#include "client/kernel/engine_seams.h"
#include "client/scene/scene_utils.h"
#include "client/visuals/math/world_utils.h"
#include "client/visuals/rendering/renderer_group.h"
#include "client/world/entity/entity_advanced_settings.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/entity/idle_action_player.h"
#include "client/world/entity/entity_views.h"
#include "client/world/entity/world_ui.h"
#include "client/world/world_controller.h"
#include "client/world/world_services.h"
#include "engine/nav/nav.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"
#include "engine/view/camera.h"

namespace tamrows::client {

using engine::math::Vector3;

namespace {

// One empty step, then the end: a one-frame wait for the action runner.
class OneFrameWait final : public IRoutine {
public:
    // The first call finds stepped_ false and returns true, giving the single step; the second
    // returns false and ends the routine.
    bool MoveNext() override { return !std::exchange(stepped_, true); }
    RoutineYield Current() const override { return {}; }

private:
    bool stepped_ = false;
};

// Waits for the end of the frame, then runs its action once.
class EndOfFrameAction final : public IRoutine {
public:
    explicit EndOfFrameAction(std::function<void()> action) : action_(std::move(action)) {}
    bool MoveNext() override {
        if (step_++ == 0) return true;
        // The check above has already raised step_, so the second call sees 2 and runs the action.
        // A further call would see 3 or more and do nothing.
        if (step_ == 2) action_();
        return false;
    }
    RoutineYield Current() const override {
        // In batch mode a plain step is yielded, so the action does not depend on an end-of-frame
        // signal.
        if (Engine::BatchMode()) return {};
        return WaitEndOfFrame{};
    }

private:
    std::function<void()> action_;
    int step_ = 0;
};

// Given to GetBounds by uiPivot and centerInWorldSpace; safeRadius measures without it.
constexpr float kBoundsHeightLimit = 4;

}  // namespace

// --- Input ---

void EntityController::FloatText(const korv::localization::LString& text) {
    WorldServices::Current().floatingText(*this, text, false, "Talk", true);
}

void EntityController::TapInactive(engine::ui::PointerData*) {
    if (WorldController* world = WorldController::Instance()) world->CloseTooltips();
    FloatText(CantInteract);
}

// A locked or despawned object ignores the tap. A tap handler takes it completely, so the view's
// tapText floats up only when no behaviour offers that role.
void EntityController::Tap(engine::ui::PointerData* pointer) {
    if (locks_ >= 1 || !spawned()) return;
    if (IEntityTapHandler* handler = GetHandler<IEntityTapHandler>()) {
        handler->Tap(pointer);
        return;
    }
    if (const EntityViewBase* view = GetActiveView(); view != nullptr && !view->tapText.empty()) {
        FloatText(korv::localization::Lkey<>(view->tapText, view->tapText));
    }
}

void EntityController::LongTap(engine::ui::PointerData* pointer) {
    if (locks_ >= 1 || !spawned()) return;
    if (IEntityLongTapHandler* handler = GetHandler<IEntityLongTapHandler>()) handler->LongTap(pointer);
}

// Must mirror the choices in Tap: a handler decides for itself, a view with only a text ranks at
// -1000, and an object with nothing to answer gets the lowest possible value. Locks play no part,
// so a locked object keeps its rank.
std::int32_t EntityController::tapPriority() const {
    if (!spawned()) return -1000;
    if (const IEntityTapHandler* handler = GetHandler<IEntityTapHandler>()) return handler->tapPriority();
    if (const EntityViewBase* view = GetActiveView(); view != nullptr && !view->tapText.empty()) return -1000;
    return std::numeric_limits<std::int32_t>::min();
}

// Locks are counted, so each one needs its own Unlock. The tooltip is disabled only on request,
// but it is enabled again only when the count reaches zero: after Lock(true) and Lock(false), the
// first Unlock leaves 1 and the tooltip stays disabled until the second.
std::shared_ptr<LockInstance> EntityController::Lock(bool alsoLockTooltip) {
    ++locks_;
    if (alsoLockTooltip) ui_->SetNotInteractable();
    return std::make_shared<LockInstance>(this);
}

void EntityController::Unlock(LockInstance&) {
    // A surplus release must not take the count below zero, or the next Lock would leave it at 0
    // and taps would still pass.
    if (locks_ <= 0) return;
    if (--locks_ == 0) ui_->ClearNotInteractable();
}

// --- Actions ---

void EntityController::EnsureRunner(std::shared_ptr<IRoutine> initial) {
    // The host is made once and shared by every later runner of this object.
    if (!actionHost_) {
        actionHost_ = std::make_shared<EngineRoutineHost>(GuiContext::Current().routines(),
                                                          SceneUtils::GetOrAddComponent<RoutineHostComponent>(Owner()));
    }
    // With an initial routine the runner starts from that; without one it is given this controller
    // as its source of actions.
    actionRunner_ = initial ? AdvancedRoutineRunner::Create(actionHost_, std::move(initial))
                            : AdvancedRoutineRunner::Create(actionHost_, static_cast<IActionProvider*>(this));
}

void EntityController::StartActionRaw(std::shared_ptr<IRoutine> action, bool softExit) {
    // Stored before the runner is touched, so GetNextAction finds it whenever the runner asks.
    // There is one slot: a second start before the first is collected replaces it.
    nextAction_ = std::move(action);
    if (!actionRunner_) {
        EnsureRunner(nullptr);
    } else if (actionRunner_->running()) {
        // A running action is only asked to exit here, and the new one waits in nextAction_ until
        // the runner comes for it. StartImmediateAction halts and reruns instead.
        actionRunner_->Exit(softExit);
    } else {
        actionRunner_->Run();
    }
}

void EntityController::StartImmediateAction(std::shared_ptr<IRoutine> action) {
    nextAction_ = std::move(action);
    if (!actionRunner_) {
        EnsureRunner(nullptr);
        return;
    }
    actionRunner_->Halt();
    actionRunner_->Run();
}

void EntityController::ExitAction() {
    if (actionRunner_) actionRunner_->Exit(false);
}

void EntityController::HaltActions() {
    if (actionRunner_) actionRunner_->Halt();
}

std::shared_ptr<IRoutine> EntityController::GetNextAction() {
    // An explicitly started action goes first, even before the spawn frame, and leaves
    // actionStatus_ alone. The exchange empties the slot so that it is handed out once.
    if (nextAction_) return std::exchange(nextAction_, nullptr);
    // Until the spawn frame is reached the runner gets one-frame waits, which do not advance the
    // status either.
    if (Engine::Clock().frameCount() < spawnFrame_) return std::make_shared<OneFrameWait>();
    // The first request that reaches the behaviours moves Initial to Started and the next one
    // moves it to Normal, so skip mode can cover only the first idle action.
    if (actionStatus_ == ActionStatus::Initial) {
        actionStatus_ = ActionStatus::Started;
    } else {
        actionStatus_ = ActionStatus::Normal;
    }
    IEntityActions* actions = GetHandler<IEntityActions>();
    return actions != nullptr ? actions->NextAction(*this) : nullptr;
}

void EntityController::AutoAction() {
    // The list is walked from the back, so the last behaviour's screen is handed over first.
    std::vector<EntityBehaviour*> list = behaviours();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (auto* screen = dynamic_cast<IShowLaterScreen*>(*it)) {
            // The behaviour is owned by its object; the queue holds it without owning it.
            AutoScreens::ShowLater(AutoScreens::Screen(std::shared_ptr<void>(), screen), true, false);
        }
    }
}

bool EntityController::behaviourSkipMode() const {
    if (actionStatus_ == ActionStatus::Normal) return false;
    // Skip mode set in frame 100 holds through frame 101, unless a second idle request has made
    // the status Normal before that.
    return Engine::Clock().frameCount() <= spawnFrame_ + 1;
}

void EntityController::setBehaviourSkipMode(bool value) {
    if (value) {
        actionStatus_ = ActionStatus::Initial;
        spawnFrame_ = Engine::Clock().frameCount();
    } else {
        actionStatus_ = ActionStatus::Normal;
    }
}

// --- Geometry ---

void EntityController::setRotation(float degrees) {
    rotation_ = degrees;
    // The angle is kept in rotation_ even when there is no target object to turn; only the turn
    // about the vertical axis is set.
    if (engine::core::SceneObject* target = rotationTarget.Get()) target->SetRotation(engine::math::Quaternion::FromEuler(0, degrees, 0));
}

void EntityController::SetPosition(Vector3 place, IEntityStartingPosition* requester) {
    // A behaviour that offers a starting position owns the placement, so calls from anyone else
    // are dropped. A null requester succeeds only when there is no such behaviour.
    if (IEntityStartingPosition* handler = GetHandler<IEntityStartingPosition>(); handler != nullptr && handler != requester) return;
    setPosition(place);
    // The prediction moves along with the object, so code that reads it does not start from the
    // old place.
    predictedPosition_ = place;
}

void EntityController::SetPosition(Vector3 worldPos, engine::core::SceneObject* standOn) {
    setPlane(standOn);
    setPosition(worldPos);
}

// A configured tooltip position wins. Otherwise the point lies 0.3 above the top of the bounds: a
// centre at height 1 with a half-height of 1 gives 2.3. Without renderers it is the plain
// position.
Vector3 EntityController::uiPivot() const {
    if (const EntityAdvancedSettings* settings = advancedSettings(); settings != nullptr && settings->hasTooltipPosition()) {
        return Owner().ToWorldPoint(settings->tooltipPosition);
    }
    const RendererGroup* group = rendererGroup();
    if (group == nullptr) return position();
    const engine::math::Box bounds = group->GetBounds(kBoundsHeightLimit);
    return {bounds.centre.x, bounds.centre.y + bounds.extents.y + 0.3f, bounds.centre.z};
}

// Tries, in order, the interaction point named "center", the tooltip position at half its local
// height (2 becomes 1), the middle of the bounds and the position. An inactive object skips all of
// this and reports its position.
Vector3 EntityController::centerInWorldSpace() const {
    if (!ActiveAndEnabled()) return position();
    if (const EntityAdvancedSettings* settings = advancedSettings()) {
        EntityInteractionPoint center;
        for (const EntityInteractionPoint& point : settings->interactionPoints) {
            if (point.name == "center") return point.Resolve(*this);
        }
        if (settings->hasTooltipPosition()) {
            const Vector3 local = settings->tooltipPosition;
            return Owner().ToWorldPoint({local.x, local.y * 0.5f, local.z});
        }
    }
    const RendererGroup* group = rendererGroup();
    return group != nullptr ? group->GetBounds(kBoundsHeightLimit).centre : position();
}

// A positive configured radius wins; otherwise it is half the width of the bounds along x, or 0
// without renderers.
float EntityController::safeRadius() const {
    if (radius > 0) return radius;
    const RendererGroup* group = rendererGroup();
    return group != nullptr ? group->GetBounds().extents.x : 0.0f;
}

// Several points may share a name, and one is picked at random with equal chance, so repeated
// calls can differ. With three matches the first survives with 1/2 times 2/3, which is 1/3, the
// same as the others. On failure the point is left at its defaults.
bool EntityController::GetInteractionPoint(const std::string& name, EntityInteractionPoint& point) const {
    point = {};
    const EntityAdvancedSettings* settings = advancedSettings();
    if (settings == nullptr) return false;
    int matches = 0;
    for (const EntityInteractionPoint& candidate : settings->interactionPoints) {
        if (candidate.name != name) continue;
        ++matches;
        // One pass, each match kept with probability 1/k.
        if (matches == 1 || Engine::RandomValue() < 1.0f / static_cast<float>(matches)) point = candidate;
    }
    return matches > 0;
}

Vector3 EntityController::GetInteractionPointPosition(const std::string& name) const {
    EntityInteractionPoint point;
    return GetInteractionPoint(name, point) ? point.Resolve(*this) : centerInWorldSpace();
}

// The agent is added on first use and found through agent_ afterwards.
engine::nav::NavigationAgent& EntityController::agent() {
    if (engine::nav::NavigationAgent* existing = agent_.Get()) return *existing;
    engine::nav::NavigationAgent& made = Owner().Add<engine::nav::NavigationAgent>();
    // With these updates off, the agent leaves the object's position and rotation alone; the code
    // that moves the object must apply them.
    made.autoRepath = false;
    made.updateUpAxis = false;
    made.updateRotation = false;
    made.updatePosition = false;
    made.avoidanceQuality = engine::nav::AvoidanceQuality::Good;
    made.baseOffset = -0.2f;
    made.acceleration = 100;
    made.radius = 0.3f;
    made.angularSpeed = 400;
    agent_ = &made;
    return made;
}

engine::core::Component* EntityController::GetAnimation() const {
    // The character animation (which lies above the world) is found by the slot it implements.
    return dynamic_cast<engine::core::Component*>(Owner().FindInChildren<ICharacterAnimationSlot>(true));
}

namespace {

// The world point seen `height` canvas units above the container's anchor at camera size `size`.
// The container floats on a screen canvas at its anchor's screen point, so the height is taken to
// pixels (the root canvas's scale factor) and from pixels to the picture plane, where half the
// screen's height spans `size` world units, along the picture's upward direction.
Vector3 RaisedOnScreen(const WorldUIRoot& container, float height, float size) {
    const engine::ui::Canvas* canvas = container.canvas();
    const engine::ui::Canvas* top = canvas != nullptr ? canvas->RootCanvas() : nullptr;
    const float scale = top != nullptr && top->scaleFactor > 0 ? top->scaleFactor : 1.0f;
    const engine::platform::DisplayFacts* display = engine::view::Cameras::Display();
    const float screenHeight = display != nullptr ? static_cast<float>(display->height) : 0.0f;
    // At size 5 on a display 1000 pixels high, a pixel spans 0.01 world units, so a height of 200
    // at scale 2 multiplies CameraUpward by 4. Without a display the factor is 0 and the pivot is
    // returned unchanged.
    const float worldPerPixel = screenHeight > 0 ? 2 * size / screenHeight : 0.0f;
    return container.targetPivot() - WorldUtils::CameraUpward * (height * scale * worldPerPixel);
}

}  // namespace

void EntityController::CentrifyCamera() {
    // The action runs later, when the object may be gone, so it holds a reference that can be
    // checked instead of the bare pointer.
    engine::core::ObjectRef<EntityController> self(this);
    centrifyRoutine_.StartDetached(std::make_shared<EndOfFrameAction>([self] {
        EntityController* controller = self.Get();
        WorldController* world = WorldController::Instance();
        // Checked when the action runs, so a control routine that took the camera in the meantime
        // is not disturbed.
        if (controller == nullptr || world == nullptr || world->cameraController.hasControlRoutine()) return;
        Vector3 target = controller->centerInWorldSpace();
        if (WorldUIRoot* container = controller->ui().GetContainerIfExists()) {
            if (const UIObject* shown = container->FindInChildren<UIObject>(true)) {
                float height = 0;
                if (const auto* rect = shown->Owner().Get<engine::ui::UiRect>()) height = rect->rect().height;
                // A missing or low rectangle counts as 200 canvas units high.
                target = RaisedOnScreen(*container, std::max(height, 200.0f), world->cameraController.size());
            }
        }
        world->cameraController.MoveCameraTo(target, -1, {0, 0});
    }));
}

// --- Camera visibility ---

void EntityController::AddVisibilityTracker(IEntityCameraVisibilityTracker& tracker) {
    if (!visibilityTracker_) {
        visibilityTracker_ = std::make_unique<VisibilityTracker>();
        // A despawned object gets no proxy here. Installing before the tracker is listed means the
        // initial visibility reaches it once, through the check at the end.
        if (spawnType_ != ObjectSpawnState::Despawned) InstallVisibilityProxy();
    }
    auto& trackers = visibilityTracker_->trackers;
    // A tracker already in the list is not added or told again.
    if (std::find(trackers.begin(), trackers.end(), &tracker) != trackers.end()) return;
    trackers.push_back(&tracker);
    if (visibilityTracker_->visibleByCamera) tracker.OnBecameVisible();
}

// The tracker gets no farewell call. The list holds plain pointers, so a tracker must be removed
// before it is destroyed.
void EntityController::RemoveVisibilityTracker(IEntityCameraVisibilityTracker& tracker) {
    if (!visibilityTracker_) return;
    auto& trackers = visibilityTracker_->trackers;
    trackers.erase(std::remove(trackers.begin(), trackers.end(), &tracker), trackers.end());
}

bool EntityController::visibleByCamera() const { return visibilityTracker_ && visibilityTracker_->visibleByCamera; }

EntityVisibilityProxy* EntityController::visibilityProxy() const {
    return visibilityTracker_ ? visibilityTracker_->proxy.Get() : nullptr;
}

// Needs visibilityTracker_ to exist. It watches the first renderer below the active view, or below
// the object itself when there is no view.
void EntityController::InstallVisibilityProxy() {
    VisibilityTracker& tracker = *visibilityTracker_;
    tracker.proxyInstalled = true;
    const EntityViewBase* view = GetActiveView();
    const engine::core::SceneObject& below = view != nullptr ? view->Owner() : Owner();
    engine::render::Display* renderer = below.FindInChildren<engine::render::Display>(true);
    EntityVisibilityProxy* current = tracker.proxy.Get();
    // A proxy already on the right object is kept, together with the visibility it has reported.
    if (current != nullptr && renderer != nullptr && &current->Owner() == &renderer->Owner()) return;
    if (current != nullptr) current->Owner().Table().Destroy(current);
    tracker.proxy = nullptr;
    if (renderer == nullptr) return;
    // A renderer on the controller's own object needs no proxy, since the controller has its own
    // OnVisibleChanged.
    if (&renderer->Owner() != &Owner()) tracker.proxy = &renderer->Owner().Add<EntityVisibilityProxy>();
    // Renderer events report changes only, so the present state is taken over here; if it matches
    // the flag, nobody is called.
    if (renderer->IsVisible()) {
        OnBecameVisible();
    } else {
        OnBecameInvisible();
    }
}

void EntityController::OnVisibleChanged(bool visible) {
    if (!visibilityTracker_) return;
    if (visible) {
        OnBecameVisible();
    } else {
        OnBecameInvisible();
    }
}

void EntityController::OnBecameVisible() {
    if (!visibilityTracker_ || visibilityTracker_->visibleByCamera) return;
    visibilityTracker_->visibleByCamera = true;
    // Trackers may register or leave during their calls, so the loop runs over a copy. The flag is
    // already set, so a tracker added meanwhile is told by AddVisibilityTracker and not twice.
    const auto trackers = visibilityTracker_->trackers;
    for (IEntityCameraVisibilityTracker* tracker : trackers) tracker->OnBecameVisible();
}

void EntityController::OnBecameInvisible() {
    if (!visibilityTracker_ || !visibilityTracker_->visibleByCamera) return;
    visibilityTracker_->visibleByCamera = false;
    const auto trackers = visibilityTracker_->trackers;
    for (IEntityCameraVisibilityTracker* tracker : trackers) tracker->OnBecameInvisible();
}

// --- Advanced settings and the proxy ---

Vector3 EntityInteractionPoint::Resolve(const EntityController& target) const { return target.Owner().ToWorldPoint(position); }

// The yaw in degrees that looks from the point back to the object's origin: a point at x 1, z 0
// gives -90. Closer than 0.1 to the origin the direction means little, so the answer is 0.
float EntityInteractionPoint::rotation() const {
    if (position.x * position.x + position.z * position.z < 0.01f) return 0;
    return std::atan2(-position.x, -position.z) * 180.0f / 3.14159265358979f;
}

EntityController* EntityVisibilityProxy::controller() const {
    // The parent search is repeated only while nothing is cached.
    if (controller_.Get() == nullptr) controller_ = FindInParents<EntityController>(true);
    return dynamic_cast<EntityController*>(controller_.Get());
}

void EntityVisibilityProxy::OnVisibleChanged(bool visible) {
    if (EntityController* owner = controller()) owner->OnVisibleChanged(visible);
}

}  // namespace tamrows::client
