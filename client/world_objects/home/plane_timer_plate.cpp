/*
 * Shows one digit by shifting the texture of a private material copy and playing the flip
 * animation. SetTime makes the copy on first use, and OnDestroying gives the display its shared
 * material back.
 */
#include "client/world_objects/home/plane_timer_plate.h"

#include <exception>
#include <string>

#include "engine/render/shader.h"
#include "shared/framework/core/logger.h"

namespace tamrows::client {

void PlaneTimerPlate::TakeMaterial() {
    engine::render::Display* display = renderer.Get();
    if (display == nullptr || display->materials.empty() || display->materials.front() == nullptr) return;
    // The plate changes its offset on a copy, so plates sharing one material show their own digits.
    shared_ = display->materials.front();
    material_ = std::make_unique<engine::render::Material>(*shared_);
    // The display holds a plain pointer while the plate owns the copy.
    display->materials.front() = material_.get();
}

void PlaneTimerPlate::SetTime(std::int32_t number) {
    try {
        // A failed attempt leaves material_ null, so the next call tries again; the warning is
        // logged once.
        if (!material_) TakeMaterial();
        if (!material_ || !animation) {
            if (!reported_) {
                reported_ = true;
                korv::Logger::Current().LogWarning("[PlaneTimerPlate] No material or flip animation on " + Owner().name +
                                                   ": the digit stays as it was");
            }
            return;
        }
        // The first digit is applied even if it equals the initial prev_, and without a flip.
        if (number == prev_ && !first_) return;
        static const int mainTex = engine::render::PropertyId("_MainTex");
        // Digit 0 gives offset 0.1 and digit 9 gives 1.0.
        material_->SetTextureOffset(mainTex, {static_cast<float>(number + 1) / 10.0f, 0.0f});
        prev_ = number;
        if (!first_ && Owner().ActiveInHierarchy()) animation->Play();
        first_ = false;
    } catch (const std::exception& error) {
        korv::Logger::Current().LogError(std::string("[PlaneTimerPlate] Setting the digit failed: ") + error.what());
    }
}

void PlaneTimerPlate::OnDestroying() {
    engine::render::Display* display = renderer.Get();
    // Restored only if the display still uses this copy, so a material set by other code is kept.
    if (display != nullptr && material_ && !display->materials.empty() && display->materials.front() == material_.get()) {
        display->materials.front() = shared_;
    }
    Component::OnDestroying();
}

}  // namespace tamrows::client
