/*
 * Keeps a small ring of views and reuses them as the list moves. EnsurePool builds the ring once,
 * Rotate moves one view between its ends on each index step, and PlacePool positions the views
 * from the gap between index and smoothIndex. ShowPoolEnds then hides an end view that is off the
 * page or has no data. The clip is switched on and off with the movement.
 */
#include "client/gui/components/fixed_size_list.h"

#include <algorithm>

#include "client/gui/components/pointer_components.h"
#include "engine/core/object_table.h"

namespace tamrows::client {

using engine::ui::Axis;

void FixedSizeList::OnCreated() {
    CustomList::OnCreated();
    EnsurePool();
}

void FixedSizeList::EnsurePool() {
    if (built_) return;
    built_ = true;
    switchAtHalf = false;
    renderers.clear();
    // The copies are made before the template joins the pool, so it starts as the last view. For 3
    // shown items the pool has 4 views; the spare one fills the gap that opens during a move.
    if (engine::ui::UiRect* templateView = element.Get()) {
        for (int k = 0; k < mainElementCount(); ++k) {
            auto& copy = engine::core::Instantiate(templateView->Owner(), &Owner(), false);
            renderers.emplace_back(copy.Get<engine::ui::UiRect>());
        }
        renderers.emplace_back(templateView);
    }
    mask_ = Get<engine::ui::RectClip>();
    if (mask_ == nullptr) mask_ = &Owner().Add<engine::ui::RectClip>();
    mask_->SetEnabled(false);
    if (Get<NonDrawingRaycastTarget>() == nullptr) Owner().Add<NonDrawingRaycastTarget>();
}

void FixedSizeList::StartUpdating() {
    if (mask_ != nullptr) mask_->SetEnabled(true);
    CustomList::StartUpdating();
}

void FixedSizeList::StopUpdating() {
    if (mask_ != nullptr) mask_->SetEnabled(false);
    CustomList::StopUpdating();
}

engine::ui::UiRect* FixedSizeList::PoolView(int k) const {
    if (k < 0 || k >= poolSize()) return nullptr;
    return renderers[static_cast<std::size_t>(k)].Get();
}

// Only the sign of delta matters: each call moves one view. index() must already hold the new
// value. With 4 views, offset 0 and a step from 4 to 5, the view that showed item 4 goes to the
// end and gets item 3 + 5 = 8.
void FixedSizeList::Rotate(int delta) {
    if (renderers.empty()) return;
    const int n = poolSize() - 1;
    if (delta >= 1) {
        // ShowPoolEnds may have hidden this view, and it governs only the two ends. After the
        // rotation the view is no longer last, so it has to be switched on here.
        if (engine::ui::UiRect* last = PoolView(n)) last->Owner().SetActive(true);
        std::rotate(renderers.begin(), renderers.begin() + 1, renderers.end());
        BindElement(PoolView(n), n + index() - offset_);
    } else {
        if (engine::ui::UiRect* first = PoolView(0)) first->Owner().SetActive(true);
        std::rotate(renderers.rbegin(), renderers.rbegin() + 1, renderers.rend());
        BindElement(PoolView(0), index() - offset_);
    }
    OnIndexChanged();
}

void FixedSizeList::BindPool(int first) {
    for (int k = 0; k < poolSize(); ++k) BindElement(PoolView(k), first + k);
}

void FixedSizeList::ReportSize(Axis axisPass, engine::ui::UiRect* view, int multiplier) {
    auto& sizes = sizes_[axisPass == Axis::Horizontal ? 0 : 1];
    if (view == nullptr) {
        sizes = {-1, -1, -1};
        return;
    }
    float size = engine::ui::Layout::Preferred(*view, axisPass);
    if (axisPass == axis) size *= static_cast<float>(multiplier);
    sizes = {size, size, 0};
}

void FixedSizeList::PlacePool(Axis axisPass, int shown) {
    const float total = TotalPreferred(axisPass);
    // The lower bound of 1 avoids dividing by zero when an empty bar passes 0. With total 300,
    // shown 3, index 4 and smoothIndex 4.25, each view is 100 wide and they start at -25, 75, 175
    // and 275.
    const float each = total / static_cast<float>(std::max(shown, 1));
    const float shift = static_cast<float>(index()) - smoothIndex();
    for (int k = 0; k < poolSize(); ++k) {
        engine::ui::UiRect* view = PoolView(k);
        if (view == nullptr) continue;
        if (axisPass == axis) {
            SetChildAlongAxis(*view, axisPass, each * (shift + static_cast<float>(k)), each);
        } else {
            SetChildAlongAxis(*view, axisPass, 0, total);
        }
    }
}

void FixedSizeList::ShowPoolEnds() {
    if (renderers.empty()) return;
    const float shift = static_cast<float>(index()) - smoothIndex();
    // The first view also needs data: an empty list shows nothing.
    if (engine::ui::UiRect* first = PoolView(0)) {
        // At a shift of -1 the first view lies fully outside the list; the margin absorbs
        // rounding.
        first->Owner().SetActive(shift > -0.99f && index() >= 0 && index() < count());
    }
    // In a pool of one, the first and last view are the same, and this rule would undo the one
    // above.
    if (engine::ui::UiRect* last = PoolView(poolSize() - 1); last != nullptr && poolSize() > 1) {
        last->Owner().SetActive(shift < -0.01f && index() + poolSize() - 1 < count());
    }
}

}  // namespace tamrows::client
