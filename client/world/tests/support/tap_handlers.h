#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/world/world_input.h"
#include "engine/core/scene_object.h"

namespace tamrows::client::testing {

// A tap handler that records its calls ("tap", "long tap", "inactive") into a shared log.
class RecordingTapHandler : public engine::core::Component, public IDefaultTapHandler {
public:
    std::int32_t priority = 0;
    bool isSpawned = true;
    std::shared_ptr<std::vector<std::string>> calls = std::make_shared<std::vector<std::string>>();

    std::shared_ptr<IGestureControl> GetOverrideTapGestureControl(engine::math::Vector2) override { return nullptr; }
    void TapInactive(engine::ui::PointerData*) override { calls->push_back(Owner().name + " inactive"); }
    void Tap(engine::ui::PointerData*) override { calls->push_back(Owner().name + " tap"); }
    void LongTap(engine::ui::PointerData*) override { calls->push_back(Owner().name + " long tap"); }
    std::int32_t tapPriority() const override { return priority; }
    engine::core::SceneObject& tapObject() const override { return Owner(); }
    bool spawned() const override { return isSpawned; }
};

// A world tooltip opened in a given frame; closing it takes it out of the registry.
class RecordingTooltip : public engine::core::Component, public IWorldTooltip {
public:
    std::int64_t frame = 0;
    std::function<void(RecordingTooltip&)> onClose;
    bool closed = false;

    std::int64_t openFrame() const override { return frame; }
    void Close() override {
        closed = true;
        if (onClose) onClose(*this);
    }
    engine::core::SceneObject& tooltipObject() const override { return Owner(); }
};

}  // namespace tamrows::client::testing
