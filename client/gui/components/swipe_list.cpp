/*
 * Shows a long collection through three cards that trade places. A jump to an index rebinds all
 * three, while a single step rotates their roles and rebinds just the card that comes round to the
 * far side. The layout turns the distance between the smooth and the whole index into a progress
 * per card, which the card's view, or a default, maps to a position. The card references and their
 * cached view pointers have to rotate together.
 */
#include "client/gui/components/swipe_list.h"

#include <algorithm>

#include "engine/core/object_table.h"
#include "engine/ui/layout_group.h"

namespace tamrows::client {

using engine::ui::Axis;

namespace {

ISwipeView* SwipeViewOf(const engine::ui::UiRect* card) {
    return card != nullptr ? card->Owner().Get<ISwipeView>() : nullptr;
}

// Smoothstep with clamped input: 0.25 gives 0.15625, 0.5 gives 0.5, and input beyond 0 or 1 stays
// at that end.
float Ease(float x) {
    const float y = std::clamp(x, 0.0f, 1.0f);
    return 3 * y * y - 2 * y * y * y;
}

}  // namespace

void SwipeList::OnCreated() {
    CustomList::OnCreated();
    engine::ui::UiRect* centre = element.Get();
    if (centre == nullptr) return;
    left = engine::core::Instantiate(centre->Owner(), &Owner(), false).Get<engine::ui::UiRect>();
    right = engine::core::Instantiate(centre->Owner(), &Owner(), false).Get<engine::ui::UiRect>();
    centre->Owner().MoveToLast();
    swipeLeft = SwipeViewOf(left.Get());
    swipeElement = SwipeViewOf(centre);
    swipeRight = SwipeViewOf(right.Get());
    if (DotScrollbar* dots = scrollbar.Get()) {
        dotClicks_ = dots->changed.Subscribe([this](int dot) { SetIndex(dot); });
    }
}

void SwipeList::SetIndex(int index) {
    // With 5 items, index 7 lights dot 4 and index −1 lights dot 0; the cards below still get the
    // unclamped index.
    const int clamped = index < 0 ? 0 : count() == 0 ? -1 : std::min(index, count() - 1);
    if (DotScrollbar* dots = scrollbar.Get()) dots->SetParameters(count(), clamped);
    BindElement(left.Get(), index - 1);
    BindElement(element.Get(), index);
    BindElement(right.Get(), index + 1);
    if (engine::core::SceneObject* none = noElements.Get()) none->SetActive(index == -1);
    CustomList::SetIndex(index);
}

void SwipeList::Rotate(int delta) {
    engine::ui::UiRect* l = left.Get();
    engine::ui::UiRect* c = element.Get();
    engine::ui::UiRect* r = right.Get();
    if (delta < 0) {
        // Backwards: the right card becomes the left one, the left one the centre.
        tamrows::client::Rotate(c, l, r);
        tamrows::client::Rotate(swipeElement, swipeLeft, swipeRight);
    } else {
        tamrows::client::Rotate(l, c, r);
        tamrows::client::Rotate(swipeLeft, swipeElement, swipeRight);
    }
    left = l;
    element = c;
    right = r;
    if (delta < 0) {
        // index() is taken as the index after the step, so the new left neighbour is one before
        // it.
        BindElement(l, index() - 1);
    } else {
        BindElement(r, index() + 1);
    }
    if (c != nullptr) c->Owner().MoveToLast();
    ShowDots();
}

void SwipeList::ShowDots() {
    if (DotScrollbar* dots = scrollbar.Get()) dots->SetParameters(count(), index());
}

void SwipeList::CalculateLayoutForAxis(Axis axisPass) {
    auto& sizes = sizes_[axisPass == Axis::Horizontal ? 0 : 1];
    engine::ui::UiRect* centre = element.Get();
    if (centre == nullptr) {
        sizes = {-1, -1, -1};
        return;
    }
    const float s = engine::ui::Layout::Preferred(*centre, axisPass);
    if (axisPass == axis) {
        // Twice the card's length leaves one card length of free travel: a preferred 300 asks for
        // 600, and SetAlongAxis halves that again.
        sizes = {2 * s, 2 * s, 0};
        return;
    }
    // Neighbours larger than the centre card count by weight, so the size changes gradually. At
    // index 3 and smooth index 3.25, q is −0.5, wl 0.5 and wr 1; preferred sizes 160, 100 and 120
    // then give max(130, 120) = 130.
    const float q = 2 * (static_cast<float>(index()) - smoothIndex());
    const float wl = index() < 1 ? 0 : std::clamp(1 + q, 0.0f, 1.0f);
    const float wr = index() >= count() - 1 ? 0 : std::clamp(1 - q, 0.0f, 1.0f);
    const float ls = left ? engine::ui::Layout::Preferred(*left, axisPass) : s;
    const float rs = right ? engine::ui::Layout::Preferred(*right, axisPass) : s;
    const float value = std::max(s + wl * std::max(0.0f, ls - s), s + wr * std::max(0.0f, rs - s));
    sizes = {value, value, 0};
}

void SwipeList::SetAlongAxis(Axis axisPass) {
    const float total = TotalPreferred(axisPass);
    engine::ui::UiRect* cards[] = {left.Get(), element.Get(), right.Get()};
    if (axisPass != axis) {
        for (engine::ui::UiRect* card : cards) {
            if (card != nullptr) SetChildAlongAxis(*card, axisPass, 0, total);
        }
        return;
    }
    const float h = total / 2;
    // Progress stays continuous over an index step: at smooth index 3.5 the right card has 1 under
    // index 3, and as the centre card under index 4 it still has 1.
    const float p = -2 * (smoothIndex() - static_cast<float>(index()));
    const float fractions[] = {
        swipeLeft != nullptr ? swipeLeft->UpdateSwipeProperties(p - 2, index() - 1, count()) : 0.0f,
        swipeElement != nullptr ? swipeElement->UpdateSwipeProperties(p, index(), count()) : DefaultPosition(p),
        swipeRight != nullptr ? swipeRight->UpdateSwipeProperties(p + 2, index() + 1, count()) : 1.0f,
    };
    for (int k = 0; k < 3; ++k) {
        if (cards[k] != nullptr) SetChildAlongAxis(*cards[k], axisPass, h * fractions[k], h);
    }
}

float SwipeList::DefaultPosition(float progress) { return Ease(0.4f * progress + 0.5f); }

// Adjacent pieces meet at −2, −1, 1 and 2, so the card never jumps. With `stable` 0.1 and `mid`
// 0.3, progress −1.5 gives 0.2 and, mirrored, 1.5 gives 0.8.
float SwipeList::BouncyPosition(float progress, float stable, float mid, float end) {
    if (progress <= -2) {
        const float s = Ease(progress + 3);
        return s * stable + (1 - s) * end;
    }
    if (progress < -1) {
        const float s = Ease(progress + 2);
        return s * mid + (1 - s) * stable;
    }
    if (progress <= 1) {
        const float s = Ease(0.5f * progress + 0.5f);
        return s * (1 - mid) + (1 - s) * mid;
    }
    if (progress < 2) {
        const float s = Ease(progress - 1);
        return s * (1 - stable) + (1 - s) * (1 - mid);
    }
    const float s = Ease(progress - 2);
    return s * (1 - end) + (1 - s) * (1 - stable);
}

}  // namespace tamrows::client
