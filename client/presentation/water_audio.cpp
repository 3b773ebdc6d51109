/*
 * Finds the registered water surface nearest the view focus and keeps one looping source playing
 * there. The routine repeats a pass: examine the surfaces one frame at a time, change the clip if
 * the nearest one has another loop, perhaps play a random sound, move the source, fade in and
 * sleep. Surfaces and the component itself can disappear while it is suspended, so pointers are
 * checked again after a yield before they are used.
 */
#include "client/presentation/water_audio.h"

#include <algorithm>
#include <limits>

#include "client/gui/core/gui_context.h"
#include "client/kernel/engine_seams.h"
#include "client/presentation/main_audio.h"
#include "client/presentation/detail/frame_values.h"
#include "client/presentation/presentation_services.h"

namespace tamrows::client {

namespace {

// Enough for comparing distances without a square root: (3, 4) gives 25.
float LengthSquared(engine::math::Vector2 v) { return v.x * v.x + v.y * v.y; }

}  // namespace

void WaterAudio::RegisterWater(IWaterSurface& source) {
    // A second registration of the same surface is ignored. The list does not own the surfaces.
    if (std::find(waters_.begin(), waters_.end(), &source) == waters_.end()) waters_.push_back(&source);
}

void WaterAudio::UnregisterWater(IWaterSurface& source) { std::erase(waters_, &source); }

engine::loop::RoutineTask WaterAudio::Coroutine() {
    // The routine runs on another object and may outlive this component, so after a suspension it
    // reaches its members through this reference.
    const engine::core::ObjectRef<WaterAudio> self(this);
    AssetReference<AudioClip> current;
    float timeLeft = 0;
    auto registered = [&self](IWaterSurface* surface) {
        WaterAudio* water = self.Get();
        return water != nullptr && std::find(water->waters_.begin(), water->waters_.end(), surface) != water->waters_.end();
    };
    auto source = [&self]() -> engine::audio::Source* {
        WaterAudio* water = self.Get();
        return water != nullptr ? water->waterAudio.Get() : nullptr;
    };
    for (;;) {
        if (self.Get() == nullptr) co_return;
        const PresentationServices& services = PresentationServices::Current();
        const engine::math::Vector2 focus = services.worldFocusViewPos();
        IWaterSurface* nearest = nullptr;
        engine::math::Vector2 nearestView{};
        float best = std::numeric_limits<float>::infinity();
        // Going backwards by index tolerates changes between frames: a removal can make the scan
        // see a surface twice but not skip one, and a new surface waits for the next pass.
        for (std::size_t i = self->waters_.size(); i-- > 0;) {
            if (self.Get() == nullptr) co_return;
            if (i >= self->waters_.size()) continue;
            IWaterSurface* surface = self->waters_[i];
            const auto& outline = surface->control();
            if (!outline.empty()) {
                // The focus is projected onto the water's own plane before it is clamped to the
                // outline.
                const engine::math::Vector3 world = services.viewToWorld(focus, outline.front().y);
                const engine::math::Vector2 view = services.worldToViewPos(services.clampToPolygon(outline, world));
                const float distance = LengthSquared(view - focus);
                // The strict comparison keeps the surface examined first on a tie, which is the
                // one later in the list.
                if (distance < best) {
                    best = distance;
                    nearest = surface;
                    nearestView = view;
                }
            }
            co_yield engine::loop::NextFrame{};
        }
        // The last yield of the scan may have outlasted the surface. If the component is gone too,
        // this leads to the branch below and the routine ends on the next pass.
        if (nearest != nullptr && !registered(nearest)) nearest = nullptr;
        if (nearest == nullptr) {
            while (engine::audio::Source* s = source()) {
                if (s->volume() <= 0) break;
                // Falls by the frame time, so a full fade takes 1 in total: 50 frames at 0.02. The
                // source is not stopped and current is kept, so returning to the same loop only
                // fades it in again.
                s->SetVolume(std::max(0.0f, s->volume() - detail::FrameTime()));
                co_yield engine::loop::NextFrame{};
            }
            co_yield engine::loop::Seconds(1);
            continue;
        }
        if (!(nearest->sound() == current)) {
            current = nearest->sound();
            // Loading starts before the fade-out so that the two overlap; the clip is swapped only
            // once the source is silent.
            auto load = current.Load();
            while (engine::audio::Source* s = source()) {
                if (s->volume() <= 0) break;
                s->SetVolume(std::max(0.0f, s->volume() - detail::FrameTime()));
                co_yield engine::loop::NextFrame{};
            }
            while (!load.IsCompleted()) co_yield engine::loop::NextFrame{};
            if (engine::audio::Source* s = source()) {
                const std::shared_ptr<AudioClip> clip = load.IsFaulted() ? nullptr : load.GetResult();
                s->clip = clip ? clip->clip : nullptr;
                s->loop = true;
                s->Play();
            }
            // Frames went by during the fade and the load, so nearest may no longer exist.
            if (!registered(nearest)) continue;
        }
        const engine::math::Vector3 point = services.viewToWorld(nearestView, 0);
        // Each pass counts as one second, for the sleep at its end. A drawn delay of 2.5 goes 1.5,
        // 0.5, −0.5, so the sound comes on the third pass after; starting from 0, the first pass
        // plays one at once.
        timeLeft -= 1;
        if (timeLeft <= 0 && nearest->randomSounds() != nullptr) {
            if (MainAudio* audio = MainAudio::Instance()) audio->PlayWorld(point, nearest->randomSounds(), -1);
            timeLeft = detail::RandomIn(nearest->randomSoundDelay());
        }
        if (engine::audio::Source* s = source()) s->Owner().SetPosition(point);
        while (engine::audio::Source* s = source()) {
            if (s->volume() >= 1) break;
            s->SetVolume(std::min(1.0f, s->volume() + detail::FrameTime()));
            // Leaves as soon as full volume is reached, without spending one more frame.
            if (s->volume() >= 1) break;
            co_yield engine::loop::NextFrame{};
        }
        co_yield engine::loop::Seconds(1);
    }
}

}  // namespace tamrows::client
