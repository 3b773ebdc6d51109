#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "client/gui/components/custom_layouts.h"
#include "client/gui/components/ui_animations.h"
#include "client/gui/components/ui_utilities.h"
#include "client/gui/core/gui_context.h"
#include "engine/core/object_ref.h"
#include "engine/core/object_table.h"
#include "engine/core/scene_object.h"
#include "engine/loop/routine_task.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_rect.h"
#include "shared/framework/core/slot_map.h"

namespace tamrows::client {

// What ReorderableList::SetData does with a new sequence (flags).
enum class ListDataOperation : std::uint32_t {
    Add = 1,
    Remove = 2,
    Reorder = 4,
    UpdateData = 8,
    // Not read by the list.
    OnlySingleElement = 16,
    Default = 15,
};
constexpr ListDataOperation operator|(ListDataOperation a, ListDataOperation b) {
    return static_cast<ListDataOperation>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr bool HasFlag(ListDataOperation set, ListDataOperation flag) {
    return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(flag)) != 0;
}

// The view of one item of a ReorderableList: bound by SetData, with an appear and a disappear
// animation played at speed 1 (a loop keeps playing). Main thread.
template <class T>
class ReorderableListElement : public engine::core::Component {
public:
    UIAnimationReference appearAnim;
    UIAnimationReference disappearAnim;

    virtual void SetData(const T& data) = 0;
    // The playback, empty when nothing started.
    virtual AnimationPlayback PlayAppearAnim() { return appearAnim.Play(false, 1); }
    virtual AnimationPlayback PlayDisappearAnim() { return disappearAnim.Play(false, 1); }
};

// The equality a ReorderableList keys its views by: a hash and an equality over items. A derived
// list keys by identity or by a field by giving its own.
template <class T>
struct ItemComparer {
    using Hash = korv::SlotHash<T>;
    using Equal = std::equal_to<>;
};

// A list that keeps one view per data item, keyed by the item (`TComparer`), on an animated
// layout group: SetData adds views for new items (appear animation), removes those of vanished
// items (disappear animation, then destroyed), rebinds the staying ones and puts the children in
// the sequence's order, so reorders and insertions are seen as elements gliding. A view destroyed
// from outside counts as absent. Main thread.
template <class TView, class TData, class TComparer = ItemComparer<TData>>
class ReorderableList : public AnimatedLayoutGroup {
    static_assert(std::is_base_of_v<ReorderableListElement<TData>, TView>, "the views are list elements");
    using Hash = typename TComparer::Hash;
    using Equal = typename TComparer::Equal;

public:
    // The template copied for each item; hidden at creation when it lies inside the list.
    engine::core::ObjectRef<TView> viewBlueprint;
    // A view and the last SetData pass that met its item.
    struct ViewSlot {
        explicit ViewSlot(TView* made)
            : raw(made), table(made != nullptr ? &made->Table() : nullptr),
              slot(made != nullptr ? made->Slot() : 0), generation(made != nullptr ? made->Generation() : 0) {}
        // The view while it lives (its table entry of that generation is this very view, so no
        // checked cast is needed), else null.
        TView* Live() const {
            return table != nullptr && table->Resolve(slot, generation) != nullptr ? raw : nullptr;
        }
        TView* raw;
        const engine::core::ObjectTable* table;
        std::uint32_t slot, generation;
        std::uint64_t stamp = 0;
    };
    // The views by item, in the map's slot order.
    korv::SlotMap<TData, ViewSlot, Hash, Equal> views;
    // Appear and disappear playbacks started by the list.
    std::vector<AnimationPlayback> playingAnimations;
    // Views whose disappear animation runs; destroyed when it completes.
    std::vector<engine::core::ObjectRef<TView>> elementsScheduledForDestruction;

