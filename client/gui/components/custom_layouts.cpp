#include "client/gui/components/custom_layouts.h"

#include <algorithm>

#include "engine/ui/ui_rect.h"

namespace tamrows::client {

using engine::ui::Axis;

int CustomGridLayout::Columns(int children) const {
    const int c = std::max(columns, 1);
    return reserveSpaceForWholeWidth ? c : std::max(std::min(c, children), 1);
}

void CustomGridLayout::CalculateInput(Axis axis) {
    const auto n = static_cast<int>(LaidOutChildren().size());
    const bool horizontal = axis == Axis::Horizontal;
    // No children still count as one row.
    const int count = horizontal ? Columns(n) : (n - 1) / std::max(columns, 1) + 1;
    const float cell = horizontal ? cellSize.x : cellSize.y;
    const float gap = horizontal ? spacing.x : spacing.y;
    const float size = (cell + gap) * static_cast<float>(count) - gap + PaddingAlong(axis);
    sizes_[horizontal ? 0 : 1] = {size, size, 0};
}

void CustomGridLayout::SetLayout(Axis axis) {
    const std::vector<engine::ui::UiRect*> children = LaidOutChildren();
    const auto n = static_cast<int>(children.size());
    const int c = Columns(n);
    const float align = Alignment(axis);
    const float offset = align * (OwnSize(axis) - Sizes(axis).min) + PaddingStart(axis);
    for (int i = 0; i < n; ++i) {
        if (axis == Axis::Horizontal) {
            const float step = cellSize.x + spacing.x;
            const int empty = c * (i / c + 1) - n;
            const float shift = align > 0 && empty > 0 ? align * step * static_cast<float>(empty) : 0;
            SetChildAlongAxis(*children[i], axis, offset + step * static_cast<float>(i % c) + shift, cellSize.x);
        } else {
            SetChildAlongAxis(*children[i], axis, offset + (cellSize.y + spacing.y) * static_cast<float>(i / c),
                              cellSize.y);
        }
    }
}

void CustomGridLayout::Snapshot(std::vector<float>& out) const {
    LayoutGroupBase::Snapshot(out);
    out.insert(out.end(), {static_cast<float>(columns), cellSize.x, cellSize.y, spacing.x, spacing.y,
                           reserveSpaceForWholeWidth ? 1.0f : 0.0f});
}

void ContentSizeFitterWithLimits::SetLayout(Axis axis) {
    engine::ui::UiRect* rect = Get<engine::ui::UiRect>();
    if (rect == nullptr) return;
    const bool horizontal = axis == Axis::Horizontal;
    markers_.Clear();
    markers_.Drive(*rect, horizontal ? engine::ui::kDriveSizeX : engine::ui::kDriveSizeY);
    const float lo = horizontal ? minHorizontal : minVertical;
    const float hi = horizontal ? maxHorizontal : maxVertical;
    const float preferred = engine::ui::Layout::Preferred(*rect, axis);
    rect->SetSizeKeepingAnchors(axis, preferred < lo ? lo : preferred > hi ? hi : preferred);
}

void ContentSizeFitterWithLimits::OnDisabled() {
    markers_.Clear();
    LayoutComponent::OnDisabled();
}

void ContentSizeFitterWithLimits::Snapshot(std::vector<float>& out) const {
    LayoutComponent::Snapshot(out);
    out.insert(out.end(), {minHorizontal, minVertical, maxHorizontal, maxVertical});
}

}  // namespace tamrows::client
