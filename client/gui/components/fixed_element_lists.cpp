/*
 * Adapts the pooled list to two layouts: a page of fixed width that can advance by itself, and a
 * bar that narrows to its item count. A jump to an index rebinds the whole pool, while single
 * steps go through the base class rotation. The automatic scroll is a cycle: a wait starts a move,
 * and the end of that move, in StopUpdating, starts the next wait.
 */
#include "client/gui/components/fixed_element_lists.h"

#include "client/gui/core/gui_context.h"

namespace tamrows::client {

using engine::ui::Axis;

void FixedElementScrollList::OnCreated() {
    FixedSizeList::OnCreated();
    // The timer is read only here, so changing autoScrollTimer later neither starts the automatic
    // scroll nor alters its wait.
    if (autoScrollTimer > 0) autoScrollWait_ = autoScrollTimer;
}

void FixedElementScrollList::OnEnabled() {
    FixedSizeList::OnEnabled();
    if (autoScrollWait_ && count() > 1) StartAutoScroll();
}

void FixedElementScrollList::SetIndex(int value) {
    EnsurePool();
    BindPool(value);
    FixedSizeList::SetIndex(value);
}

void FixedElementScrollList::CalculateLayoutForAxis(Axis axisPass) {
    engine::ui::UiRect* shown = nullptr;
    // Any pool view may be hidden at an end of the pool, so the first active one is measured.
    for (int k = 0; k < poolSize() && shown == nullptr; ++k) {
        engine::ui::UiRect* view = PoolView(k);
        if (view != nullptr && view->Owner().ActiveInHierarchy()) shown = view;
    }
    ReportSize(axisPass, shown, displayElementCount);
}

void FixedElementScrollList::Refresh() {
    EnsurePool();
    FixedSizeList::Refresh();
    ShowPoolEnds();
}

void FixedElementScrollList::OnIndexChanged() {
    if (auto* left = navigateLeft.Get()) left->SetActive(index() > 0);
    if (auto* right = navigateRight.Get()) right->SetActive(index() + displayElementCount < count());
    // One dot per possible first item: 5 items shown 2 at a time give 4 dots, for indices 0 to 3.
    if (auto* scrollbar = dots.Get()) scrollbar->SetParameters(count() - displayElementCount + 1, index());
    FixedSizeList::OnIndexChanged();
}

void FixedElementScrollList::StopUpdating() {
    FixedSizeList::StopUpdating();
    if (autoScrollWait_ && count() > 1) StartAutoScroll();
}

void FixedElementScrollList::OnDataChanged() {
    if (autoScrollWait_ && count() > 1 && !updating() && ActiveAndEnabled()) {
        StopRoutines();
        StartAutoScroll();
    }
}

void FixedElementScrollList::StartAutoScroll() {
    if (GuiContext* context = GuiContext::Existing(); context != nullptr && autoScroll_) {
        context->routines().Stop(autoScroll_);
    }
    autoScroll_ = StartRoutine(AutoScroll());
}

engine::loop::RoutineTask FixedElementScrollList::AutoScroll() {
    co_yield engine::loop::Seconds(*autoScrollWait_);
    // The wait is over, so the handle is dropped before the move; the next StartAutoScroll then
    // has no old routine to stop.
    autoScroll_ = {};
    // Starting the move stops the list's routines, this one included.
    if (index() < 1) {
        SmoothScrollTo(count() - 1);
    } else {
        SwipeLeft(kAutoScrollTimePerElement);
    }
}

void ToolList::SetIndex(int value) {
    EnsurePool();
    BindPool(value);
    FixedSizeList::SetIndex(value);
}

void ToolList::CalculateLayoutForAxis(Axis axisPass) {
    engine::ui::UiRect* view = element.Get();
    if (view == nullptr || !view->Owner().ActiveSelf()) view = PoolView(1);
    // With 7 elements but 3 items the bar asks for three item widths, not seven.
    ReportSize(axisPass, view, pitch());
}

void ToolList::Refresh() {
    EnsurePool();
    FixedSizeList::Refresh();
    ShowPoolEnds();
}

}  // namespace tamrows::client