    void OnCreated() override {
        AnimatedLayoutGroup::OnCreated();
        TView* blueprint = viewBlueprint.Get();
        if (blueprint == nullptr) return;
        for (const engine::core::SceneObject* at = blueprint->Owner().Parent(); at != nullptr; at = at->Parent()) {
            if (at == &Owner()) {
                blueprint->Owner().SetActive(false);
                return;
            }
        }
    }
    void OnDisabled() override {
        // Their waiting routines end on their own once the views are gone.
        for (const auto& view : elementsScheduledForDestruction) {
            if (TView* alive = view.Get()) engine::core::Destroy(&alive->Owner());
        }
        elementsScheduledForDestruction.clear();
        AnimatedLayoutGroup::OnDisabled();
    }

    // Brings the views in line with `elements` under `options` (see the class comment): with
    // Add, an item without a live view gets one (at the children's end, then moved into place);
    // with UpdateData, a staying item's view is rebound; with Reorder, the children follow the
    // sequence; with Remove, the views of items not in the sequence go.
    template <class Range>
    void SetData(const Range& elements, ListDataOperation options = ListDataOperation::Default) {
        const bool animating = ShouldPlayAnimations();
        DropCompleted();
        const bool add = HasFlag(options, ListDataOperation::Add);
        const bool remove = HasFlag(options, ListDataOperation::Remove);
        const bool reorder = HasFlag(options, ListDataOperation::Reorder);
        const bool update = HasFlag(options, ListDataOperation::UpdateData);
        // The items seen in this pass carry its stamp; with Remove the entries left without it
        // are the items to destroy, taken in the map's order.
        const std::uint64_t stamp = ++pass_;
        int index = -1;
        int hint = 0;
        for (const auto& item : elements) {
            TView* view = nullptr;
            auto found = views.find(item);
            if (found != views.end()) view = found->second.Live();
            const bool hadView = view != nullptr;
            if (!hadView) {
                if (!add) continue;
                view = InsertElement(item, animating);
                if (view == nullptr) continue;
                found = views.find(item);
            }
            if (hadView && update) view->SetData(item);
            if (reorder) {
                const int s = PositionNear(view->Owner(), hint);
                if (s < index) {
                    view->Owner().SetChildIndex(index);
                    hint = s;
                } else {
                    index = s;
                    hint = s + 1;
                }
            }
            if (found != views.end()) found->second.stamp = stamp;
        }
        if (remove) {
            toDestroy_.clear();
            for (const auto& entry : views) {
                if (entry.second.stamp != stamp) toDestroy_.push_back(entry.first);
            }
            for (const auto& item : toDestroy_) RemoveElement(item, animating);
            toDestroy_.clear();
        }
    }

    // The item's live view, or a new one (animated when the layout animates now).
    TView* InsertElement(const TData& element) {
        auto found = views.find(element);
        if (found != views.end()) {
            if (TView* view = found->second.Live()) return view;
        }
        return InsertElement(element, ShouldPlayAnimations());
    }
    // Creates a view for the item (appear animation when `animating`) and stores it under the
    // item, replacing any earlier entry.
    TView* InsertElement(const TData& element, bool animating) {
        TView* view = CreateView(element);
        if (view != nullptr && animating) playingAnimations.push_back(view->PlayAppearAnim());
        views.insert_or_assign(element, ViewSlot(view));
        return view;
    }
    AnimationPlayback RemoveElement(const TData& element) { return RemoveElement(element, ShouldPlayAnimations()); }
    // Takes the item's entry out; a live view plays its disappear animation and is destroyed when
    // it completes (`animating`), or is destroyed at once. The playback, empty in every other case.
    AnimationPlayback RemoveElement(const TData& element, bool animating) {
        auto found = views.find(element);
        if (found == views.end()) return {};
        TView* view = found->second.Live();
        views.erase(element);
        if (view == nullptr) return {};
        if (!animating) {
            engine::core::Destroy(&view->Owner());
            return {};
        }
        elementsScheduledForDestruction.emplace_back(view);
        AnimationPlayback playback = view->PlayDisappearAnim();
        playingAnimations.push_back(playback);
        engine::loop::RoutineHandle handle;
        if (GuiContext* context = GuiContext::Existing(); context != nullptr && Owner().ActiveInHierarchy()) {
            handle = context->routines().Start(*this, DestroyWhenDone(view, playback));
        }
        if (!handle) DestroyScheduled(view);
        return playback;
    }

