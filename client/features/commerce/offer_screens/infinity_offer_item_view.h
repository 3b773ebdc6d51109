#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/features/commerce/bank/purchase_button.h"
#include "client/gui/components/data_view.h"
#include "client/gui/components/sprite_field.h"
#include "client/gui/components/ui_animations.h"
#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/ui_blueprint.h"
#include "client/widgets/item_stack_list.h"
#include "client/widgets/item_stack_view.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/controls.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/ui_group.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/offers/infinity_offers.h"
#include "shared/framework/core/event.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"

namespace tamrows::client {

class InfinityOfferScreen;

// One entry of an infinity offer's row: a store package (the purchase button pair with its bonus
// widget), a free gift (the free button) or a gift paid with an in-game price (the currency
// button with its price). Only the active entry can be taken; a tap on any other shows
// TooltipText. Entries past the active one show the lock, the empty entry (a placeholder, or the
// end of the chain) the taken mark. Its owner is the enclosing InfinityOfferScreen. Main thread.
class InfinityOfferItemView : public BoundView<InfinityOfferScreen>, public IDataView<configs::InfinityOfferEntry> {
public:
    static inline korv::localization::Lkey<> TooltipText = "Завершите предыдущие оферы";
    static korv::localization::StaticKeyClass KeyClass();

    // Authored parts; each may be missing unless said.
    engine::core::ObjectRef<engine::ui::Button> freeButton;
    // The free button's look while the entry is not yet active.
    SpriteField inactiveButtonSprite;
    engine::core::ObjectRef<engine::core::SceneObject> activeBg, inactiveBg;
    engine::core::ObjectRef<PurchaseButtonPair> purchaseButton;
    engine::core::ObjectRef<TamrowerBonusWidget> tamrowBonusWidget;
    // The entry's rewards; set up at its first use (a copy of a card made before carries no
    // container of the template's).
    ItemStackList rewardsList;
    engine::core::ObjectRef<engine::core::SceneObject> lockIcon, doneGroup;
    UIAnimationReference unlockAnim, dissappearAnim, dissappearAnimDone;
    engine::core::ObjectRef<engine::ui::UiGroup> canvasGroup, arrowCanvasGroup, glowCanvasGroup;
    engine::core::ObjectRef<engine::ui::Button> currencyButton;
    engine::core::ObjectRef<ItemStackView> currencyPrice;

    // The entry shown, whether it is the active one, and its free rewards (what flies out when it
    // is taken).
    configs::InfinityOfferEntry entry;
    bool isActive = false;
    std::vector<configs::ItemStack> Rewards;

    // The store purchase of an entry (its package as the stores see it); null for a free entry.
    static const IPurchaseData* PurchaseOf(const configs::InfinityOfferEntry& entry);

    InfinityOfferItemView() = default;
    // A copy listens to its own buttons once created; it takes no subscription of the original.
    InfinityOfferItemView(const InfinityOfferItemView& other);

    // Does nothing: the view needs its position.
    void SetData(configs::InfinityOfferEntry) override {}
    // Shows the entry at row position `index` (see the class comment).
    void SetData(configs::InfinityOfferEntry data, int index) override;
    // View and arrow opaque, glow transparent, the view's and the lock's scale back to one.
    void ResetView();
    // The active entry: the screen's InteractWithOffer, the free button then not interactable;
    // any other: TooltipText at the button.
    void OnFreeButtonClick();
    // The active entry with its price at hand (reservations not deducted): InteractWithOffer;
    // short of it: GlobalKeys::NotEnoughItems at the button; any other entry: TooltipText.
    void OnCurrencyButtonClick();
    // A tap on the purchase button while it is not purchasable: TooltipText at it.
    void DisabledClick(engine::ui::Button& button);
    // The active background shown, the inactive one hidden (the unlock animation's event).
    void OnAnimationChangeBg();

    // Listens to the free and currency buttons and the purchase button's disabled taps.
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(InfinityOfferItemView, (),
                         (freeButton, inactiveButtonSprite, activeBg, inactiveBg, purchaseButton, tamrowBonusWidget,
                          rewardsList, lockIcon, doneGroup, unlockAnim, dissappearAnim, dissappearAnimDone, canvasGroup,
                          arrowCanvasGroup, glowCanvasGroup, currencyButton, currencyPrice),
                         (), ())

private:
    ButtonClickListener freeClick_, currencyClick_;
    // The purchase button's disabled taps, listened to by this object only (not by copies).
    struct DisabledTaps {
        DisabledTaps() = default;
        DisabledTaps(const DisabledTaps&) {}
        DisabledTaps& operator=(const DisabledTaps&) { return *this; }
        std::optional<korv::Subscription> subscription;
    } disabledTaps_;
};

}  // namespace tamrows::client
