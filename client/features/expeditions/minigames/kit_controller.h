#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include <boost/describe/class.hpp>

#include "client/features/expeditions/minigames/detail/kit_tap_status.h"
#include "client/features/expeditions/minigames/minigame_bridge.h"
#include "client/features/expeditions/minigames/minigame_hud_resource_progress.h"
#include "client/features/expeditions/minigames/minigame_resource.h"
#include "client/features/expeditions/minigames/tap_handler.h"
#include "client/gui/components/simple_list.h"
#include "client/gui/components/ui_animations.h"
#include "client/kernel/reward_spawn_plan.h"
#include "client/presentation/audio_clip.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/loop/routine_runner.h"
#include "engine/math/shapes.h"
#include "engine/math/vector.h"
#include "engine/physics/shapes.h"
#include "engine/view/camera.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lstring.h"

namespace tamrows::client::minigame_kit {

// The base controller of a mini-game level: an engine component on a root object of the level's
// scene. It keeps the level's resource counts and its goal counters on the HUD, awards resources
// with flying icons, routes the pointer to the level's tap handlers once a frame, offsets and
// shakes the level's camera and shows floating texts; it reaches the game only through the bridge
// it is started with. A level derives its own controller from tamrows::client::MinigameController<T>
// (which derives from this class and adds the typed instance and the level's StartMinigame).
// Authored: `mainCamera`, `hudResources`, `awards`, `animatedText`, `animatedTextAnimation`,
// `defaultAwardSound`. Main thread.
class MinigameController : public engine::core::Component {
public:
    // The number of flat hits one tap looks at.
    static constexpr int kMaxTapHits = 10;

    // The level's camera (the game makes it the world's main camera while the level runs).
    engine::core::ObjectRef<engine::view::Camera> mainCamera;
    // The goal counters, one per HUD entry: resource and target amount.
    std::vector<MinigameItemStack> hudResources;
    // The HUD entries, filled from `hudResources` when the level starts.
    SimpleList<MinigameHudResourceProgress> awards;
    // The floating text (its child holds the LText) and the animation it plays.
    engine::core::ObjectRef<engine::core::SceneObject> animatedText;
    UIAnimationReference animatedTextAnimation;
    std::shared_ptr<const AudioClip> defaultAwardSound;
    // The level's own resource counts (boosters from the inventory not included).
    MinigameResourceCounts resourceCount;
    // Optional filter of taps (set by in-level tutorial steps or the level).
    std::shared_ptr<ITapFilter> filter;

    // The controller of the running level (from its start to its destruction), or null.
    static MinigameController* Instance();

    bool isPlaying() const { return isPlaying_; }
    // The bridge the level was started with, or null before the start.
    IMinigameBridge* bridge() const { return bridge_.get(); }
    // The camera offset currently applied (SetCameraDelta).
    engine::math::Vector3 cameraDelta() const { return cameraDelta_; }
    // The handler holding the current tap, or null (also once a component holding it is destroyed).
    ITapHandler* currentInputTapHandler() const { return Holder(); }

