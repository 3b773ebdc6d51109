#pragma once

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "client/bundles/detail/type_names.h"
#include "client/gui/components/data_view.h"
#include "client/gui/components/selection.h"
#include "client/gui/core/gui_context.h"
#include "engine/core/object_ref.h"
#include "engine/core/object_table.h"
#include "engine/core/scene_object.h"
#include "engine/core/subscription.h"
#include "engine/loop/routine_runner.h"
#include "engine/loop/routine_task.h"
#include "engine/math/damping.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_data.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_rect.h"
#include "shared/framework/core/event.h"
#include "shared/framework/core/logger.h"

namespace tamrows::client {

template <class TView, class TData>
class VirtualScrollList;

// The base of the keepers of per-item view state for the items of a VirtualScrollList that have no view: the
// list stores a view's state when it reclaims the view, restores it once the item is bound
// again, and clears everything on new data. Main thread.
template <class TView, class TData, class TState = void>
class VirtualScrollListTemporaryState;

template <class TView, class TData>
class VirtualScrollListTemporaryState<TView, TData, void> {
public:
    explicit VirtualScrollListTemporaryState(VirtualScrollList<TView, TData>& served) : list(&served) {}
    virtual ~VirtualScrollListTemporaryState() = default;
    virtual void Store(TView& viewDisappear, const TData& data) = 0;
    virtual void Restore(TView& viewAppear, const TData& data) = 0;
    virtual void Clear() = 0;

