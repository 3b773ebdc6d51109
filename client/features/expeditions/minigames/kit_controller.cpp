/*
 * Runs the shared part of a mini-game level: resource counts, HUD counters, camera offset and
 * shake, popup texts and tap routing. StartInternal must come first, since it installs the
 * instance and the bridge that awards, boosters, sounds and the level's end go through. Awarding
 * and spending both pass through GetResourceCount and SetResourceCount, so boosters are handled in
 * one place. Each frame RouteTap turns the pointer state into start, update, tap or cancel calls
 * on the one handler that holds the tap.
 */
#include "client/features/expeditions/minigames/kit_controller.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <utility>

#include "client/features/expeditions/minigames/detail/kit_tap_status.h"
#include "client/gui/core/gui_context.h"
#include "client/gui/text/ltext.h"
#include "engine/input/input_state.h"
#include "shared/runtime/build_version.h"

namespace tamrows::client::minigame_kit {

namespace {

MinigameController* instance = nullptr;

// A cross-cast: a tap handler need not be a component, and the result is null when it is not.
engine::core::Component* AsComponent(ITapHandler* handler) { return dynamic_cast<engine::core::Component*>(handler); }

// Whether `ray` meets the flat collider on the handler's own object, in the plane z = its object's z.
bool IsRayHit(ITapHandler& handler, const engine::math::Ray& ray) {
    engine::core::Component* component = AsComponent(&handler);
    if (component == nullptr) return false;
    const auto* shape = component->Get<engine::physics::FlatShape>();
    if (shape == nullptr) return false;
    const engine::math::Plane plane({0, 0, 1}, component->Owner().Position());
    float distance = 0;
    // Written as a negated comparison so that a NaN distance is refused along with zero and
    // negative ones.
    if (!plane.Intersect(ray, distance) || !(distance > 0)) return false;
    const engine::math::Vector3 point = ray.PointAt(distance);
    return shape->Contains({point.x, point.y});
}

}  // namespace

std::array<engine::physics::Hit, MinigameController::kMaxTapHits> MinigameController::HitResults{};

MinigameController* MinigameController::Instance() { return instance; }

std::int32_t MinigameController::GetResourceCount(const MinigameResource& resource) {
    std::int32_t count = resourceCount.Get(&resource);
    if (resource.isBooster && bridge_ != nullptr) count += bridge_->GetBoosterCount(resource);
    return count;
}

void MinigameController::SetResourceCount(const std::shared_ptr<const MinigameResource>& resource, std::int32_t count) {
    if (resource == nullptr) return;
    if (!resource->isBooster || bridge_ == nullptr) {
        resourceCount.Set(resource, count);
        return;
    }
    // `count` is the wanted total, boosters included. With 3 boosters and 2 of its own the total
    // is 5: setting 4 leaves the boosters alone and keeps 4 - 3 = 1 of its own, while setting 1
    // consumes 3 - 1 = 2 boosters and leaves 0.
    const std::int32_t boosters = bridge_->GetBoosterCount(*resource);
    if (count < boosters) {
        bridge_->ConsumeBooster(*resource, boosters - count);
        resourceCount.Set(resource, 0);
    } else {
        resourceCount.Set(resource, count - boosters);
    }
}

engine::core::SceneObject* MinigameController::GetItemFlyTarget(const MinigameResource& resource) {
    for (std::size_t i = 0; i < hudResources.size(); ++i) {
        // Resources are matched by address, not by content, and the index pairs each counter with
        // the HUD entry at the same place in `awards`. An entry that is not there is passed over,
        // but a live entry without an icon ends the search with null.
        if (hudResources[i].resource.get() != &resource) continue;
        if (i >= awards.instances.size()) continue;
        MinigameHudResourceProgress* entry = awards.instances[i].Get();
        if (entry == nullptr) continue;
        engine::ui::SpriteImage* icon = entry->icon.Get();
        return icon != nullptr ? &icon->Owner() : nullptr;
    }
    return nullptr;
}

void MinigameController::AwardInstant(const MinigameItemStack& stack) {
    if (stack.resource == nullptr) return;
    // Reads and writes the total, so boosters cancel out: with 3 boosters and 2 of its own, an
    // award of 4 sets 9, which stores 6 as the level's own amount.
    SetResourceCount(stack.resource, GetResourceCount(*stack.resource) + stack.amount);
    PlayResourceCollectAnimation(stack);
}

void MinigameController::PlayResourceCollectAnimation(const MinigameItemStack& stack) {
    if (stack.resource == nullptr) return;
    engine::core::SceneObject* target = GetItemFlyTarget(*stack.resource);
    if (target == nullptr) return;
    // The fly target is the entry's icon, so the entry itself is looked up through the icon's
    // parents.
    if (auto* entry = target->FindInParents<MinigameHudResourceProgress>()) entry->PlayCollectAnimation();
}

void MinigameController::Award(const MinigameItemStack& stack, engine::core::SceneObject* source,
                               RewardSpawnAnimation animation) {
    if (bridge_ == nullptr || stack.resource == nullptr) return;
    float delay = 0;
    // The callback can run after this call has returned, so it holds an object reference that can
    // turn null and its own share of the resource, not `this` or `stack`.
    engine::core::ObjectRef<MinigameController> self(this);
    const std::shared_ptr<const MinigameResource> resource = stack.resource;
    bridge_->DropRewardIcon(source, stack, GetItemFlyTarget(*resource), animation, delay,
                            [self, resource](std::int32_t arrived) {
                                // Icons that land after the level's scene is gone count for nothing.
                                if (MinigameController* controller = self.Get()) controller->AwardInstant({resource, arrived});
                            });
}

void MinigameController::EndMinigame(std::int32_t result) {
    // Cleared before the bridge is called, so code it runs already sees the level as no longer
    // playing.
    isPlaying_ = false;
    if (bridge_ != nullptr) bridge_->EndMinigame(result, resourceCount);
}

bool MinigameController::TrySpend(const MinigameItemStack& stack) {
    if (stack.resource == nullptr) return false;
    const std::int32_t count = GetResourceCount(*stack.resource);
    // Checking before writing means a refused spend leaves both the own amount and the boosters
    // untouched.
    if (count < stack.amount) return false;
    SetResourceCount(stack.resource, count - stack.amount);
    return true;
}

bool MinigameController::IsEnough(const MinigameItemStack& stack) {
    return stack.resource != nullptr && GetResourceCount(*stack.resource) >= stack.amount;
}

korv::Task<void> MinigameController::StartInternal(std::shared_ptr<IMinigameBridge> bridge, const std::string&) {
    instance = this;
    bridge_ = std::move(bridge);
    isPlaying_ = true;
    // The HUD entries are filled only when the list has a blueprint to build them from.
    if (awards.GetBlueprint() != nullptr) awards.SetData(hudResources);
    if (engine::core::SceneObject* text = animatedText.Get()) text->SetActive(false);
    return korv::Task<void>::Completed();
}

void MinigameController::PlayAwardSound(const MinigameItemStack&) {
    if (bridge_ == nullptr) return;
    bridge_->VibratePeek();
    bridge_->PlaySoundUi(defaultAwardSound, true);
}

void MinigameController::DisplayPopupText(engine::math::Vector3 position, korv::localization::LStringPtr text) {
    engine::core::SceneObject* floating = animatedText.Get();
    if (floating == nullptr) return;
    floating->SetActive(true);
    if (auto* label = floating->FindInChildren<LText>()) label->SetText(std::move(text));
    // The one floating object is reused, so a new popup replaces the text and place of the one
    // before. Its position is set in its parent's space because localPosition is relative to the
    // parent.
    floating->localPosition = WorldPositionToUiLocalPosition(position, floating->Parent());
    animatedTextAnimation.Play();
}

engine::math::Vector3 MinigameController::WorldPositionToUiLocalPosition(
    engine::math::Vector3 position, const engine::core::SceneObject* container) const {
    return (container != nullptr ? *container : Owner()).ToLocalPoint(position);
}

void MinigameController::SetCameraDelta(float x, float y) {
    engine::view::Camera* camera = mainCamera.Get();
    if (camera == nullptr) return;
    engine::core::SceneObject& object = camera->Owner();
    const engine::math::Quaternion rotation = object.Rotation();
    const engine::math::Vector3 offset = rotation * engine::math::Vector3{1, 0, 0} * x +
                                         rotation * engine::math::Vector3{0, 1, 0} * y;
    // Only the difference from the last offset is applied, so camera moves made elsewhere survive.
    // In an unrotated camera, going from x = 2 to x = 3 moves it by 1, and a later (0, 0) moves it
    // back by 3. The offset is kept in world space, so the old one is removed exactly even if the
    // camera has turned since.
    object.SetPosition(object.Position() + (offset - cameraDelta_));
    cameraDelta_ = offset;
}

void MinigameController::ShakeCamera(float amplitude, float frequency, float amplitudeDamp) {
    GuiContext* context = GuiContext::Existing();
    if (context == nullptr) return;
    // Stopping a shake midway leaves its last offset applied; the new shake's first SetCameraDelta
    // replaces it, so offsets do not add up.
    context->routines().Stop(shake_);
    static std::mt19937 random{std::random_device{}()};
    const float angle = std::uniform_real_distribution<float>(0, 2 * std::numbers::pi_v<float>)(random);
    shake_ = context->routines().Start(*this, Shake(amplitude, frequency * 2 * std::numbers::pi_v<float>, amplitudeDamp,
                                                    std::cos(angle), std::sin(angle)));
}

engine::loop::RoutineTask MinigameController::Shake(float amplitude, float angularSpeed, float amplitudeDamp, float dx,
                                                   float dy) {
    float phase = 0;
    // The amplitude falls linearly, so the shake lasts about amplitude / amplitudeDamp seconds:
    // 0.5 with a damp of 1 takes half a second. It needs a positive damp to end by itself.
    while (amplitude > 0) {
        const float step = GuiContext::Current().clock().frameDuration;
        phase += step * angularSpeed;
        const float swing = std::sin(phase) * amplitude;
        SetCameraDelta(dx * swing, dy * swing);
        amplitude -= step * amplitudeDamp;
        co_yield engine::loop::NextFrame{};
    }
    // The last swing is usually not zero, so the offset is taken off explicitly to bring the
    // camera back to its base.
    SetCameraDelta(0, 0);
}

bool MinigameController::IsInCameraView(engine::math::Vector3 position) const {
    const engine::view::Camera* camera = mainCamera.Get();
    if (camera == nullptr) return false;
    const engine::math::Vector3 viewport = camera->WorldToViewport(position);
    // One screen of margin on each side: -1 to 2 on both axes.
    return viewport.x >= -1 && viewport.x <= 2 && viewport.y >= -1 && viewport.y <= 2;
}

ITapHandler* MinigameController::GetOverriddenTapHandler(ITapHandler* handler, const engine::math::Ray&) {
    return handler;
}

void MinigameController::OnDestroying() {
    // If another controller has already become the instance, destroying this one must not clear
    // it.
    if (instance == this) instance = nullptr;
}

void MinigameController::OnFrame() {
    if (korv::BuildVersion::Debug) ApplyDeveloperControls();
    RouteTap(detail::ReadKitTapStatus());
}

void MinigameController::ApplyDeveloperControls() {
    GuiContext* context = GuiContext::Existing();
    if (context == nullptr || !context->input) return;
    const engine::input::InputState& input = context->input();
    // The scale is set every frame, so releasing the key returns time to normal speed; Left Shift
    // wins when both keys are held.
    const float scale = input.KeyHeld(engine::input::Key::LeftShift) ? 10.0f
                        : input.KeyHeld(engine::input::Key::LeftControl) ? 0.05f
                                                                          : 1.0f;
    context->loop().clock.SetTimeScale(scale);
}

void MinigameController::RouteTap(const detail::KitTapStatus& tap) {
    const engine::view::Camera* camera = mainCamera.Get();
    // A position at practically (0, 0) stands for no pointer. In such a frame no tap starts or
    // updates, and one that ends is cancelled instead of delivered.
    const bool usable = camera != nullptr && SquaredLength(tap.screenPosition) >= 1e-10f;
    const engine::math::Ray ray = usable ? camera->ScreenToRay(tap.screenPosition) : engine::math::Ray();
    ITapHandler* holder = Holder();
    // UI blocks only the start of a tap; one already held keeps getting updates while the pointer
    // is over UI.
    if (usable && tap.startedThisFrame && !tap.isBlockedByUi) {
        StartTap(ray);
    } else if (tap.active && usable && holder != nullptr) {
        // A handler gives the tap up by returning false. It is cancelled first, and then the same
        // press is offered to whatever lies under the pointer now.
        if (!holder->OnTapUpdate(ray, IsRayHit(*holder, ray))) {
            holder->OnTapCanceled();
            Hold(nullptr);
            StartTap(ray);
        }
    }
    // Read again because the steps above may have changed or destroyed the holder. A tap that
    // starts and ends in the same frame thus gets both its start and its end.
    holder = Holder();
    if (tap.endedThisFrame && holder != nullptr) {
        // Released before the callbacks, so the handler already finds no tap held and can start
        // other work or destroy itself.
        Hold(nullptr);
        if (usable && (filter == nullptr || filter->FilterTap(*holder, ray))) {
            holder->OnTap(ray);
        } else {
            holder->OnTapCanceled();
        }
    }
}

void MinigameController::StartTap(const engine::math::Ray& ray) {
    ITapHandler* handler = FindTapHandler(ray);
    // The handler is made the holder before OnTapStart, so it already counts as the current one
    // inside that call.
    Hold(handler);
    if (handler != nullptr) (void)handler->OnTapStart(ray);
}

ITapHandler* MinigameController::FindTapHandler(const engine::math::Ray& ray) {
    // The ray has no length limit and tests every layer, but no more than kMaxTapHits hits are
    // written to the shared array.
    const int count = engine::physics::RayQueries::CastFlat(ray, std::numeric_limits<float>::infinity(),
                                                            engine::content::LayerSet{0xFFFFFFFFu}, HitResults);
    ITapHandler* best = nullptr;
    int bestPriority = 0;
    for (int i = 0; i < count; ++i) {
        auto* handler = HitResults[static_cast<std::size_t>(i)].shape->FindInParents<ITapHandler>();
        if (handler == nullptr) continue;
        const int priority = handler->tapPriority();
        // The strict comparison keeps the earlier hit on a tie: priorities 0, 5, 5 choose the
        // second. The null test lets a first handler with a negative priority in.
        if (best == nullptr || priority > bestPriority) {
            best = handler;
            bestPriority = priority;
        }
    }
    // The override is asked even when nothing was hit, so a level can supply a handler for an
    // empty spot. The filter then judges the handler that came out of it.
    best = GetOverriddenTapHandler(best, ray);
    if (best != nullptr && filter != nullptr && !filter->FilterTapStart(*best, ray)) return nullptr;
    return best;
}

// Callers go through this instead of the raw pointer. A handler that is not a component has no
// liveness check, so it must outlive the tap it holds.
ITapHandler* MinigameController::Holder() const {
    if (currentInputTapHandler_ == nullptr) return nullptr;
    // A handler that is a component may have been destroyed while it held the tap.
    if (holderIsComponent_ && holderComponent_.Get() == nullptr) return nullptr;
    return currentInputTapHandler_;
}

void MinigameController::Hold(ITapHandler* handler) {
    currentInputTapHandler_ = handler;
    engine::core::Component* component = handler != nullptr ? AsComponent(handler) : nullptr;
    // The flag tells a handler that never was a component from one whose component is gone, since
    // the reference is null in both cases.
    holderIsComponent_ = component != nullptr;
    holderComponent_ = component;
}

}  // namespace tamrows::client::minigame_kit
