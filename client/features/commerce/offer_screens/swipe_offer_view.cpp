/*
 * Fills one card of a swipe list from a plain data value. SetData picks a style and applies its
 * tints and decor, splits the package's rewards into two totals and a remainder list, then passes
 * the product on to the purchase, bonus and badge widgets. Each scene reference is tested before
 * use, so a card built without some part still shows the others. UpdateSwipeProperties works apart
 * from this data and changes just the root's scale.
 */
#include "client/features/commerce/offer_screens/swipe_offer_view.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "client/features/commerce/offer_screens/offer_screen_styles.h"
#include "engine/content/content_types.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/economy/global_keys.h"

namespace tamrows::client {

namespace {

// Serves text and sprites alike, as both carry a color and a mesh; the mesh is marked dirty so
// that the new colour gets drawn.
template <class Graphic>
void SwipeTint(const engine::core::ObjectRef<Graphic>& graphic, engine::math::Color color) {
    if (Graphic* shown = graphic.Get()) {
        shown->color = color;
        shown->MarkMeshDirty();
    }
}

void SwipeDecor(const engine::core::ObjectRef<engine::ui::SpriteImage>& image, const SpriteReference& sprite) {
    if (engine::ui::SpriteImage* shown = image.Get()) BundlerImageUtils::SetSpriteAsync(*shown, sprite);
}

// A view showing a total of one kind, hidden at 0.
void SwipeTotal(const engine::core::ObjectRef<ItemStackView>& view, const configs::ItemStack& total) {
    ItemStackView* shown = view.Get();
    if (shown == nullptr) return;
    shown->Owner().SetActive(total.amount > 0);
    if (total.amount > 0) shown->SetData(total);
}

}  // namespace

SwipeOfferView::RewardSplit SwipeOfferView::SplitRewards(const std::vector<configs::ItemStack>& rewards) {
    RewardSplit split;
    // These zero-amount stacks stand for a kind: the sums below rely on stack equality ignoring
    // the amount. Cash 5, cash 20 and energy 3 give 25 and 3, with nothing left over.
    const configs::ItemStack cash = configs::ItemStack::Cash(0);
    const configs::ItemStack energy = configs::ItemStack::Energy(configs::EnergyType::Normal, 0);
    for (const configs::ItemStack& stack : rewards) {
        if (stack == cash) {
            split.cash += stack.amount;
        } else if (stack == energy) {
            split.energy += stack.amount;
        } else {
            split.others.push_back(stack);
        }
    }
    return split;
}

const SwipeOfferView::Style* SwipeOfferView::StyleAt(std::int32_t styleIndex) const {
    // Without this exit the remainder below would divide by zero.
    if (styles.empty()) return nullptr;
    const auto count = static_cast<std::int32_t>(styles.size());
    // The remainder keeps the sign of a negative index, hence the second step: with 3 styles, -1
    // becomes -1 + 3 = 2, and 4 becomes 1.
    const std::int32_t index = ((styleIndex % count) + count) % count;
    return &styles[static_cast<std::size_t>(index)];
}

void SwipeOfferView::OnCreated() {
    engine::core::Component::OnCreated();
    extraRewards.InitOnCreate();
}

void SwipeOfferView::SetData(Data data) {
    // Without styles the card keeps the colours and decor it already has.
    if (const Style* style = StyleAt(data.styleIndex)) {
        SwipeTint(timerText, style->timerTextColor);
        SwipeTint(timerIcon, style->timerTextColor);
        SwipeTint(timerFrame, style->frameColor);
        SwipeTint(frame, style->frameColor);
        SwipeTint(timerBg, style->timerBgColor);
        SwipeDecor(leftBg, style->decorLeft);
        SwipeDecor(rightBg, style->decorRight);
    }
    if (LText* text = timerText.Get()) text->SetText(data.timerText);

    // No package gives an empty list, so both totals and the extra group hide themselves.
    const std::vector<configs::ItemStack>& rewards =
        data.offerData != nullptr ? data.offerData->GetRewards() : configs::ItemStack::EmptyArray;
    const RewardSplit split = SplitRewards(rewards);
    SwipeTotal(cashView, configs::ItemStack::Cash(split.cash));
    SwipeTotal(energyView, configs::ItemStack::Energy(configs::EnergyType::Normal, split.energy));
    if (engine::core::SceneObject* group = extraRewardsGroup.Get()) group->SetActive(!split.others.empty());
    extraRewards.SetData(split.others);

    if (PurchaseButtonPair* buttons = pair.Get()) {
        buttons->SetProduct(data.offerData);
        buttons->set_purchasable(data.remainBuyCounter > 0);
    }
    if (TamrowerBonusWidget* widget = vipWidget.Get()) widget->SetProduct(data.offerData);
    if (OfferDiscountView* badge = discountView.Get()) badge->SetDataRaw(data.displayMode, data.extraInfoValue);
    if (LText* counter = buyCounterText.Get()) {
        // A remaining count below 0 is shown as 0.
        counter->SetText(GlobalKeys::Relative(static_cast<float>(std::max(data.remainBuyCounter, 0)),
                                              static_cast<float>(data.maxBuyCounter)));
    }
}

float SwipeOfferView::UpdateSwipeProperties(float progress, int /*index*/, int /*count*/) {
    const float away = std::min(std::abs(progress), 1.0f);
    // With the defaults, half a slot away gives 1 + 0.5 * (0.9 - 1) = 0.95, and one slot or more
    // gives 0.9.
    const float scale = defaultScale + away * (defaultScale * scaleFactor - defaultScale);
    Owner().localScale = {scale, scale, scale};
    // Uses the unclamped progress: by default -1, 0 and 1 answer 0, 0.5 and 1. It needs a nonzero
    // end.
    return (mid + progress) / end;
}

void RegisterSwipeOfferViewTypes(engine::content::ContentTypes& types) { types.Component<SwipeOfferView>("SwipeOfferView"); }

}  // namespace tamrows::client
