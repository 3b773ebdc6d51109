#pragma once

#include <utility>

#include <boost/describe.hpp>

#include "client/gui/components/custom_list.h"
#include "client/gui/components/dot_scrollbar.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui_rect.h"
#include "shared/framework/core/event.h"

namespace tamrows::client {

// A card of a SwipeList that places itself: given its progress (0 for the centre card at rest,
// −2 for the left card, +2 for the right one, moving continuously while swiping), its data index
// and the item count, it answers its position along the axis as a fraction of the free travel
// (0 the start edge, 0.5 the centre, 1 the end edge) and may change its own look with it.
class ISwipeView {
public:
    virtual ~ISwipeView() = default;
    virtual float UpdateSwipeProperties(float progress, int index, int count) = 0;
};

// Moves three slots one step: the first takes the second's value, the second the third's and
// the third the first's old value, which is returned.
template <class T>
T Rotate(T& first, T& second, T& third) {
    T old = std::move(first);
    first = std::move(second);
    second = std::move(third);
    third = old;
    return old;
}

// The carousel list: one centred card (`element`) with its left and right neighbours (copies of
// it made on creation), which slide around the centre as the player swipes, and a row of page
// dots; a click on a dot jumps to that item. The cards only swap roles on an index step; the one
// that changes role is rebound. Main thread.
class SwipeList : public CustomList {
public:
    // Shown exactly while the list is set to index −1.
    engine::core::ObjectRef<engine::core::SceneObject> noElements;
    engine::core::ObjectRef<engine::ui::UiRect> left;
    engine::core::ObjectRef<engine::ui::UiRect> right;
    ISwipeView* swipeLeft = nullptr;
    ISwipeView* swipeElement = nullptr;
    ISwipeView* swipeRight = nullptr;
    engine::core::ObjectRef<DotScrollbar> scrollbar;

    int mainElementCount() const override { return 1; }
    void OnCreated() override;
    // Binds the three cards around `index` (data outside the collection hides a card), shows the
    // dots with the index clamped to the items, then the base's SetIndex.
    void SetIndex(int index) override;

    // The centre card's position without a view of its own: an eased 0.5 ± 0.4 × progress.
    static float DefaultPosition(float progress);
    // The card views' shared easing: a card rests at `stable` on the left (progress −2), 0.5 in
    // the centre and 1 − `stable` on the right, passes `mid` and 1 − `mid` on the way, and leaves
    // towards `end` and 1 − `end` beyond the neighbours.
    static float BouncyPosition(float progress, float stable, float mid, float end);

protected:
    engine::ui::UiRect* GetElementAtDelta(int delta) override { return delta == 0 ? element.Get() : nullptr; }
    void Rotate(int delta) override;
    void CalculateLayoutForAxis(engine::ui::Axis axisPass) override;
    void SetAlongAxis(engine::ui::Axis axisPass) override;

private:
    void ShowDots();
    korv::Subscription dotClicks_;
};
BOOST_DESCRIBE_STRUCT(SwipeList, (), (element, noElements, scrollbar, sensitivity, switchAtHalf, axis, switchAudio))

}  // namespace tamrows::client