    VirtualScrollList<TView, TData>* list;
};

// A layout box of the list's layout space: y runs along the scroll axis away from the list's
// start, x across it; height is an element's length along the axis plus one gap.
struct VirtualLayoutBox {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};

// A range of built items: `start` the first index, `length` the count minus one (so that
// start + length is the last built index; −1 when nothing is built).
struct VirtualListRange {
    int start = 0;
    int length = -1;
};

// A list of any length in a fixed rectangle that keeps element views only for the items meeting
// its viewport: views scrolling out go to a pool and are rebound to the items scrolling in, never
// destroyed. Elements follow one another along the axis with `gap` after each, aligned across it;
// an optional header precedes the first and a footer follows the last, each shown only while that
// end is built. Drags move the content with a rubber band beyond the ends, a release carries on
// with decaying speed and returns elastically into the limits; an optional scroll bar follows
// and drives the scroll position. Invariants: the built views show one contiguous run of items
// (view k shows item viewOffset + k); at least one view stays built while items exist; the
// scroll limits are known only while that end of the list is built. Main thread.
template <class TView, class TData>
class VirtualScrollList : public engine::core::Component,
                          public engine::ui::PointerDownReceiver,
                          public engine::ui::BeginDragReceiver,
                          public engine::ui::DragReceiver,
                          public engine::ui::EndDragReceiver,
                          public engine::ui::RectResizeReceiver {
public:
    enum class Orientation { Vertical = 0, Horizontal = 1 };
    enum class Align { LeftOrBottom = 0, Center = 1, RightOrTop = 2, Stretch = 3 };
    using TemporaryState = VirtualScrollListTemporaryState<TView, TData>;

    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The element view template; a child of the list is moved into the container and pooled.
    engine::core::ObjectRef<TView> blueprint;
    // Idle views: inactive, still under the container.
    std::vector<TView*> viewPool;
    // The content rectangle "Container", moved to scroll the content.
    engine::core::ObjectRef<engine::ui::UiRect> container;
    // The built views in item order: view k shows item viewOffset + k.
    std::vector<TView*> viewList;
    // Raised on every selection assignment.
    korv::Event<> SelectionChange;
    float scrollOffsetBefore = 0;
    float scrollOffsetAfter = 0;
    float gap = 0;
    float padding = 0;
    Align align = Align::LeftOrBottom;
    Orientation orientation = Orientation::Vertical;
    engine::core::ObjectRef<engine::ui::UiRect> header;
    engine::core::ObjectRef<engine::ui::UiRect> footer;
    // x the cross offset, y the scroll position, width across and height along the axis.
    VirtualLayoutBox layoutViewport;
    float borderLow = -kInfinity;
    float borderHigh = kInfinity;
    static constexpr float elasticity = 0.1f;
    static constexpr float decelerationLinear = 100;
    static constexpr float decelerationExponential = 1;
    float dragPos = 0;
    std::uint64_t dragFrame = 0;
    float velocity = 0;
    engine::core::ObjectRef<engine::ui::ScrollBar> scrollbar;
    bool ignoreScrollbarEvent = false;

    void OnCreated() override {
        if (!container) Init();
    }

    // ---- pointer events -------------------------------------------------------------------
    void OnBeginDrag(engine::ui::PointerData& data) override {
        OnPointerDown(data);
        dragFrame = FrameNumber();
        dragPos = GetLocalAxisPos(data);
    }
    void OnEndDrag(engine::ui::PointerData& /*data*/) override {
        // A finger that rested before lifting does not fling.
        if (dragFrame + 1 < FrameNumber()) velocity = 0;
        dragFrame = 0;
        RunControlRoutine(InertiaCoroutine());
    }
    void OnPointerDown(engine::ui::PointerData& /*data*/) override { idleCoroutine_.reset(); }

    // ---- views ----------------------------------------------------------------------------
    // A bound, active view for `item` (index `index`): from the pool, else a copy of the template.
    virtual TView* CreateRenderer(const TData& item, int index) {
        TView* made = blueprint.Get();
        if (made == nullptr) {
            throw std::runtime_error("Scroll list (" + quarnel::bundler::detail::Demangle(typeid(*this)) +
                                     ") have no configured item blueprint");
        }
        TView* view = nullptr;
        if (!viewPool.empty()) {
            view = viewPool.back();
            viewPool.pop_back();
        } else {
            auto& copy = engine::core::Instantiate(made->Owner(), &container->Owner(), false);
            view = copy.template Get<TView>();
            NormalizeLayoutBox(RectOf(*view));
        }
        view->Owner().SetActive(true);
        SetViewData(*view, item, index);
        return view;
    }
    // Stores the view's state for its item (`position` its place in viewList, −1: none) and pools it.
    virtual void ReclaimRenderer(TView& view, int position) {
        TemporaryState* temp = tempStateContainer();
        const int index = viewOffset_ + position;
        if (position >= 0 && temp != nullptr && index >= 0 && index < Count()) {
            temp->Store(view, items_[static_cast<std::size_t>(index)]);
        }
        viewPool.push_back(&view);
        view.Owner().SetActive(false);
    }
    // Creates the container (once), takes in the template, the header and the footer, links the bar.
    virtual void Init() {
        if (container) return;
        UpdateViewportSize();
        auto& made = Owner().Table().Create("Container", &Owner());
        auto& rect = made.template Add<engine::ui::UiRect>();
        rect.anchorMin = {0, 0};
        rect.anchorMax = ContainerAnchorMax();
        rect.pivot = {0, 0};
        rect.sizeDelta = {0, 0};
        rect.anchoredPosition = {0, 0};
        container = &rect;
        if (TView* view = blueprint.Get()) InitRenderer(*view);
        for (engine::ui::UiRect* end : {header.Get(), footer.Get()}) {
            if (end == nullptr) continue;
            end->Owner().SetActive(false);
            NormalizeLayoutBox(*end);
        }
        if (engine::ui::ScrollBar* bar = scrollbar.Get()) {
            scrollbarLink_ = bar->changed.Subscribe([this](float value) { ScrollbarScroll(value); });
        }
    }

    // ---- data -----------------------------------------------------------------------------
    // New items; a focus of 0 or more scrolls to it (forced rebuild), else the list rebuilds from
    // the same first item. The selected index stays.
    virtual void SetData(std::vector<TData> items, int focusOnElement) {
        if (!container) Init();
        if (TemporaryState* temp = tempStateContainer()) temp->Clear();
        items_ = std::move(items);
        if (focusOnElement >= 0 && !items_.empty()) {
            ScrollTo(focusOnElement, true);
        } else {
            Rebuild();
        }
    }
    template <class Range>
    void SetData(const Range& sequence) {
        SetData(std::vector<TData>(std::begin(sequence), std::end(sequence)), -1);
    }
    virtual void RefreshData(std::vector<TData> items) { SetData(std::move(items), -1); }
    void Clear() { SetData(std::vector<TData>{}, -1); }
    // Rebinds every built view to its item without moving anything.
    void RefreshVisible() {
        for (std::size_t k = 0; k < viewList.size(); ++k) {
            const int index = viewOffset_ + static_cast<int>(k);
            if (index < Count()) SetViewData(*viewList[k], items_[static_cast<std::size_t>(index)], index);
        }
    }

    virtual bool canReusePrototype() const { return true; }
    // Moves a template placed under the list into the container and pools it.
    virtual void InitRenderer(TView& view) {
        if (view.Owner().Parent() != &Owner()) return;
        view.Owner().SetParent(&container->Owner(), false);
        NormalizeLayoutBox(RectOf(view));
        if (canReusePrototype()) ReclaimRenderer(view, -1);
    }
    void InitRenderers(const std::vector<TView*>& views) {
        for (TView* view : views) {
            if (view != nullptr) InitRenderer(*view);
        }
    }
    virtual bool allowSwitchOff() const { return true; }
    virtual void SelectionChanged() { SelectionChange.Invoke(); }
    virtual TemporaryState* tempStateContainer() { return nullptr; }

    // ---- layout ---------------------------------------------------------------------------
    virtual void ComputeFirstElementPosition(VirtualLayoutBox& item) { item.x = GetX(item); }
    // Places `item` after `previous`; whether more elements are needed after it.
    virtual bool ComputeNextElementPosition(VirtualLayoutBox& item, const VirtualLayoutBox& previous) {
        item.y = previous.y + previous.height;
        item.x = GetX(item);
        return item.y + item.height < layoutViewport.y + layoutViewport.height;
    }
    // Places `item` before `next`; whether more elements are needed before it.
    virtual bool ComputePrevElementPosition(VirtualLayoutBox& item, const VirtualLayoutBox& next) {
        item.y = next.y - item.height;
        item.x = GetX(item);
        return item.y > layoutViewport.y;
    }
    virtual VirtualLayoutBox GetLocalRect(TView& view) { return ToLocalRect(RectOf(view)); }
    virtual void SetPosition(engine::ui::UiRect& rect, const VirtualLayoutBox& box, int /*index*/) {
        const engine::math::Vector2 size = SizeOf(rect);
        const engine::math::Vector2 p = rect.pivot;
        if (orientation == Orientation::Vertical) {
            rect.anchoredPosition = {box.x + p.x * size.x, p.y * size.y - (box.y + size.y)};
        } else {
            rect.anchoredPosition = {box.y + p.x * size.x, box.x + p.y * size.y};
        }
    }
    void SetPosition(TView& view, const VirtualLayoutBox& box, int index) { SetPosition(RectOf(view), box, index); }
    virtual void NormalizeLayoutBox(engine::ui::UiRect& rect) {
        if (container && rect.Owner().Parent() != &container->Owner()) rect.Owner().SetParent(&container->Owner(), false);
        rect.anchorMin = {0, 0};
        rect.pivot = {0, 0};
        rect.anchorMax = align == Align::Stretch ? ContainerAnchorMax() : engine::math::Vector2{0, 0};
    }
    virtual VirtualLayoutBox GetLocalVoidRect() { return {layoutViewport.x, 0, layoutViewport.width, 0}; }

    // Drops every built view and builds the one of `primaryElement` (clamped) where its view was,
    // or in the viewport's middle; that view, or null without items. FinishRebuilding follows.
    virtual TView* StartRebuildingFromElement(int primaryElement) {
        UpdateViewportSize();
        const int index = ClampItemIndex(primaryElement);
        float ax = layoutViewport.x + layoutViewport.width / 2;
        float ay = layoutViewport.y + layoutViewport.height / 2;
        if (TView* built = GetRendererIfVisible(index)) {
            const VirtualLayoutBox box = GetLocalRect(*built);
            ax = box.x;
            ay = box.y;
        }
        for (std::size_t k = 0; k < viewList.size(); ++k) ReclaimRenderer(*viewList[k], static_cast<int>(k));
        StopDelayedRebuild();
        viewList.clear();
        borderLow = -kInfinity;
        borderHigh = kInfinity;
        SetEndActive(header.Get(), false);
        SetEndActive(footer.Get(), false);
        viewOffset_ = index;
        if (items_.empty()) return nullptr;
        TView* view = CreateRenderer(items_[static_cast<std::size_t>(index)], index);
        viewList.push_back(view);
        VirtualLayoutBox box = GetLocalRect(*view);
        box.x = ax;
        box.y = ay;
        ComputeFirstElementPosition(box);
        SetPosition(*view, box, index);
        return view;
    }
    // New layout from the same first item at the same place.
    virtual void Rebuild() {
        StartRebuildingFromElement(viewOffset_);
        FinishRebuilding();
    }
    // Rebuilds one frame later; size changes within a frame share that one rebuild.
    void RebuildDelayed() {
        if (rebuildCoroutine_) return;
        GuiContext* context = GuiContext::Existing();
        if (context == nullptr || !Owner().ActiveInHierarchy()) return;
        rebuildCoroutine_ = context->routines().Start(*this, DelayedRebuild());
    }
    bool rebuildPending() const { return static_cast<bool>(rebuildCoroutine_); }
    void OnRectResized() override {
        if (IsAlive() && ActiveAndEnabled() && container) RebuildDelayed();
    }
    // Builds views after the last built one until the viewport's trailing edge; with every item
    // built, the footer follows and the end limit becomes known.
    virtual void BuildBottomItems() {
        VirtualLayoutBox reference = viewList.empty() ? GetLocalVoidRect() : GetLocalRect(*viewList.back());
        if (reference.y + reference.height > layoutViewport.y + layoutViewport.height) return;
        for (int i = viewOffset_ + static_cast<int>(viewList.size()); i < Count(); ++i) {
            TView* view = CreateRenderer(items_[static_cast<std::size_t>(i)], i);
            viewList.push_back(view);
            VirtualLayoutBox box = GetLocalRect(*view);
            const bool more = ComputeNextElementPosition(box, reference);
            SetPosition(*view, box, i);
            reference = box;
            if (!more) return;
        }
        if (engine::ui::UiRect* end = footer.Get()) {
            end->Owner().SetActive(true);
            VirtualLayoutBox box = ToLocalRect(*end);
            ComputeNextElementPosition(box, reference);
            SetPosition(*end, box, -1);
            reference = box;
        }
        borderHigh = reference.y + reference.height - gap + scrollOffsetAfter;
    }
    // The mirror image: views before the first built one, then the header and the start limit.
    virtual void BuildTopItems() {
        VirtualLayoutBox reference = viewList.empty() ? GetLocalVoidRect() : GetLocalRect(*viewList.front());
        if (reference.y < layoutViewport.y) return;
        for (int i = viewOffset_ - 1; i >= 0; --i) {
            TView* view = CreateRenderer(items_[static_cast<std::size_t>(i)], i);
            --viewOffset_;
            viewList.insert(viewList.begin(), view);
            VirtualLayoutBox box = GetLocalRect(*view);
            const bool more = ComputePrevElementPosition(box, reference);
            SetPosition(*view, box, i);
            reference = box;
            if (!more) return;
        }
        if (engine::ui::UiRect* end = header.Get()) {
            end->Owner().SetActive(true);
            VirtualLayoutBox box = ToLocalRect(*end);
            ComputePrevElementPosition(box, reference);
            SetPosition(*end, box, -1);
            reference = box;
        }
        borderLow = reference.y - scrollOffsetBefore;
    }
    // Pools the leading views that ended before the viewport (never the last built one).
    virtual void ClearHiddenTopItems() {
        std::size_t hidden = 0;
        while (hidden + 1 < viewList.size()) {
            const VirtualLayoutBox box = GetLocalRect(*viewList[hidden]);
            if (box.y + box.height > layoutViewport.y) break;
            ++hidden;
        }
        if (hidden == 0) return;
        if (borderHigh == kInfinity) borderLow = -kInfinity;
        if (engine::ui::UiRect* end = header.Get(); end != nullptr && end->Owner().ActiveSelf()) SetEndActive(end, false);
        for (std::size_t k = 0; k < hidden; ++k) ReclaimRenderer(*viewList[k], static_cast<int>(k));
        viewList.erase(viewList.begin(), viewList.begin() + static_cast<std::ptrdiff_t>(hidden));
        viewOffset_ += static_cast<int>(hidden);
    }
    // Pools the trailing views that start at or beyond the viewport's end (never the first one).
    virtual void ClearHiddenBottomItems() {
        if (viewList.size() < 2) return;
        std::size_t keep = viewList.size();
        while (keep > 1) {
            const VirtualLayoutBox box = GetLocalRect(*viewList[keep - 1]);
            if (box.y < layoutViewport.y + layoutViewport.height) break;
            --keep;
        }
        if (keep == viewList.size()) return;
        if (borderLow == -kInfinity) borderHigh = kInfinity;
        if (engine::ui::UiRect* end = footer.Get(); end != nullptr && end->Owner().ActiveSelf()) SetEndActive(end, false);
        for (std::size_t k = keep; k < viewList.size(); ++k) ReclaimRenderer(*viewList[k], static_cast<int>(k));
        viewList.resize(keep);
    }
    // One drag step: the content follows the finger, with a fifth of the step beyond a limit.
    void OnDrag(engine::ui::PointerData& data) override {
        const float pos = GetLocalAxisPos(data);
        float delta = dragPos - pos;
        const float vy = layoutViewport.y;
        const float vh = layoutViewport.height;
        if (delta < 0 && borderLow > vy + delta) delta = 0.2f * delta + (borderLow - vy);
        if (delta > 0 && borderHigh < vy + vh + delta) delta = 0.2f * delta + (borderHigh - (vy + vh));
        MoveBy(delta);
        const float dt = FrameDelta();
        // A frame without time gives no speed (rather than an infinite one).
        velocity = dt > 0 && std::isfinite(delta) ? delta / dt : 0;
        dragFrame = FrameNumber();
    }
    // Writes the bar's value from the scroll position, without scrolling back.
    virtual void UpdateScrollbar() {
        engine::ui::ScrollBar* bar = scrollbar.Get();
        if (bar == nullptr || !container || items_.empty()) return;
        // A viewport without a usable band has no position to show.
        const float value = GetScrollbarPos();
        if (!std::isfinite(value)) return;
        ignoreScrollbarEvent = true;
        bar->SetValue(value);
        ignoreScrollbarEvent = false;
    }
    // The layout position of the point at fraction `part` through the item of `view`.
    virtual float GetItemPartScrollPos(TView& view, float part, int index) {
        const VirtualLayoutBox box = GetLocalRect(view);
        return box.y + box.height * part - (static_cast<float>(index) + part) * gap / static_cast<float>(Count());
    }
    // Brings the content point at item progress `itemProgress` (k + f: fraction f through item
    // k) to fraction `viewProgress` of the viewport's usable band; the view positioned, or null.
    virtual TView* ScrollRaw(float itemProgress, float viewProgress, bool forceRebuild) {
        if (!container || items_.empty() || !std::isfinite(itemProgress) || !std::isfinite(viewProgress)) return nullptr;
        const float whole = std::floor(std::clamp(itemProgress, -1.0f, static_cast<float>(Count())));
        const int index = ClampItemIndex(static_cast<int>(whole));
        const float part = std::clamp(itemProgress - static_cast<float>(index), 0.0f, 1.0f);
        TView* view = forceRebuild ? nullptr : GetRendererIfVisible(index);
        const float target = ViewProgressOffset(viewProgress);
        if (view != nullptr) {
            MoveBy(GetItemPartScrollPos(*view, part, index) - (target + layoutViewport.y));
        } else {
            view = StartRebuildingFromElement(index);
            if (view != nullptr) layoutViewport.y = GetItemPartScrollPos(*view, part, index) - target;
        }
        FinishRebuilding();
        return view;
    }
    // From the bar: the content point at fraction `value` of all items to that fraction of the band.
    virtual void ScrollbarScroll(float value) {
        if (ignoreScrollbarEvent || !std::isfinite(value)) return;
        ScrollRaw(static_cast<float>(Count()) * value, value, false);
    }

    // ---- queries --------------------------------------------------------------------------
    const std::vector<TData>& itemData() const { return items_; }
    int Count() const { return static_cast<int>(items_.size()); }
    const std::vector<TView*>& views() const { return viewList; }
    int viewOffset() const { return viewOffset_; }
    TView* GetRendererIfVisible(int index) const {
        const int k = index - viewOffset_;
        return k >= 0 && k < static_cast<int>(viewList.size()) ? viewList[static_cast<std::size_t>(k)] : nullptr;
    }
    VirtualListRange GetVisibleRange() const { return {viewOffset_, static_cast<int>(viewList.size()) - 1}; }
    // (index, view) of every built item with an index in [min, max], in index order.
    std::vector<std::pair<int, TView*>> VisibleRenderers(int min, int max) const {
        std::vector<std::pair<int, TView*>> found;
        const int from = std::max(min, viewOffset_);
        const int to = std::min(max, viewOffset_ + static_cast<int>(viewList.size()) - 1);
        for (int i = from; i <= to; ++i) found.emplace_back(i, viewList[static_cast<std::size_t>(i - viewOffset_)]);
        return found;
    }
    int IndexOf(const TData& data) const { return IndexOf(data, items_); }
    static int IndexOf(const TData& element, const std::vector<TData>& list) {
        const auto it = std::find(list.begin(), list.end(), element);
        return it == list.end() ? -1 : static_cast<int>(it - list.begin());
    }
    int FindIndex(const std::function<bool(const TData&)>& predicate) const {
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (predicate(items_[i])) return static_cast<int>(i);
        }
        return -1;
    }
    bool isScrolling() const { return static_cast<bool>(idleCoroutine_); }

