#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "client/kernel/delegate.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/color.h"
#include "shared/framework/core/task.h"

namespace engine::ui {
class UiGraphic;
}

namespace tamrows::client {

// One registered tween: its duration (scaled seconds), its start (scaled time plus the delay), the
// lerp taking the keep factor, and the completion source (none when no task was asked for).
struct TweenInfo {
    float duration = 0;
    double start = 0;
    std::function<void(float)> lerp;
    std::optional<korv::TaskCompletionSource<bool>> finish;
};

// The client's static tween engine for UI values: at most one tween per owner component, stepped
// once per frame by the frame schedule after its OnUpdate event. A lerp receives the keep factor
// k, the fraction of the remaining difference to keep: it sets its value to
// target + clamp(k, 0, 1) × (current − target); k = 0 lands on the target. A replaced or stopped
// tween lands on its target at once and its task yields false; one that ends by time, by an
// inactive or disabled owner or by an exception yields true. A destroyed owner's tween is dropped
// without a last call. Registrations made during a step take effect after it, in call order. Time
// is the installed GUI context's clock. Main thread.
class SimpleTween {
public:
    // Registers `tween` (none: stop) for `owner`; the task when `needTask`, else an invalid task.
    static korv::Task<bool> Tween(engine::core::Component& owner, std::function<void(float)> tween, float duration,
                                  float delay = 0, bool needTask = false);
    // Tweens the graphic's red, green and blue towards `color` in 0.2 s (its alpha stays).
    static void TweenColor(engine::ui::UiGraphic& graphic, engine::math::Color color);
    // Tweens only the graphic's alpha towards `alpha` in 0.2 s.
    static void TweenAlpha(engine::ui::UiGraphic& graphic, float alpha);
    // A running tween of `owner` jumps to its end and is removed; nothing without one.
    static void StopTween(engine::core::Component& owner);
    // The per-frame step (the frame schedule's tween hook).
    static void UpdateTweens();
    // The frame schedule's tween hook calling UpdateTweens; every call gives an equal callback. The
    // engine marks it idle while no tween is registered, so an idle GUI lets the frame step sleep.
    static const Action& Hook();

    // The number of registered tweens.
    static std::size_t Count();
    // Drops every tween without calling it (a new context, tests).
    static void Reset();

    // An owner's identity: its table slot and generation, which outlive the component.
    struct OwnerKey {
        const engine::core::ObjectTable* table = nullptr;
        std::uint32_t slot = 0;
        std::uint32_t generation = 0;
        friend bool operator==(const OwnerKey&, const OwnerKey&) = default;
    };

private:
    static void DoAddTween(const OwnerKey& owner, TweenInfo info);
};

}  // namespace tamrows::client
