#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/features/commerce/offer_screens/offer_screen.h"
#include "client/features/commerce/payments/payment_system.h"
#include "client/gui/components/data_view.h"
#include "client/gui/components/ui_animations.h"
#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/ease.h"
#include "client/gui/core/ui_blueprint.h"
#include "client/presentation/audio_clip.h"
#include "client/widgets/item_stack_view.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/controls.h"
#include "shared/configs/live/offers/disco_offer.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"

namespace engine::content {
class ContentTypes;
}

namespace tamrows::client {

class DiscoOfferScreen;
class PurchaseButtonPair;
class TamrowerBonusWidget;

// One cell of the disco board: the prize with its active or claimed look, a help button for a
// drop-table prize (its tooltip), and the roll and award animations the spin plays on it.
class DiscoItemView : public BoundView<DiscoOfferScreen>, public IDataView<configs::DiscoOffer::RewardState> {
public:
    engine::core::ObjectRef<engine::core::SceneObject> activeParent, doneParent;
    engine::core::ObjectRef<engine::ui::Button> helpButton;
    engine::core::ObjectRef<ItemStackView> itemStackView;
    UIAnimationReference rollAnimation, awardAnimation;
    // The prize's id on the offer's board, and whether it was won (at the last drawing).
    std::int32_t RewardId = -1;
    bool IsClaimed = false;

    void SetData(configs::DiscoOffer::RewardState data) override;
    using IDataView<configs::DiscoOffer::RewardState>::SetData;
    // The award tooltip of the shown prize above the help button.
    void OnHelpClick();
    // Stops both animations and poses the cell at their start.
    void ResetAnimations();

    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(DiscoItemView, (), (activeParent, doneParent, helpButton, itemStackView, rollAnimation, awardAnimation), (),
                         ())

private:
    ButtonClickListener helpClick_;
};

// The disco offer's screen: a board of prizes and the one roll that is current (free, paid in game
// or bought in the store, as the offer's roll config says). A roll sends the offer's interaction
// (or completes the store purchase), then a light runs around the board, slows down and stops on
// the prize won; the reward screen shows it under "Disco winnings!" and the board redraws. The
// screen closes itself once the offer's record leaves Active. A store roll is presented by the
// spin, so the purchase-complete screen shows text only. Main thread.
class DiscoOfferScreen : public OfferScreen,
                         public IDataView<std::shared_ptr<configs::DiscoOffer>>,
                         public IPaymentCompleteSuppress {
public:
    // "Disco winnings!": the header of the reward screen after a roll.
    static inline korv::localization::Lkey<> ShowRewardText = "Disco winnings!";
    static korv::localization::StaticKeyClass KeyClass();

    // The steps of one spin's run over a board of `total` cells, from `startIndex` to `wonIndex`:
    // at least `h` steps, `baseSwitches` fast ones to the cell `slowdownSwitchesCount` before the
    // won one, `totalSwitches` in all (the last lands on the won cell).
    struct SpinPath {
        std::int32_t h = 0, a = 0, b = 0, c = 0, baseSwitches = 0, totalSwitches = 0;
    };
    static SpinPath CalculateSpinPath(std::int32_t total, std::int32_t startIndex, std::int32_t wonIndex, float baseAnimCircles,
                                      std::int32_t slowdownSwitchesCount);

    engine::core::ObjectRef<engine::core::SceneObject> discoBallParent, explainParent;
    std::vector<engine::core::ObjectRef<DiscoItemView>> discoItems;
    engine::core::ObjectRef<ItemStackView> paidRollCost;
    engine::core::ObjectRef<engine::ui::Button> freeRollButton, paidRollButton;
    engine::core::ObjectRef<PurchaseButtonPair> purchaseButton;
    engine::core::ObjectRef<TamrowerBonusWidget> bonusWidget;
    float purchaseToAnimationDelayS = 1.5f;
    float baseAnimCircles = 1.3f;
    std::int32_t slowdownSwitchesCount = 6;
    bool switchDelayInterpolation = true;
    float baseSwitchDelay = 0.333f;
    Ease::Type switchInterpolationType = Ease::Type::QuadraticClamped;
    Ease::Direction switchInterpolationDir = Ease::Direction::In;
    AssetReference<AudioClip> rollStartSound, rollFinishedSound, cellSwitchSound;
    UIAnimationReference bgAnimation, discoBallAnimation;

    std::shared_ptr<configs::DiscoOffer> discoOffer;

    // The generic open of the offer.
    static GUIPromise<DiscoOfferScreen> Show(std::shared_ptr<configs::DiscoOffer> offer);

    void SetData(std::shared_ptr<configs::DiscoOffer> data) override;
    using IDataView<std::shared_ptr<configs::DiscoOffer>>::SetData;
    // Closes when the record is no longer Active; otherwise the roll's buttons and the board.
    void UpdateState();

    // The free roll's button: the spin of a roll with neither purchase nor cost (else an error log).
    korv::Task<void> FreeRoll();
    // The paid roll's button: the spin of a roll priced in game the player can pay (else an error
    // log); the server takes the cost.
    korv::Task<void> InGamePurchaseRoll();
    // Offers.InteractWithOffer under a screen lock, then the spin of its rewards; a refused
    // interaction spins nothing.
    korv::Task<void> SpinNoPurchase();
    // The run to the prize the last roll won, its award, the reward screen (for a non-empty list),
    // the impression and the redraw. A covered or closed screen stops the run at once and skips the
    // award; the reward screen still opens.
    korv::Task<void> Spin(std::vector<configs::ItemStack> reward);
    // The store roll's spin, `purchaseToAnimationDelayS` after the purchase completed.
    korv::Task<void> SpinPurchased(std::vector<configs::ItemStack> purchased);
    // The roll's own purchase: starts its spin and shows the purchase-complete screen text only;
    // any other purchase shows it as usual.
    bool ShouldSuppressPaymentComplete(const IPurchaseData* purchase, const std::vector<configs::ItemStack>& rewards,
                                       bool& showDefault) override;

    // Stops every animation, then the base close.
    void Close() override;
    void ResetAnimations();
    // The current roll's purchase (null for a roll without one).
    Purchases GetCurrentImpressions(const configs::OfferInfo& record) override;

    // The cells drawn at the last redraw (the board's first cells, one per prize).
    std::vector<DiscoItemView*> ShownCells() const;

    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(DiscoOfferScreen, (OfferScreen),
                         (discoBallParent, explainParent, discoItems, paidRollCost, freeRollButton, paidRollButton, purchaseButton,
                          bonusWidget, purchaseToAnimationDelayS, baseAnimCircles, slowdownSwitchesCount, switchDelayInterpolation,
                          baseSwitchDelay, switchInterpolationType, switchInterpolationDir, rollStartSound, rollFinishedSound,
                          cellSwitchSound, bgAnimation, discoBallAnimation),
                         (), ())

private:
    // The record the module holds now (null without one).
    std::shared_ptr<configs::OfferInfo> CurrentRecord() const;
    // Waits `seconds` of engine time, a frame at a time, while the screen stays fully opened;
    // false when it did not (or is gone).
    static korv::Task<bool> WaitWhileOpened(engine::core::ObjectRef<DiscoOfferScreen> self, float seconds);

    ButtonClickListener freeClick_, paidClick_;
    std::size_t shownCells_ = 0;
};

// Declares the disco screen's static texts.
void RegisterDiscoOfferScreenReflection(korv::TypeRegistrar& registrar);
// Registers the disco screen's components ("DiscoOfferScreen", "DiscoItemView"), its invokables
// and its row of the factory.
void RegisterDiscoOfferScreenTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
