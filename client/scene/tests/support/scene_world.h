/*
 * Runs scene tests against an engine world owned by the fixture, with the kernel's Engine statics
 * pointed at that world's frame clock. SetUp installs the clock adapter before the test body runs,
 * the helpers then build objects in the world's own table, and TearDown checks the world for
 * unexpected errors and resets Engine. The adapter only borrows the clock, so it must not be read
 * once the world is gone.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/kernel/engine_seams.h"
#include "engine/core/object_table.h"
#include "engine/host/test_world.h"
#include "engine/loop/frame_clock.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"
#include "engine/view/camera.h"

namespace tamrows::client::testing {

// The engine's clocks as the kernel reads them.
class HostClock final : public IEngineClock {
public:
    explicit HostClock(const engine::loop::FrameClock& clock) : clock_(clock) {}
    float time() const override { return clock_.frameTime; }
    double unscaledTime() const override { return clock_.unscaledTime; }
    float frameDuration() const override { return clock_.frameDuration; }
    // Narrows the engine's frame counter to the 32 bits the kernel interface offers.
    std::int32_t frameCount() const override { return static_cast<std::int32_t>(clock_.frameCounter); }
    float sinceStartup() const override { return static_cast<float>(clock_.realTimeSinceStart); }
    std::int64_t allocatedMemory() const override { return 0; }

private:
    const engine::loop::FrameClock& clock_;
};

// A headless 1920 × 1080 world whose clocks the kernel reads, with helpers to build canvases,
// rects and cameras. Batch mode is off (frames are drawn) unless a test says otherwise.
class SceneWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::SetClock(std::make_shared<HostClock>(host().Loop().clock));
        Engine::SetBatchMode(false);
    }
    void TearDown() override {
        // EXPECT rather than ASSERT: a failure here is recorded but does not return, so
        // Engine::Reset still runs and the next test does not inherit this one's clock.
        EXPECT_TRUE(world.UnexpectedErrors().empty());
        Engine::Reset();
    }
    engine::host::Host& host() { return world.host(); }
    engine::core::ObjectTable& table() { return host().Table(); }
    engine::core::SceneObject& Create(const std::string& name, engine::core::SceneObject* parent = nullptr) {
        return table().Create(name, parent);
    }
    engine::view::Camera& AddCamera(engine::math::Vector3 position, engine::math::Quaternion rotation = engine::math::Quaternion::Identity()) {
        engine::core::SceneObject& object = Create("Camera");
        // The object is created without a parent, so these local values are also its world
        // position and rotation.
        object.localPosition = position;
        object.localRotation = rotation;
        return object.Add<engine::view::Camera>();
    }
    // A root canvas with a rect of its own, shown by `camera` when given, else over the screen.
    engine::ui::Canvas& AddCanvas(engine::view::Camera* camera = nullptr) {
        engine::core::SceneObject& object = Create("Canvas");
        object.Add<engine::ui::UiRect>();
        engine::ui::Canvas& canvas = object.Add<engine::ui::Canvas>();
        // Without a camera the canvas keeps the mode it was constructed with.
        if (camera != nullptr) {
            canvas.mode = engine::ui::CanvasMode::Camera;
            canvas.camera = camera;
        }
        return canvas;
    }
    engine::ui::UiRect& AddRect(engine::core::SceneObject& parent, const std::string& name, engine::math::Vector2 size = {100, 100},
                                engine::math::Vector2 position = {}) {
        engine::ui::UiRect& rect = Create(name, &parent).Add<engine::ui::UiRect>();
        rect.sizeDelta = size;
        rect.anchoredPosition = position;
        return rect;
    }

    engine::host::testing::World world;
};

}  // namespace tamrows::client::testing
