/*
 * Runs a world object that opens with one tap once its gate node is completed, and can also open
 * itself. A tap and the automatic opening both end in the inherited Clear; they differ in that the
 * tap passes the configured cost, while the automatic path runs only when there is none. Spawning
 * offers a shared queue entry that later calls back into ShowScreen, and camera visibility starts
 * and stops a looping idle routine. Gate, cost and cleared state are read anew at each decision,
 * so nothing here has to be updated when progress changes. Destruction must withdraw the routine,
 * the queue entry and the visibility tracking.
 */
#include "client/world_objects/clearing/common_clearable_entity_behaviour.h"

#include <algorithm>

#include "client/gui/core/gui_context.h"
#include "client/gui/core/screen_controller.h"
#include "client/kernel/engine_seams.h"
#include "client/kernel/utils.h"
#include "client/presentation/simple_animation.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/game_scene.h"
#include "client/world/world_controller.h"
#include "client/world/world_services.h"
#include "client/world_objects/detail/engine_wait.h"
#include "client/world_objects/detail/lock_hold.h"
#include "engine/anim/clip.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/profile/awaitable_extensions.h"

namespace tamrows::client {

namespace {

// The pop-up queue keeps its entries by shared pointer, the scene keeps the behaviour: the entry
// forwards to the behaviour while it lives and shows nothing once it is gone.
class AutoOpenEntry final : public IShowLaterScreen {
public:
    explicit AutoOpenEntry(CommonClearableEntityBehaviour& behaviour) : behaviour_(&behaviour) {}
    korv::Task<void> ShowScreen() override {
        CommonClearableEntityBehaviour* behaviour = behaviour_.Get();
        return behaviour != nullptr ? behaviour->ShowScreen() : korv::Task<void>::Completed();
    }
    // The queue may still ask for a priority after the behaviour is gone; 0 is the answer then.
    std::int32_t screenPriority() const override {
        const CommonClearableEntityBehaviour* behaviour = behaviour_.Get();
        return behaviour != nullptr ? behaviour->screenPriority() : 0;
    }

private:
    engine::core::ObjectRef<CommonClearableEntityBehaviour> behaviour_;
};

// Linear between the bounds: with 3 and 6, a random value of 0.5 gives 4.5.
float Between(float min, float max) { return min + (max - min) * Engine::RandomValue(); }

// The idle clip repeated while the object is on camera: a first random share of the longest
// pause, then the clip and a random pause (plus the clip's length) forever. The engine's renderers
// carry no camera visibility of their own, so the clip plays whenever the animation still exists;
// the visibility tracker already stops the routine off camera.
engine::loop::RoutineTask IdleRoutine(engine::core::ObjectRef<CommonClearableEntityBehaviour> self) {
    // The reference is resolved again after each wait, because the object can be destroyed while
    // the routine is suspended. A raw pointer kept across a co_yield could dangle.
    const CommonClearableEntityBehaviour* start = self.Get();
    if (start == nullptr) co_return;
    // With the range 3 to 6 and a random value of 0.5 the first wait is 3 seconds, so objects that
    // come on camera together do not all play at once.
    co_yield engine::loop::Seconds(Engine::RandomValue() * start->idleRepeatRange.max);
    for (;;) {
        CommonClearableEntityBehaviour* behaviour = self.Get();
        if (behaviour == nullptr || !behaviour->idleAnimationClip) co_return;
        const SimpleAnimationBase::ClipPtr clip = behaviour->idleAnimationClip;
        if (SimpleAnimation* animation = behaviour->animation.Get()) animation->Play(clip, {}, true);
        // The clip's length is added because the wait begins as the clip starts: a 2 second clip
        // with a drawn pause of 4.5 waits 6.5 seconds, leaving 4.5 of rest.
        co_yield engine::loop::Seconds(Between(behaviour->idleRepeatRange.min, behaviour->idleRepeatRange.max) + clip->length);
    }
}

}  // namespace

// The idle routine handle and the queue entry are left out on purpose: both belong to the source
// object, and a copied entry would open the source instead of the copy.
CommonClearableEntityBehaviour::CommonClearableEntityBehaviour(const CommonClearableEntityBehaviour& other)
    : ClearableEntityBehaviour(other),
      IEntityTapHandler(other),
      IEntityViewHandler(other),
      IEntityCameraVisibilityTracker(other),
      IShowLaterScreen(other),
      gateNode(other.gateNode),
      message(other.message),
      openedMessage(other.openedMessage),
      openedViewState(other.openedViewState),
      idleAnimationClip(other.idleAnimationClip),
      idleRepeatRange(other.idleRepeatRange) {}

CommonClearableEntityBehaviour::~CommonClearableEntityBehaviour() = default;

// Without a config the list is empty, which OnSpawn and ShowScreen read as free of charge.
std::vector<configs::ItemStack> CommonClearableEntityBehaviour::cost() const {
    const std::shared_ptr<configs::CommonClearableObjectData> data = clearableData();
    return data ? data->cost : std::vector<configs::ItemStack>();
}

bool CommonClearableEntityBehaviour::canOpen() const {
    return gateNode == nullptr || WorldServices::Current().expeditionNodeCompleted(*gateNode);
}

// The base rule refuses a cleared object; the second test keeps it in the world when there is an
// opened view to show.
bool CommonClearableEntityBehaviour::shouldSpawn() const {
    if (ClearableEntityBehaviour::shouldSpawn()) return true;
    return !openedViewState.empty() && cleared();
}

std::optional<std::string> CommonClearableEntityBehaviour::GetOverriddenViewState() const {
    if (cleared()) return openedViewState;
    return std::nullopt;
}

std::shared_ptr<configs::SceneObjectData> CommonClearableEntityBehaviour::GetSceneData() const {
    return PrerequisiteRecord(id(), gateNode);
}

std::optional<std::string> CommonClearableEntityBehaviour::Validate() const {
    if (auto problem = Utils::ValidateLocKey(&message)) return problem;
    return Utils::ValidateLocKey(&openedMessage);
}

void CommonClearableEntityBehaviour::ShowKey(const korv::localization::Lkey<>& key) {
    if (!key.empty()) ShowMessage(key, false);
}

// The order of the tests matters: an opened object usually still passes canOpen, so its message
// has to be tried before the clear.
void CommonClearableEntityBehaviour::Tap(engine::ui::PointerData* pointer) {
    EntityBehaviour::Tap(pointer);
    if (cleared() && !openedMessage.empty()) {
        ShowKey(openedMessage);
    } else if (canOpen()) {
        AwaitableExtensions::Eat(Clear(true, ClearAnimationMode::Skipped, cost()));
    } else {
        ShowKey(message);
    }
}

// The conditions are tested again here because the queue runs this some time after OnSpawn offered
// it, and a tap may have opened the object in between.
korv::Task<void> CommonClearableEntityBehaviour::ShowScreen() {
    if (cleared() || !canOpen() || !cost().empty()) co_return;
    // Taken before the wait, so that the code after it can tell whether the object still exists.
    const engine::core::ObjectRef<CommonClearableEntityBehaviour> self(this);
    float duration = 0;
    if (WorldController* world = WorldController::Instance()) {
        duration = world->cameraController.MoveCameraTo(centerInWorldSpace(), -1, engine::math::Vector2{0, 0});
    }
    (void)co_await detail::WaitEngineSeconds(*this, duration);
    CommonClearableEntityBehaviour* behaviour = self.Get();
    if (behaviour == nullptr) co_return;
    // Held until the coroutine ends, so the screen stays locked through the whole clear and is
    // released on every way out.
    const detail::LockHold lock(ScreenController::LockScreen());
    co_await behaviour->Clear(true, ClearAnimationMode::Skipped, {});
}

// Clearing the handle makes a second call harmless; it is dropped even when no GUI context is left
// to stop the routine in.
void CommonClearableEntityBehaviour::StopIdle() {
    if (!awaitIdleAnimWrapper) return;
    if (GuiContext* context = GuiContext::Existing()) context->routines().Stop(awaitIdleAnimWrapper);
    awaitIdleAnimWrapper = {};
}

void CommonClearableEntityBehaviour::OnBecameVisible() {
    if (animation.Get() == nullptr || !idleAnimationClip) return;
    // Stops a routine that is still running, so that repeated visibility calls never leave two
    // loops playing the same clip.
    StopIdle();
    if (GuiContext* context = GuiContext::Existing()) {
        awaitIdleAnimWrapper = context->routines().Start(*this, IdleRoutine(engine::core::ObjectRef<CommonClearableEntityBehaviour>(this)));
    }
}

void CommonClearableEntityBehaviour::OnBecameInvisible() { StopIdle(); }

void CommonClearableEntityBehaviour::OnAttach(GameScene& scene) {
    ClearableEntityBehaviour::OnAttach(scene);
    // Paired with the removal in OnDestroying; the tracker calls are what start and stop the idle
    // routine.
    if (EntityController* entity = controller()) entity->AddVisibilityTracker(*this);
}

void CommonClearableEntityBehaviour::OnSpawn() {
    // Only a gated object opens itself: with no gateNode, canOpen is true as well, but the object
    // waits for a tap.
    if (gateNode != nullptr && cost().empty() && !cleared() && canOpen()) OfferAutoOpen();
    ClearableEntityBehaviour::OnSpawn();
}

// Reusing one entry lets the queue recognise a repeated offer, and gives OnDestroying the same
// pointer to remove.
void CommonClearableEntityBehaviour::OfferAutoOpen() {
    if (!autoOpen_) autoOpen_ = std::make_shared<AutoOpenEntry>(*this);
    AutoScreens::ShowLater(autoOpen_, true, false);
}

// The object's own registrations are undone before the base teardown, while the controller can
// still be reached.
void CommonClearableEntityBehaviour::OnDestroying() {
    StopIdle();
    if (autoOpen_) AutoScreens::RemoveAutoScreen(autoOpen_);
    if (EntityController* entity = controller()) entity->RemoveVisibilityTracker(*this);
    ClearableEntityBehaviour::OnDestroying();
}

// The config is filled in before the base attach, so cost() already has its data there. One set
// beforehand by code is kept.
void SimpleRestorableEntityBehaviour::OnAttach(GameScene& scene) {
    if (!config) {
        if (const auto data = scene.attachedSceneData.Get()) config = data->GetEntityData<configs::MapRestorationObject>(static_cast<std::int32_t>(id()));
    }
    CommonClearableEntityBehaviour::OnAttach(scene);
}

}  // namespace tamrows::client
