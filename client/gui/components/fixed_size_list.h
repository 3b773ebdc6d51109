#pragma once

#include <vector>

#include "client/gui/components/custom_list.h"
#include "engine/core/object_ref.h"
#include "engine/ui/rect_clip.h"
#include "engine/ui/ui_rect.h"

namespace tamrows::client {

// A paged list with a fixed pool of mainElementCount + 1 element views, recycled by rotation: pool
// view k shows data item index + k − offset, and an index step rebinds only the one view that
// moves from one end of the pool to the other. The views are clipped to the list (a RectClip on
// its object) only while the list moves, and an invisible raycast target makes the whole list
// area take drags. Switches on whole steps. Main thread.
class FixedSizeList : public CustomList {
public:
    // The pool: mainElementCount copies of `element` made under the list, then `element` itself.
    std::vector<engine::core::ObjectRef<engine::ui::UiRect>> renderers;

    int offset() const { return offset_; }
    void SetOffset(int value) { offset_ = value; }

    void OnCreated() override;
    // Builds the pool when it is not built yet.
    void EnsurePool();

protected:
    void StartUpdating() override;
    void StopUpdating() override;
    void Rotate(int delta) override;

    engine::ui::UiRect* PoolView(int k) const;
    int poolSize() const { return static_cast<int>(renderers.size()); }
    // Binds pool view k to data index `first` + k for every k.
    void BindPool(int first);
    // Reports the preferred size along `axisPass` of `view` (nothing without one), times
    // `multiplier` along the list's axis, as minimum and preferred size with flexible 0.
    void ReportSize(engine::ui::Axis axisPass, engine::ui::UiRect* view, int multiplier);
    // Places the pool along `axisPass`: `shown` views fill the list's preferred size along its
    // axis, view k at (size / shown) × (index − smoothIndex + k); across it every view fills it.
    void PlacePool(engine::ui::Axis axisPass, int shown);
    // Shows the first pool view while it is on screen and the last while the list moves past it.
    void ShowPoolEnds();

private:
    engine::ui::RectClip* mask_ = nullptr;
    int offset_ = 0;
    bool built_ = false;
};

}  // namespace tamrows::client
