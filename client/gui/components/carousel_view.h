#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "client/gui/components/data_view.h"
#include "client/gui/components/ui_animations.h"
#include "client/gui/core/gui_context.h"
#include "client/gui/text/ltext.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/loop/routine_runner.h"
#include "engine/loop/routine_task.h"

namespace tamrows::client {

// Two views that take turns showing the items of a list on a timer: every `swapDelay` seconds
// (after an extra `initialDelay` before the first) the next item is bound to the hidden view and
// the transition towards it plays (`swapAB` when b takes over, `swapBA` when a does); the next
// wait starts when the transition has completed. A badge shows the item count when there is more
// than one. The swap routine runs while the component is enabled and the list holds two or more
// items. Main thread.
template <class TData, class TView>
class CarouselView : public engine::core::Component {
    static_assert(std::is_base_of_v<IDataView<TData>, TView>, "the carousel's views show its items");

public:
    engine::core::ObjectRef<TView> a;
    engine::core::ObjectRef<TView> b;
    UIAnimationReference swapAB;
    UIAnimationReference swapBA;
    float swapDelay = 3;
    float initialDelay = 0;
    std::vector<TData> list;
    // The shown item's position; grows at each swap and is wrapped into the list when used.
    int index = 0;
    // The shown item; none before the first SetData with items.
    std::optional<TData> current;
    bool isAActive = true;
    engine::core::ObjectRef<engine::core::SceneObject> counterGroup;
    engine::core::ObjectRef<LText> counter;
    bool animationStarted = false;

    // Shows the items: the object is active exactly when there are any. The shown item stays
    // (and keeps its place) when it is still in the list; otherwise the first item is shown in
    // the visible view.
    void SetData(const std::vector<TData>& data) {
        Owner().SetActive(!data.empty());
        if (data.empty()) return;
        list = data;
        const auto found = current ? std::find(list.begin(), list.end(), *current) : list.end();
        if (found == list.end()) {
            index = 0;
            current = list.front();
            BindVisible();
        } else {
            index = static_cast<int>(found - list.begin());
        }
        if (ActiveAndEnabled() && !animationStarted && list.size() > 1) StartSwapping();
        if (auto* group = counterGroup.Get()) group->SetActive(list.size() > 1);
        if (auto* label = counter.Get(); label != nullptr && list.size() > 1) label->RawSetText(std::to_string(list.size()));
    }

    void OnEnabled() override {
        animationStarted = false;
        if (list.size() > 1) StartSwapping();
    }
    void OnDisabled() override {
        if (GuiContext* context = GuiContext::Existing(); context != nullptr && routine_) context->routines().Stop(routine_);
        routine_ = {};
        animationStarted = false;
    }

private:
    void BindVisible() {
        TView* view = isAActive ? a.Get() : b.Get();
        if (view != nullptr && current) static_cast<IDataView<TData>&>(*view).SetData(*current);
    }
    void StartSwapping() {
        GuiContext* context = GuiContext::Existing();
        if (context == nullptr) return;
        if (routine_) context->routines().Stop(routine_);
        routine_ = context->routines().Start(*this, Swap());
    }
    engine::loop::RoutineTask Swap() {
        animationStarted = true;
        if (initialDelay > 0) co_yield engine::loop::Seconds(initialDelay);
        const float delay = swapDelay;
        while (true) {
            if (list.size() < 2) {
                animationStarted = false;
                co_return;
            }
            co_yield engine::loop::Seconds(delay);
            ++index;
            const int n = static_cast<int>(list.size());
            current = list[static_cast<std::size_t>(((index % n) + n) % n)];
            isAActive = !isAActive;
            BindVisible();
            AnimationPlayback transition = isAActive ? swapBA.Play(false, 1) : swapAB.Play(false, 1);
            while (!transition.IsCompleted()) co_yield engine::loop::NextFrame{};
        }
    }

    engine::loop::RoutineHandle routine_;
};

}  // namespace tamrows::client