    // The level's count of `resource`: its own amount, plus the bridge's booster count for a booster.
    virtual std::int32_t GetResourceCount(const MinigameResource& resource);
    // Sets the count of `resource`. For a booster the level's own amount is used up first: below
    // the booster count the difference is consumed from the boosters and the own amount becomes 0.
    virtual void SetResourceCount(const std::shared_ptr<const MinigameResource>& resource, std::int32_t count);
    // The icon object of the first HUD entry counting `resource`, or null.
    virtual engine::core::SceneObject* GetItemFlyTarget(const MinigameResource& resource);
    // Adds the stack to the count at once and plays the HUD entry's collect animation.
    virtual void AwardInstant(const MinigameItemStack& stack);
    // The collect animation of the HUD entry the stack's icons fly to, when there is one.
    virtual void PlayResourceCollectAnimation(const MinigameItemStack& stack);
    // Flies the stack's icons from `source` to its HUD entry; the count rises as they land.
    virtual void Award(const MinigameItemStack& stack, engine::core::SceneObject* source,
                       RewardSpawnAnimation animation = RewardSpawnAnimation::Drop);
    // Ends the level with `result` (MinigameCompletionResult), reporting the level's own counts.
    virtual void EndMinigame(std::int32_t result);
    // Takes the stack from the count when there is enough (true); else changes nothing (false).
    virtual bool TrySpend(const MinigameItemStack& stack);
    virtual bool IsEnough(const MinigameItemStack& stack);
    // The game's start of the level: becomes the instance, keeps the bridge, starts playing, fills
    // the HUD entries and hides the floating text. The base's task is already completed.
    virtual korv::Task<void> StartInternal(std::shared_ptr<IMinigameBridge> bridge, const std::string& variant);
    // A peek vibration and the default award sound.
    virtual void PlayAwardSound(const MinigameItemStack& stack);
    // Shows `text` floating at the world position.
    virtual void DisplayPopupText(engine::math::Vector3 position, korv::localization::LStringPtr text);
    // The world position in the local space of `container` (null: of the controller's own object).
    engine::math::Vector3 WorldPositionToUiLocalPosition(engine::math::Vector3 position,
                                                         const engine::core::SceneObject* container = nullptr) const;

    // Moves the camera to its base position plus camera right × x + camera up × y.
    void SetCameraDelta(float x, float y);
    // Starts a camera shake (stopping a running one) in a random direction: amplitude falls by
    // `amplitudeDamp` a second, the camera oscillating `frequency` times a second.
    void ShakeCamera(float amplitude, float frequency = 6, float amplitudeDamp = 1);
    // Whether the position lies in the camera's view with a margin of one screen on each side
    // (viewport coordinates −1 to 2 on both axes).
    bool IsInCameraView(engine::math::Vector3 position) const;

    // The handler a tap goes to instead of `handler` (null: none); the base gives it unchanged.
    virtual ITapHandler* GetOverriddenTapHandler(ITapHandler* handler, const engine::math::Ray& ray);
    void SetTapFilter(std::shared_ptr<ITapFilter> value) { filter = std::move(value); }

    // Clears the instance when it is this controller.
    void OnDestroying() override;
    // The per-frame hook: the developer controls, then the tap routing.
    void OnFrame() override;

protected:
    MinigameController() = default;
    MinigameController(const MinigameController&) = default;

    // One frame's tap routing over the pointer state `tap` (the per-frame hook's second half).
    void RouteTap(const detail::KitTapStatus& tap);

private:
    // Starts a tap on the best handler under `ray` (it holds the tap).
    void StartTap(const engine::math::Ray& ray);
    // The highest-priority handler under `ray` after the override and the filter, or null.
    ITapHandler* FindTapHandler(const engine::math::Ray& ray);
    ITapHandler* Holder() const;
    void Hold(ITapHandler* handler);
    // Developer builds: Left Shift runs time 10 times faster, Left Control 20 times slower.
    void ApplyDeveloperControls();
    engine::loop::RoutineTask Shake(float amplitude, float angularSpeed, float amplitudeDamp, float dx, float dy);

    bool isPlaying_ = false;
    std::shared_ptr<IMinigameBridge> bridge_;
    engine::loop::RoutineHandle shake_;
    engine::math::Vector3 cameraDelta_{};
    ITapHandler* currentInputTapHandler_ = nullptr;
    engine::core::ObjectRef<engine::core::Component> holderComponent_;
    bool holderIsComponent_ = false;
    static std::array<engine::physics::Hit, kMaxTapHits> HitResults;

public:
    // The fields a level's scene file sets (a level describes its own class with this one as its
    // base). `hudResources` and `defaultAwardSound` have no file form: the level sets them in code
    // before its start.
    BOOST_DESCRIBE_CLASS(MinigameController, (), (mainCamera, awards, animatedText, animatedTextAnimation), (), ())
};

}  // namespace tamrows::client::minigame_kit
