#pragma once

#include <cstdint>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/features/commerce/bank/purchase_button.h"
#include "client/gui/components/data_view.h"
#include "client/gui/components/swipe_list.h"
#include "client/gui/core/bundler_image_utils.h"
#include "client/gui/text/ltext.h"
#include "client/widgets/item_stack_list.h"
#include "client/widgets/item_stack_view.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/color.h"
#include "engine/ui/sprite_image.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/offers/offer_base.h"
#include "shared/localization/lstring.h"

namespace engine::content {
class ContentTypes;
}

namespace tamrows::configs {
class OfferPurchaseData;
}

namespace tamrows::client {

class OfferDiscountView;

// A page of the daily offers' swipe list (SwipeOfferView::Data).
struct SwipeOfferViewData {
    // The package; null shows an empty card.
    const configs::OfferPurchaseData* offerData = nullptr;
    std::int32_t styleIndex = 0;
    // The time-left text the pages share.
    korv::localization::LStringPtr timerText;
    configs::DiscountDisplayMode displayMode = configs::DiscountDisplayMode::Discount;
    std::int32_t extraInfoValue = 0;
    std::int32_t maxBuyCounter = 0;
    std::int32_t remainBuyCounter = 0;
};

// One package page of the daily offers' swipe list: the package's cash and normal-energy totals,
// its other rewards, the discount badge, the shared time-left text, the purchase pair and the buy
// counter, dressed in one of the card's styles; side pages shrink while the list swipes. Keeps no
// state beyond what it was given. Main thread.
class SwipeOfferView final : public engine::core::Component, public ISwipeView, public IDataView<SwipeOfferViewData> {
public:
    // One look of the card, chosen by the page's style index (cyclically).
    struct Style {
        SpriteReference decorLeft;
        SpriteReference decorRight;
        engine::math::Color frameColor{1, 1, 1, 1};
        engine::math::Color timerTextColor{1, 1, 1, 1};
        engine::math::Color timerBgColor{1, 1, 1, 1};

        BOOST_DESCRIBE_CLASS(Style, (), (decorLeft, decorRight, frameColor, timerTextColor, timerBgColor), (), ())
    };
    using Data = SwipeOfferViewData;

    std::vector<Style> styles;
    engine::core::ObjectRef<LText> timerText;
    engine::core::ObjectRef<engine::ui::SpriteImage> timerIcon;
    engine::core::ObjectRef<engine::ui::SpriteImage> timerFrame;
    engine::core::ObjectRef<engine::ui::SpriteImage> timerBg;
    engine::core::ObjectRef<engine::ui::SpriteImage> frame;
    engine::core::ObjectRef<engine::ui::SpriteImage> leftBg;
    engine::core::ObjectRef<engine::ui::SpriteImage> rightBg;
    engine::core::ObjectRef<ItemStackView> cashView;
    engine::core::ObjectRef<ItemStackView> energyView;
    engine::core::ObjectRef<engine::core::SceneObject> extraRewardsGroup;
    ItemStackList extraRewards;
    engine::core::ObjectRef<PurchaseButtonPair> pair;
    engine::core::ObjectRef<TamrowerBonusWidget> vipWidget;
    engine::core::ObjectRef<OfferDiscountView> discountView;
    engine::core::ObjectRef<LText> buyCounterText;
    float defaultScale = 1.0f;
    float scaleFactor = 0.9f;
    float mid = 1.0f;
    float end = 2.0f;

    // What a page shows split the way the card lays it out: the summed cash, the summed normal
    // energy and every other stack in order.
    struct RewardSplit {
        std::int32_t cash = 0;
        std::int32_t energy = 0;
        std::vector<configs::ItemStack> others;
    };
    static RewardSplit SplitRewards(const std::vector<configs::ItemStack>& rewards);
    // The style for a style index: taken cyclically (a negative index counts from the end); null
    // without styles.
    const Style* StyleAt(std::int32_t styleIndex) const;

    // Dresses the card in its style and shows the page's package, badge, timer and counter; the
    // pair is purchasable only while buys remain.
    void SetData(Data data) override;
    using IDataView<SwipeOfferViewData>::SetData;
    // The card's scale at `progress` slots from the centre (the side scale reached one slot away);
    // answers its normalised position, (mid + progress) / end.
    float UpdateSwipeProperties(float progress, int index, int count) override;
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(SwipeOfferView, (),
                         (styles, timerText, timerIcon, timerFrame, timerBg, frame, leftBg, rightBg, cashView, energyView,
                          extraRewardsGroup, extraRewards, pair, vipWidget, discountView, buyCounterText, defaultScale,
                          scaleFactor, mid, end),
                         (), ())
};

// The swipe card's component type (scene name "SwipeOfferView").
void RegisterSwipeOfferViewTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