    // A copy of the template under the list, activated and bound.
    virtual TView* CreateView(const TData& data) {
        TView* blueprint = viewBlueprint.Get();
        if (blueprint == nullptr) return nullptr;
        auto& copy = engine::core::Instantiate(blueprint->Owner(), &Owner(), false);
        copy.SetActive(true);
        TView* view = copy.template Get<TView>();
        if (view != nullptr) view->SetData(data);
        return view;
    }

    bool TryGetView(const TData& data, TView*& view) const {
        auto found = views.find(data);
        view = found != views.end() ? found->second.Live() : nullptr;
        return found != views.end();
    }
    bool TryFindView(const std::function<bool(TView&)>& predicate, TView*& view) const {
        view = nullptr;
        for (const auto& entry : views) {
            TView* candidate = entry.second.Live();
            if (candidate != nullptr && predicate(*candidate)) {
                view = candidate;
                return true;
            }
        }
        return false;
    }
    // The view at `position` of the map's order, or null.
    TView* GetView(int position) const {
        int at = 0;
        for (const auto& entry : views) {
            if (at++ == position) return entry.second.Live();
        }
        return nullptr;
    }
    // True while the layout glides or a playback the list started still plays (completed ones are dropped).
    bool AnyAnimationRunning() {
        if (layoutGroupAnimationRunning()) return true;
        for (auto i = playingAnimations.size(); i-- > 0;) {
            if (!playingAnimations[i].IsCompleted()) return true;
            playingAnimations.erase(playingAnimations.begin() + static_cast<std::ptrdiff_t>(i));
        }
        return false;
    }
    // With a scroll view above the list, whether the item's view shows in it; true without one.
    bool IsVisible(const TData& item) const {
        engine::ui::ScrollView* scroll = FindInParents<engine::ui::ScrollView>();
        engine::ui::UiRect* rect = RectOf(item);
        if (scroll == nullptr || rect == nullptr) return true;
        return UIUtilities::IsVisible(*scroll, *rect);
    }
    // With a scroll view above the list, centres the item's view in it.
    void ScrollTo(const TData& item) {
        if (engine::ui::ScrollView* scroll = FindInParents<engine::ui::ScrollView>()) {
            UIUtilities::ScrollTo(scroll, RectOf(item), 0.5f);
        }
    }

private:
    engine::ui::UiRect* RectOf(const TData& item) const {
        TView* view = nullptr;
        TryGetView(item, view);
        return view != nullptr ? view->template Get<engine::ui::UiRect>() : nullptr;
    }
    void DropCompleted() {
        std::erase_if(playingAnimations, [](const AnimationPlayback& p) { return p.IsCompleted(); });
    }
    void DestroyScheduled(TView* view) {
        std::erase_if(elementsScheduledForDestruction, [&](const auto& ref) { return ref.Get() == view || !ref.Get(); });
        if (view != nullptr) engine::core::Destroy(&view->Owner());
    }
    engine::loop::RoutineTask DestroyWhenDone(TView* view, AnimationPlayback playback) {
        const engine::core::ObjectRef<TView> ref(view);
        while (!playback.IsCompleted()) co_yield engine::loop::NextFrame{};
        if (TView* alive = ref.Get()) DestroyScheduled(alive);
    }

    // The position of `child` among the list's children, searched outwards from `hint`: where the
    // next view lies when the children are already in order (after the last one) or reversed
    // (where the last one was taken from).
    int PositionNear(const engine::core::SceneObject& child, int hint) const {
        const auto& children = Owner().Children();
        const int n = static_cast<int>(children.size());
        hint = std::clamp(hint, 0, std::max(n - 1, 0));
        for (int d = 0; d < n; ++d) {
            if (hint + d < n && children[static_cast<std::size_t>(hint + d)] == &child) return hint + d;
            if (d > 0 && hint - d >= 0 && children[static_cast<std::size_t>(hint - d)] == &child) return hint - d;
        }
        return child.SiblingIndex();
    }

    std::vector<TData> toDestroy_;
    std::uint64_t pass_ = 0;
};

}  // namespace tamrows::client
