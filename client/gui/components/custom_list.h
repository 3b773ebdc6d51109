#pragma once

#include <algorithm>
#include <any>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "client/gui/components/data_view.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/loop/routine_runner.h"
#include "engine/loop/routine_task.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/pointer_data.h"
#include "engine/ui/ui_rect.h"
#include "shared/framework/core/event.h"

namespace tamrows::client {

// A component that takes over a drag leaving a list (say, a draggable tool button): the list
// ends its own drag and hands the pointer to it.
class IDragOutHandler {
public:
    virtual ~IDragOutHandler() = default;
    virtual void OnBeginDragOut(engine::ui::PointerData& data) = 0;
};

// The base of the paged, snapping lists: a layout group that shows a window of element views over
// a data collection, moves by drags and animated swipes and always comes to rest on a whole
// index. `index` is the data index of the first shown view, `smoothIndex` the continuous position
// that follows the finger or the animation. Subclasses decide how many views exist, how they are
// laid out and how they are recycled on an index step (Rotate). Motion runs on scaled time.
// Main thread.
class CustomList : public engine::ui::LayoutGroupBase,
                   public engine::ui::BeginDragReceiver,
                   public engine::ui::DragReceiver,
                   public engine::ui::EndDragReceiver {
public:
    // The time an animated move takes per element of distance (seconds).
    static constexpr float kTimePerElement = 0.2f;

    // The element view template, a child of the list, also one of the shown views.
    engine::core::ObjectRef<engine::ui::UiRect> element;
    float sensitivity = 1;
    // Switch `index` once smoothIndex passes half-way to the next one (else on whole steps only).
    bool switchAtHalf = true;
    engine::ui::Axis axis = engine::ui::Axis::Horizontal;
    // A UI sound clip played when an animated move longer than 0.1 s starts; empty: none.
    std::string switchAudio;
    // Raised on every index change.
    korv::Event<> indexChanged;
    // The element binder SetData makes: (element view, data index).
    std::function<void(engine::ui::UiRect&, int)> setDataDelegate;

    // The data index of the first shown view; setting it this way moves nothing (SetIndex does).
    int index() const { return index_; }
    void SetIndexQuietly(int value) { index_ = value; }
    int count() const { return count_; }
    float smoothIndex() const { return smoothIndex_; }
    // While frozen, drags do not move the list; swipes and scrolls still do.
    bool frozen() const { return frozen_; }
    void SetFrozen(bool value) { frozen_ = value; }
    // True from the start of a drag or an animated move until the list comes to rest.
    bool updating() const { return updating_; }

    // The number of data items shown at once.
    virtual int mainElementCount() const = 0;
    // The number of items one page holds: the last valid index is count − pitch.
    virtual int pitch() const { return 1; }
    bool atLowerValue() const { return index_ < 1; }
    bool atUpperValue() const { return index_ + pitch() >= count_ - 1; }

    // Binds `dataCollection` (copied into an array): `count` becomes its length, the binder is
    // replaced, the index is clamped and set again, then OnDataChanged. The binder hides an element
    // whose data index lies outside the array; otherwise it shows it and calls SetData(item, index)
    // on every IDataView<T> of it, in component order (an element may hold several views of one
    // item, each showing its own part).
    template <class T, class Range>
    void SetData(const Range& dataCollection) {
        std::vector<T> items(std::begin(dataCollection), std::end(dataCollection));
        count_ = static_cast<int>(items.size());
        curCollection_ = std::move(items);
        setDataDelegate = [this](engine::ui::UiRect& view, int dataIndex) {
            const auto* items = std::any_cast<std::vector<T>>(&curCollection_);
            if (items == nullptr || dataIndex < 0 || dataIndex >= static_cast<int>(items->size())) {
                view.Owner().SetActive(false);
                return;
            }
            view.Owner().SetActive(true);
            for (engine::core::Component* component : view.Owner().Components()) {
                if (auto* bound = dynamic_cast<IDataView<T>*>(component)) bound->SetData((*items)[dataIndex], dataIndex);
            }
        };
        SetIndex(ClampIndex(index_));
        OnDataChanged();
    }
    // The item at `dataIndex` when it lies inside the collection and the collection holds Ts;
    // T's default otherwise.
    template <class T>
    T GetDataOrDefault(int dataIndex) const {
        const auto* items = std::any_cast<std::vector<T>>(&curCollection_);
        if (items == nullptr || dataIndex < 0 || dataIndex >= static_cast<int>(items->size())) return T{};
        return (*items)[dataIndex];
    }

    // 0 when pitch ≥ count or `value` < 0, else min(value, count − pitch).
    int ClampIndex(int value) const;
    // Writes "scroll to" to the log; for value ≥ 0 jumps (SetIndex) to it, limited to count −
    // pitch (0 when everything fits). Returns `value` as given; a negative one does nothing.
    int ScrollTo(int value);
    // ScrollTo of the data's position in the collection (−1 when absent or of another type); that position.
    template <class T>
        requires(!std::is_integral_v<T>)
    int ScrollTo(const T& data) {
        return ScrollTo(IndexOfData(data));
    }
    // ScrollTo(value), then the component TElement of the element at distance value − index
    // (GetElementAtDelta); null when there is none.
    template <class TElement>
    TElement* ScrollTo(int value) {
        ScrollTo(value);
        engine::ui::UiRect* view = GetElementAtDelta(value - index_);
        return view != nullptr ? view->Owner().template Get<TElement>() : nullptr;
    }
    // The same for the data's position; null when the data is absent.
    template <class TElement, class T>
        requires(!std::is_integral_v<T>)
    TElement* ScrollTo(const T& data) {
        const int at = ScrollTo(data);
        return at < 0 ? nullptr : ScrollTo<TElement>(at);
    }
    // ScrollTo<TElement> of the first item (a T) satisfying `predicate`; null when none does.
    template <class T, class TElement, class Predicate>
        requires std::is_invocable_r_v<bool, Predicate&, const T&>
    TElement* ScrollTo(Predicate predicate) {
        const auto* items = std::any_cast<std::vector<T>>(&curCollection_);
        if (items == nullptr) return nullptr;
        for (std::size_t i = 0; i < items->size(); ++i) {
            if (predicate((*items)[i])) return ScrollTo<TElement>(static_cast<int>(i));
        }
        return nullptr;
    }

    // An animated move to `value` (a negative one counts from the end: −1 is the last page),
    // clamped to the valid indices, at 0.2 s per element.
    void SmoothScrollTo(int value);
    template <class T>
        requires(!std::is_integral_v<T>)
    void SmoothScrollTo(const T& data) {
        SmoothScrollTo(IndexOfData(data));
    }
    // An animated move one index down (SwipeLeft) or up (SwipeRight); nothing at the first or
    // the last valid index.
    void SwipeLeft(float timePerElement = kTimePerElement);
    void SwipeRight(float timePerElement = kTimePerElement);

    // Sets index and smoothIndex, Refresh, OnIndexChanged.
    virtual void SetIndex(int value);
    // Binds one element to a data index through the binder; a binder that throws is logged and
    // the element left as it got.
    void BindElement(engine::ui::UiRect* view, int dataIndex);

    void CalculateInput(engine::ui::Axis axisPass) override { CalculateLayoutForAxis(axisPass); }
    void SetLayout(engine::ui::Axis axisPass) override { SetAlongAxis(axisPass); }
    void OnBeginDrag(engine::ui::PointerData& data) override;
    void OnDrag(engine::ui::PointerData& data) override;
    void OnEndDrag(engine::ui::PointerData& data) override;

protected:
    virtual void OnIndexChanged() { indexChanged.Invoke(); }
    virtual void OnDataChanged() {}
    virtual engine::ui::UiRect* GetElementAtDelta(int delta) = 0;
    virtual void StartUpdating() { updating_ = true; }
    virtual void StopUpdating() { updating_ = false; }
    virtual void CalculateLayoutForAxis(engine::ui::Axis axisPass) = 0;
    virtual void SetAlongAxis(engine::ui::Axis axisPass) = 0;
    // One index step at most towards smoothIndex, with the overshoot clamps at the ends; then a
    // new layout.
    virtual void Refresh();
    virtual void Rotate(int delta) = 0;

    // The list's total preferred size along `axisPass`.
    float TotalPreferred(engine::ui::Axis axisPass) const;
    // Stops the list's routines (an animated move stops where it is).
    void StopRoutines();
    // Starts a routine on the list; empty when the list cannot run one now.
    engine::loop::RoutineHandle StartRoutine(engine::loop::RoutineTask routine);

private:
    float DragDelta(const engine::ui::PointerData& data) const;
    void StartMove(int target, float initialDelta, float timePerElement);
    engine::loop::RoutineTask Move(int target, float initialDelta, float timePerElement);
    template <class T>
    int IndexOfData(const T& data) const {
        const auto* items = std::any_cast<std::vector<T>>(&curCollection_);
        if (items == nullptr) return -1;
        const auto it = std::find(items->begin(), items->end(), data);
        return it == items->end() ? -1 : static_cast<int>(it - items->begin());
    }

    // The current collection: a std::vector of the item type SetData was given.
    std::any curCollection_;
    int index_ = 0;
    int count_ = 0;
    float smoothIndex_ = 0;
    bool frozen_ = false;
    bool updating_ = false;
    engine::core::ObjectRef<engine::core::Component> dragOut_;
};

}  // namespace tamrows::client