    // ---- scrolling ------------------------------------------------------------------------
    // Centres the item in the usable band (index 0: its start); the view positioned.
    TView* ScrollTo(int elementIndex, bool andRebuild) {
        const float progress = elementIndex == 0 ? 0.0f : static_cast<float>(ClampItemIndex(elementIndex)) + 0.5f;
        return ScrollRaw(progress, 0.5f, andRebuild);
    }
    // The item's position (nothing when absent); for integer items the index form is the one taken.
    template <class T>
        requires(std::is_same_v<T, TData> && !std::is_integral_v<T>)
    TView* ScrollTo(const T& data, bool andRebuild) {
        const int index = IndexOf(data);
        return index < 0 ? nullptr : ScrollTo(index, andRebuild);
    }
    // The first item satisfying `predicate`; nothing when none does.
    template <class Predicate>
        requires std::is_invocable_r_v<bool, Predicate&, const TData&>
    TView* ScrollTo(Predicate predicate, bool andRebuild) {
        const int index = FindIndex(predicate);
        return index < 0 ? nullptr : ScrollTo(index, andRebuild);
    }
    // Moves the viewport by `offset` along the axis, building and dropping views at the ends.
    void MoveBy(float offset) {
        if (items_.empty() || !std::isfinite(offset)) return;
        layoutViewport.y += offset;
        if (offset > 0) {
            ClearHiddenTopItems();
            BuildBottomItems();
        } else {
            ClearHiddenBottomItems();
            BuildTopItems();
        }
        // Content shorter than the viewport cannot scroll.
        if (layoutViewport.height > borderHigh - borderLow) borderHigh = borderLow + layoutViewport.height;
        UpdateViewport();
    }

