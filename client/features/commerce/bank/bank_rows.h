#pragma once

#include <cstdint>

#include <boost/describe/class.hpp>

#include "client/features/commerce/bank/bank_screen.h"
#include "client/features/commerce/bank/purchase_button.h"
#include "client/gui/components/data_view.h"
#include "client/gui/components/ui_animations.h"
#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/ui_blueprint.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltext.h"
#include "client/widgets/item_stack_list.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/sprite_image.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/framework/core/event.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"

namespace engine::content {
class ContentTypes;
}

namespace korv {
class TypeRegistrar;
}

namespace tamrows::configs {
class BundlePurchaseData;
class CashPurchaseData;
}  // namespace tamrows::configs

namespace tamrows::client {

// A stack's amount before and after a bonus: the single value when both are equal (the animation
// reset), else the old value crossed to the new one with the animation played from its start.
// Main thread.
class ItemStackViewTwoValues : public engine::core::Component {
public:
    engine::core::ObjectRef<engine::ui::SpriteImage> icon;
    engine::core::ObjectRef<LText> newValueWnenTwoValues;
    engine::core::ObjectRef<LText> newValueWnenNoTwoValues;
    engine::core::ObjectRef<LText> oldValue;
    engine::core::ObjectRef<engine::core::SceneObject> twoValues;
    engine::core::ObjectRef<engine::core::SceneObject> noTwoValues;
    UIAnimationReference anim;

    void SetData(const configs::ItemStack& stack, std::int32_t newValue);

    BOOST_DESCRIBE_CLASS(ItemStackViewTwoValues, (),
                         (icon, newValueWnenTwoValues, newValueWnenNoTwoValues, oldValue, twoValues, noTwoValues, anim), (),
                         ())
};

// A bundle row of the bank: purchase button, picture, caption, main reward (with the coupon's
// bonus when it is cash), the other rewards, the discount, the first-purchase gift while the
// player never bought the bundle, and the new badge (shown once: showing marks the bundle seen).
// A purchase from its button rebuilds the bank on the next frame. Main thread.
class BundlePackageView : public BoundView<BankScreen> {
public:
    static inline korv::localization::Lkey<> BundleFirstPuchaseGift = "Подарок за первую покупку бандла";
    static korv::localization::StaticKeyClass KeyClass();

    engine::core::ObjectRef<PurchaseButton> purchaseButton;
    engine::core::ObjectRef<TamrowerBonusWidget> tamrowBonusWidget;
    engine::core::ObjectRef<engine::ui::SpriteImage> mainImage;
    engine::core::ObjectRef<ItemStackViewTwoValues> mainReward;
    ItemStackList otherRewards;
    engine::core::ObjectRef<engine::core::SceneObject> giftContainer;
    engine::core::ObjectRef<engine::core::SceneObject> newContainer;
    engine::core::ObjectRef<engine::core::SceneObject> discountCounainer;
    engine::core::ObjectRef<LText> discountAmount;
    engine::core::ObjectRef<LText> caption;
    engine::core::ObjectRef<engine::core::SceneObject> bonusGroup;
    engine::core::ObjectRef<LText> bonus;

    BundlePackageView() = default;
    BundlePackageView(const BundlePackageView& other);

    const configs::BundlePurchaseData* bundle() const { return bundle_; }
    // Binds the bundle with the coupon bonus (percent; 0 for none).
    void SetData(const configs::BundlePurchaseData& value, std::int32_t couponBonus);
    // The first-purchase gift's award tooltip.
    void GiftClick();
    // Hides the new badge and opens the bundle's contents.
    void HelpClick();

    // Creation makes the bank rebuild after a purchase from this row and binds the gift's button
    // to GiftClick and the picture's to HelpClick.
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(BundlePackageView, (),
                         (purchaseButton, tamrowBonusWidget, mainImage, mainReward, otherRewards, giftContainer,
                          newContainer, discountCounainer, discountAmount, caption, bonusGroup, bonus),
                         (), ())

private:
    // Points the reward list at this row's own template (see the definition).
    void OwnRewardList();

    const configs::BundlePurchaseData* bundle_ = nullptr;
    korv::Subscription purchased_;
    PurchaseButton* following_ = nullptr;
    ButtonClickListener giftClick_, helpClick_;
};

// A cash tile of the bank: the pack's cash with the coupon's bonus, its purchase button and
// picture. A purchase rebuilds the bank on the next frame. Main thread.
class CashPackageView : public engine::core::Component {
public:
    engine::core::ObjectRef<ItemStackViewTwoValues> cashAmount;
    engine::core::ObjectRef<PurchaseButton> purchaseButton;
    engine::core::ObjectRef<TamrowerBonusWidget> tamrowBonusWidget;
    engine::core::ObjectRef<engine::ui::SpriteImage> icon;
    engine::core::ObjectRef<engine::core::SceneObject> bonusGroup;
    engine::core::ObjectRef<LText> bonus;

    CashPackageView() = default;
    CashPackageView(const CashPackageView& other);

    const configs::CashPurchaseData* cash() const { return cash_; }
    void SetData(const configs::CashPurchaseData& value, std::int32_t couponBonus);
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(CashPackageView, (), (cashAmount, purchaseButton, tamrowBonusWidget, icon, bonusGroup, bonus), (), ())

private:
    const configs::CashPurchaseData* cash_ = nullptr;
    korv::Subscription purchased_;
    PurchaseButton* following_ = nullptr;
};

// Everything in one bundle with its purchase buttons; closes itself once the bundle is bought.
// Main thread.
class BundleContentsScreen : public UIScreen<>, public IDataView<const configs::BundlePurchaseData*> {
public:
    engine::core::ObjectRef<LText> header;
    ItemStackList list;
    engine::core::ObjectRef<PurchaseButtonPair> purchase;
    engine::core::ObjectRef<TamrowerBonusWidget> tamrowBonusWidget;

    BundleContentsScreen() = default;
    BundleContentsScreen(const BundleContentsScreen& other);

    static GUIPromise<BundleContentsScreen> Show(const configs::BundlePurchaseData& bundle);
    void SetData(const configs::BundlePurchaseData* bundle) override;
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(BundleContentsScreen, (), (header, list, purchase, tamrowBonusWidget), (), ())

private:
    korv::Subscription purchased_;
};

// The bank's content types, texts and reflected types.
void RegisterBankTypes(engine::content::ContentTypes& types);
void RegisterBankReflection(korv::TypeRegistrar& registrar);

}  // namespace tamrows::client
