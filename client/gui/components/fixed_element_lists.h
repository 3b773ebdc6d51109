#pragma once

#include <optional>

#include <boost/describe.hpp>

#include "client/gui/components/dot_scrollbar.h"
#include "client/gui/components/fixed_size_list.h"
#include "engine/core/object_ref.h"
#include "engine/loop/routine_runner.h"

namespace tamrows::client {

// A pooled list showing `displayElementCount` items side by side, with optional arrows shown only
// when there is something to move to, page dots, and an automatic scroll that, every
// `autoScrollTimer` seconds after the list comes to rest, steps one item back (from the first
// item: glides to the last). The last page may show fewer items. Main thread.
class FixedElementScrollList : public FixedSizeList {
public:
    static constexpr float kAutoScrollTimePerElement = 0.4f;

    engine::core::ObjectRef<engine::core::SceneObject> navigateLeft;
    engine::core::ObjectRef<engine::core::SceneObject> navigateRight;
    engine::core::ObjectRef<DotScrollbar> dots;
    int displayElementCount = 1;
    // Seconds; above 0 turns the automatic scroll on.
    float autoScrollTimer = 0;

    // The automatic scroll's wait, made on creation when autoScrollTimer > 0: it is on exactly
    // when this exists.
    const std::optional<float>& autoScrollWait() const { return autoScrollWait_; }

    int mainElementCount() const override { return displayElementCount; }
    void SetIndex(int value) override;
    void OnCreated() override;
    void OnEnabled() override;

protected:
    engine::ui::UiRect* GetElementAtDelta(int delta) override { return PoolView(delta); }
    void CalculateLayoutForAxis(engine::ui::Axis axisPass) override;
    void SetAlongAxis(engine::ui::Axis axisPass) override { PlacePool(axisPass, displayElementCount); }
    void Refresh() override;
    void OnIndexChanged() override;
    void StopUpdating() override;
    void OnDataChanged() override;

private:
    void StartAutoScroll();
    engine::loop::RoutineTask AutoScroll();

    std::optional<float> autoScrollWait_;
    engine::loop::RoutineHandle autoScroll_;
};
BOOST_DESCRIBE_STRUCT(FixedElementScrollList, (),
                      (element, navigateLeft, navigateRight, dots, displayElementCount, autoScrollTimer, sensitivity, switchAudio))

// A pooled tool bar showing up to `elements` items side by side; a page holds as many items as
// fit, so a bar with fewer items than `elements` never scrolls. Main thread.
class ToolList : public FixedSizeList {
public:
    int elements = 7;

    int mainElementCount() const override { return elements; }
    int pitch() const override { return std::min(elements, count()); }
    void SetIndex(int value) override;

protected:
    engine::ui::UiRect* GetElementAtDelta(int delta) override {
        return delta >= 0 && delta < elements ? PoolView(delta) : nullptr;
    }
    void CalculateLayoutForAxis(engine::ui::Axis axisPass) override;
    void SetAlongAxis(engine::ui::Axis axisPass) override { PlacePool(axisPass, pitch()); }
    void Refresh() override;
};
BOOST_DESCRIBE_STRUCT(ToolList, (), (element, elements, sensitivity, switchAudio))

}  // namespace tamrows::client