    // ---- selection ------------------------------------------------------------------------
    int selectedElement() const { return selected_; }
    void SetSelectedElement(int value) {
        SetSelectedFlag(selected_, false);
        selected_ = value;
        SetSelectedFlag(selected_, true);
        SelectionChanged();
    }
    TData selection() const {
        return selected_ >= 0 && selected_ < Count() ? items_[static_cast<std::size_t>(selected_)] : TData{};
    }
    void SetSelection(const TData& data) {
        int index = IndexOf(data);
        if (index < 0 && !allowSwitchOff()) index = selected_;
        SetSelectedElement(index);
    }

    // ---- helpers used by derived lists and the containers ---------------------------------
    int ClampItemIndex(int index) const {
        if (items_.empty() || index < 0) return 0;
        return std::min(index, Count() - 1);
    }
    float ViewProgressOffset(float progress) const {
        return scrollOffsetBefore + (layoutViewport.height - scrollOffsetBefore - scrollOffsetAfter) * progress;
    }
    // Where, as a fraction of the usable band, the content point at item progress `progress` lies.
    float GetItemPartPosScreen(float progress) {
        const float n = static_cast<float>(Count());
        const float scaled = n * progress;
        const int index = ClampItemIndex(static_cast<int>(std::floor(scaled)));
        const float part = scaled - static_cast<float>(index);
        TView* view = GetRendererIfVisible(index);
        if (view == nullptr) return progress;
        const float pos = GetItemPartScrollPos(*view, part, index);
        const float bandStart = layoutViewport.y + scrollOffsetBefore;
        const float bandEnd = layoutViewport.y + layoutViewport.height - scrollOffsetAfter;
        return (pos - bandStart) / (bandEnd - bandStart);
    }
    // The bar value v whose content point lies at fraction v of the band, among the built items.
    float GetScrollbarPos() {
        const float n = static_cast<float>(Count());
        float lo = static_cast<float>(viewOffset_) / n;
        float flo = GetItemPartPosScreen(lo);
        if (flo >= lo) return 0;
        float hi = (static_cast<float>(viewOffset_) + static_cast<float>(viewList.size()) - 0.001f) / n;
        float fhi = GetItemPartPosScreen(hi);
        if (fhi <= hi) return 1;
        float p = lo;
        for (int candidate = 0; candidate < 10; ++candidate) {
            if (candidate % 2 == 0) {
                const float t = (lo - flo) / ((fhi - flo) - (hi - lo));
                p = lo + (hi - lo) * (std::isfinite(t) ? t : 0.5f);
            } else {
                p = (lo + hi) / 2;
            }
            if (candidate == 9) break;
            const float fp = GetItemPartPosScreen(p);
            const float d = p - fp;
            if (d > 0.01f) {
                lo = p;
                flo = fp;
            } else {
                hi = p;
                fhi = fp;
                if (d >= -0.01f) break;
            }
        }
        return std::clamp(p, 0.0f, 1.0f);
    }

protected:
    // Places the container from the scroll position, then updates the bar.
    void UpdateViewport() {
        engine::ui::UiRect* rect = container.Get();
        if (rect == nullptr) return;
        if (orientation == Orientation::Vertical) {
            rect->anchoredPosition = {padding - layoutViewport.x, layoutViewport.height + layoutViewport.y};
            rect->sizeDelta = {-2 * padding, 0};
        } else {
            rect->anchoredPosition = {-layoutViewport.y, padding - layoutViewport.x};
            rect->sizeDelta = {0, -2 * padding};
        }
        if (scrollbar) UpdateScrollbar();
    }
    void FinishRebuilding() {
        BuildBottomItems();
        if (borderHigh < layoutViewport.y + layoutViewport.height) layoutViewport.y = borderHigh - layoutViewport.height;
        BuildTopItems();
        if (borderLow > layoutViewport.y) {
            layoutViewport.y = borderLow;
            if (borderHigh == kInfinity) BuildBottomItems();
            if (borderHigh < layoutViewport.y + layoutViewport.height) borderHigh = layoutViewport.y + layoutViewport.height;
        }
        UpdateViewport();
    }
    void UpdateViewportSize() {
        engine::ui::UiRect* own = Owner().template Get<engine::ui::UiRect>();
        if (own == nullptr) return;
        const engine::math::Rect r = own->rect();
        if (orientation == Orientation::Vertical) {
            layoutViewport.width = r.width;
            layoutViewport.height = r.height;
        } else {
            layoutViewport.width = r.height;
            layoutViewport.height = r.width;
        }
    }
    VirtualLayoutBox ToLocalRect(const engine::ui::UiRect& rect) const {
        const engine::math::Vector2 size = SizeOf(rect);
        const float left = rect.anchoredPosition.x - rect.pivot.x * size.x;
        const float bottom = rect.anchoredPosition.y - rect.pivot.y * size.y;
        if (orientation == Orientation::Vertical) return {left, -(bottom + size.y), size.x, size.y + gap};
        return {bottom, left, size.y, size.x + gap};
    }
    // A rectangle's size: its size delta when its anchors meet (the parents play no part), else
    // what its parents give it.
    static engine::math::Vector2 SizeOf(const engine::ui::UiRect& rect) {
        if (rect.anchorMin.x == rect.anchorMax.x && rect.anchorMin.y == rect.anchorMax.y) return rect.sizeDelta;
        const engine::math::Rect r = rect.rect();
        return {r.width, r.height};
    }
    float GetX(const VirtualLayoutBox& item) const {
        if (align == Align::LeftOrBottom || align == Align::Stretch) return 0;
        return (layoutViewport.width - item.width - 2 * padding) * 0.5f * static_cast<float>(static_cast<int>(align));
    }
    // Runs `routine` as the list's animation, unless a drag is in progress.
    void RunControlRoutine(engine::loop::RoutineTask routine) {
        if (dragFrame != 0) return;
        idleCoroutine_ = std::make_unique<engine::loop::RoutineTask>(std::move(routine));
        if (runnerActive_) return;
        GuiContext* context = GuiContext::Existing();
        if (context == nullptr || !Owner().ActiveInHierarchy()) {
            idleCoroutine_.reset();
            return;
        }
        runnerActive_ = true;
        const engine::loop::RoutineHandle started = context->routines().Start(*this, ControlCoroutine());
        if (!started) {
            runnerActive_ = false;
            idleCoroutine_.reset();
        }
    }
    static float FrameDelta() {
        const GuiContext* context = GuiContext::Existing();
        return context != nullptr ? context->clock().frameDuration : 0;
    }
    static std::uint64_t FrameNumber() {
        const GuiContext* context = GuiContext::Existing();
        // Frame numbers start at 1 so that 0 stays "no drag".
        return context != nullptr ? context->clock().frameCounter + 1 : 1;
    }
    void OnDisabled() override {
        // The runner stops with the component; the animation goes with it.
        if (GuiContext* context = GuiContext::Existing()) context->routines().StopAll(*this);
        idleCoroutine_.reset();
        runnerActive_ = false;
        rebuildCoroutine_ = {};
        dragFrame = 0;
    }

private:
    static engine::ui::UiRect& RectOf(const TView& view) {
        engine::ui::UiRect* rect = view.Owner().template Get<engine::ui::UiRect>();
        if (rect == nullptr) throw std::logic_error("a virtual list's view needs a UI rectangle");
        return *rect;
    }
    engine::math::Vector2 ContainerAnchorMax() const {
        return orientation == Orientation::Vertical ? engine::math::Vector2{1, 0} : engine::math::Vector2{0, 1};
    }
    void SetEndActive(engine::ui::UiRect* end, bool active) {
        if (end != nullptr) end->Owner().SetActive(active);
    }
    void SetSelectedFlag(int index, bool value) {
        if (TView* view = GetRendererIfVisible(index)) {
            if (auto* selectable = dynamic_cast<ISelectable*>(view)) selectable->SetSelected(value);
        }
    }
    // Binds the view; a failing step is logged and the view stays in the list.
    void SetViewData(TView& view, const TData& item, int index) {
        try {
            view.SetData(item);
            if (index == selected_) {
                if (auto* selectable = dynamic_cast<ISelectable*>(&view)) selectable->SetSelected(true);
            }
            if (TemporaryState* temp = tempStateContainer()) temp->Restore(view, item);
        } catch (const std::exception& error) {
            korv::Logger::Current().LogException(error);
        }
    }
    void StopDelayedRebuild() {
        if (!rebuildCoroutine_) return;
        if (GuiContext* context = GuiContext::Existing()) context->routines().Stop(rebuildCoroutine_);
        rebuildCoroutine_ = {};
    }
    engine::loop::RoutineTask DelayedRebuild() {
        co_yield engine::loop::NextFrame{};
        rebuildCoroutine_ = {};
        Rebuild();
    }
    // The pointer's position along the axis in content coordinates.
    float GetLocalAxisPos(const engine::ui::PointerData& data) const {
        engine::ui::UiRect* rect = container.Get();
        if (rect == nullptr) return dragPos;
        rect->Place();
        const auto local = engine::ui::ScreenToLocal(*rect, data.position, data.pressCamera.Get());
        if (!local) return dragPos;
        return orientation == Orientation::Horizontal ? local->x : -local->y;
    }
    engine::loop::RoutineTask ControlCoroutine() {
        while (idleCoroutine_) {
            if (!idleCoroutine_->Step()) break;
            co_yield engine::loop::NextFrame{};
        }
        idleCoroutine_.reset();
        runnerActive_ = false;
    }
    // Decelerates, moves, and returns elastically into the limits once past one.
    engine::loop::RoutineTask InertiaCoroutine() {
        float offset = 0;
        for (;;) {
            const float dt = FrameDelta();
            const float slowdown = decelerationLinear * dt + std::abs(velocity) * decelerationExponential * dt;
            if (std::abs(velocity) <= slowdown) {
                velocity = 0;
            } else {
                velocity -= velocity > 0 ? slowdown : -slowdown;
            }
            const float vy = layoutViewport.y;
            const float trailing = vy + layoutViewport.height;
            if (vy < borderLow) {
                offset = vy - borderLow;
                break;
            }
            if (trailing > borderHigh) {
                offset = trailing - borderHigh;
                break;
            }
            if (!(std::abs(velocity) >= std::numeric_limits<float>::min())) {
                velocity = 0;
                co_return;
            }
            MoveBy(velocity * dt);
            co_yield engine::loop::NextFrame{};
        }
        for (;;) {
            const float dt = FrameDelta();
            const float next = engine::math::DampStep(offset, 0, velocity, elasticity, dt);
            MoveBy(next - offset);
            offset = next;
            if (std::abs(offset) < 1 && std::abs(velocity) < 10) co_return;
            co_yield engine::loop::NextFrame{};
        }
    }

    std::vector<TData> items_;
    int viewOffset_ = 0;
    int selected_ = -1;
    std::unique_ptr<engine::loop::RoutineTask> idleCoroutine_;
    bool runnerActive_ = false;
    engine::loop::RoutineHandle rebuildCoroutine_;
    engine::core::Subscription scrollbarLink_;
};

}  // namespace tamrows::client
