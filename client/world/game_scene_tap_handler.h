#pragma once

#include "client/world/world_input.h"
#include "engine/core/object_ref.h"

namespace tamrows::client {

// The gesture of a press on a tap handler: held for LONG_TAP_DURATION or more it gives one
// LongTap and ends; released earlier it gives Tap (TapInactive when the handler is not spawned);
// a drag or another gesture taking the pointer gives neither. Tutorials may hold either back.
// Main thread.
class GameSceneTapHandler final : public IGestureControl {
public:
    static constexpr float LONG_TAP_DURATION = 0.5f;

    explicit GameSceneTapHandler(IDefaultTapHandler& handler);

    void StartGestureControl(engine::ui::PointerData*) override {}
    bool UpdateGestureControl(engine::ui::PointerData* pointer, float duration) override;
    void StopGestureControl(engine::ui::PointerData* pointer, float duration) override;
    bool stopOnDrag() const override { return true; }

    // The handler while its object lives, else null.
    IDefaultTapHandler* handler() const;

private:
    engine::core::ObjectRef<engine::core::SceneObject> object_;
    IDefaultTapHandler* handler_;
};

}  // namespace tamrows::client
