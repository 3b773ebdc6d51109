#pragma once

#include <memory>

#include <boost/describe/class.hpp>

#include "client/features/commerce/bank/bank_screen.h"
#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/ui_blueprint.h"
#include "client/widgets/item_stack_view.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/sprite_image.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/framework/core/task.h"
#include "shared/profile/source_tag.h"

namespace tamrows::configs {
class SimplePurchase;
}

namespace tamrows::client {

class BankPackageView;

// The energy bank: the subscription teaser (while the player has no live subscription and the
// store sells subscriptions), the friend invitation with its energy (doubled during the double
// bonus), the season pass's energy advantage while the season runs, and the Normal energy's soft
// currency packages. Around it the no-energy flow: the energy-for-cash prompt, then the flash
// offer or the running offer ending first, and only then this screen. Main thread.
class EnergyBankScreen : public BankScreenBase {
public:
    engine::core::ObjectRef<engine::core::SceneObject> subscription;
    engine::core::ObjectRef<engine::core::SceneObject> invitation;
    engine::core::ObjectRef<BankPackageView> energyPackage;
    // The season pass's energy advantage row prototype (its view belongs to the live events, which
    // bind it through CommerceServices::energyAdvantageRow).
    engine::core::ObjectRef<engine::core::SceneObject> energyAdvantageSeasonPass;
    engine::core::ObjectRef<ItemStackView> friendInviteEnergy;
    engine::core::ObjectRef<engine::core::SceneObject> friendInviteEnergyDoubleTag;

    // Normal energy: the energy bank (with "WindowsOpened"); any other type: the package screen of
    // that energy (CommerceServices::purchaseEnergy). The task ends when the screen closes.
    static korv::Task<void> Show(configs::EnergyType type, const ISourceTag* source);
    // The flash offer (Normal energy only), else the visible running offer ending first that can
    // show on no energy (ties: the earlier in the offer list), shown in the background with the
    // trigger EnergyOffersShow after it. True when one was shown.
    static bool ShowEnergySourceOffers(configs::EnergyType type);
    // The no-energy flow: the energy-for-cash prompt (ends the flow once energy was bought), the
    // energy source offers (end it when one showed), else the bank, whose closing raises
    // EnergyOffersShow. Callers do not await it; the source is copied at the start.
    static korv::Task<void> ShowEnergyBankOrOffer(configs::EnergyType type, const ISourceTag* source);

    // Buttons: the subscription screen, the friend invitations.
    void ShowSubscription();
    void ShowInvite();

    // Marks the season pass's notification shown (not awaited), then the bank's opening.
    korv::Task<void> OnOpen() override;
    // The closing, then the trigger EnergyBankScreenClose.
    void Close() override;
    void FillLists() override;
    // Creation binds the teasers' buttons and follows the season pass while active.
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(EnergyBankScreen, (BankScreenBase),
                         (subscription, invitation, energyPackage, energyAdvantageSeasonPass, friendInviteEnergy,
                          friendInviteEnergyDoubleTag),
                         (), ())

private:
    ButtonClickListener subscriptionClick_, inviteClick_;
};

// A tile of one soft-currency package: its cost, its award and icon; a tap covers a shortage
// (UserGlobal::EnsureEnough), then sends Inventory.BuyPackage under the screen lock and lets the
// rewards fly from the tile. A failure releases the lock and awards nothing. Main thread.
class BankPackageView : public BoundView<UIScreen<>> {
public:
    engine::core::ObjectRef<ItemStackView> cost;
    engine::core::ObjectRef<ItemStackView> award;
    engine::core::ObjectRef<engine::ui::SpriteImage> icon;
    std::shared_ptr<configs::SimplePurchase> purchase;

    void SetData(std::shared_ptr<configs::SimplePurchase> value);
    korv::Task<void> PurchaseClick();
    // The tile's own button (on its object) runs PurchaseClick.
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(BankPackageView, (), (cost, award, icon), (), ())

private:
    ButtonClickListener click_;
    bool buying_ = false;
};

}  // namespace tamrows::client
