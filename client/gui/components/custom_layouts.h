#pragma once

#include <cmath>
#include <vector>

#include "engine/math/vector.h"
#include "engine/ui/layout_group.h"

namespace tamrows::client {

// A grid of fixed cells filled row by row; an incomplete last row follows the horizontal
// alignment (centred or right-aligned). With reserveSpaceForWholeWidth the grid is always
// `columns` cells wide, else only as wide as its children need.
class CustomGridLayout : public engine::ui::LayoutGroupBase {
public:
    int columns = 2;
    engine::math::Vector2 cellSize{100, 100};
    engine::math::Vector2 spacing{0, 0};
    bool reserveSpaceForWholeWidth = true;

    void CalculateInput(engine::ui::Axis axis) override;
    void SetLayout(engine::ui::Axis axis) override;
    void Snapshot(std::vector<float>& out) const override;

private:
    int Columns(int children) const;
};

// Sizes its rect to its preferred size, clamped to a minimum and a maximum per axis.
class ContentSizeFitterWithLimits : public engine::ui::LayoutComponent, public engine::ui::LayoutController {
public:
    float minHorizontal = 0, minVertical = 0;
    float maxHorizontal = INFINITY, maxVertical = INFINITY;

    void SetLayout(engine::ui::Axis axis) override;
    void OnDisabled() override;
    void Snapshot(std::vector<float>& out) const override;
};

}  // namespace tamrows::client
