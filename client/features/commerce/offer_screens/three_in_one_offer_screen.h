#pragma once

#include <memory>
#include <optional>

#include <boost/describe/class.hpp>

#include "client/features/commerce/offer_screens/offer_screen.h"
#include "client/features/commerce/offer_screens/offer_screen_styles.h"
#include "client/gui/components/data_view.h"
#include "client/gui/components/simple_list.h"
#include "client/gui/core/ui_blueprint.h"
#include "client/widgets/check_box_progress_bar.h"
#include "client/widgets/item_stack_list.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/controls.h"
#include "shared/configs/live/offers/live_offer_kinds.h"
#include "shared/configs/live/offers/offer_kind_interfaces.h"
#include "shared/configs/live/offers/simple_offers.h"
#include "shared/framework/core/event.h"
#include "shared/framework/core/task.h"

namespace engine::content {
class ContentTypes;
}

namespace tamrows::client {

class PurchaseButtonPair;
class TamrowerBonusWidget;
class ThreeInOneOfferScreen;

// One package of the three-in-one screen: the bought look, or the purchase pair, the bonus points
// and the package's rewards. A purchase through its pair refreshes the owning screen. Main thread.
class ThreeInOneOfferView : public BoundView<ThreeInOneOfferScreen>, public IDataView<const IPurchaseData*> {
public:
    engine::core::ObjectRef<engine::core::SceneObject> active;
    engine::core::ObjectRef<engine::core::SceneObject> purchased;
    engine::core::ObjectRef<PurchaseButtonPair> button;
    engine::core::ObjectRef<TamrowerBonusWidget> tamrowerBonus;
    ItemStackList rewardList;
    engine::core::ObjectRef<ItemStackViewExtended> mainReward;

    ThreeInOneOfferView() = default;
    ThreeInOneOfferView(const ThreeInOneOfferView& other);

    // Bought: the bought look only. Otherwise the pair and the bonus widget get the purchase, and
    // an offer package shows its first reward (with the package's icon) and the others.
    void SetData(const IPurchaseData* purchase) override;
    using IDataView<const IPurchaseData*>::SetData;

    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(ThreeInOneOfferView, (), (active, purchased, button, tamrowerBonus, rewardList, mainReward), (), ())

private:
    // Subscribes once to the pair's purchase (when the pair is set).
    void FollowPurchase();

    std::optional<korv::Subscription> purchasedSubscription_;
};

// The screen of an offer that sells several packages side by side and gives a bonus gift once all
// of them are bought (the calendar and the live three-in-one offers): the packages with the bought
// ones marked, the count bar, the gift preview, and the gift claimed by the screen itself as soon
// as everything is bought. It refreshes on every change of the Offers module. A claim in flight
// blocks a second one (a purchase raises both the pair's event and the module's change), so the
// gift is asked for once; a failed claim releases the lock and leaves the screen open as it was.
// Main thread.
class ThreeInOneOfferScreen : public OfferScreen,
                              public IDataView<std::shared_ptr<configs::ThreeInOneOffer>>,
                              public IDataView<std::shared_ptr<configs::ThreeInOneLiveOffer>> {
public:
    static inline korv::localization::Lkey<> RewardForAllOffers = "Награда за покупку всех предложений";
    static korv::localization::StaticKeyClass KeyClass();

    SimpleList<ThreeInOneOfferView> elements;
    CheckBoxProgressBar progress;
    engine::core::ObjectRef<engine::ui::Button> extraRewardButton;

    ThreeInOneOfferScreen() = default;
    ThreeInOneOfferScreen(const ThreeInOneOfferScreen& other);

    static GUIPromise<ThreeInOneOfferScreen> Show(std::shared_ptr<configs::ThreeInOneOffer> offer);
    static GUIPromise<ThreeInOneOfferScreen> Show(std::shared_ptr<configs::ThreeInOneLiveOffer> offer);

    void SetData(std::shared_ptr<configs::ThreeInOneOffer> data) override;
    void SetData(std::shared_ptr<configs::ThreeInOneLiveOffer> data) override;
    using IDataView<std::shared_ptr<configs::ThreeInOneOffer>>::SetData;
    using IDataView<std::shared_ptr<configs::ThreeInOneLiveOffer>>::SetData;

    // The shown offer as a three-in-one offer (null for none).
    const configs::IThreeInOneOffer* threeInOne() const;
    // Not one of the record's packages, or its bit is set in the record's variant.
    bool IsPurchased(const IPurchaseData* purchase) const;

    // The base refresh; closes when the record is not Active; else the packages, the count bar,
    // and the claim once everything is bought.
    void Refresh() override;
    void PurchaseCompleted() { Refresh(); }
    // The gift's tooltip at the extra reward button, and one OfferGiftClicked event.
    void ShowBonusReward();
    // Claims the gift under the screen lock, closes, then shows what came under
    // RewardForAllOffers. Nothing while a claim is in flight.
    korv::Task<void> ClaimCompletionAward();
    // The record's packages, then one empty entry for the gift.
    Purchases GetCurrentImpressions(const configs::OfferInfo& record) override;

    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(ThreeInOneOfferScreen, (OfferScreen), (elements, progress, extraRewardButton), (), ())

private:
    void Bind(OfferPtr offer);
    // The record the module holds now (the bound one without a module record).
    std::shared_ptr<configs::OfferInfo> Current() const;

    bool claimInFlight_ = false;
    std::optional<engine::core::Subscription> extraRewardClick_;
};

// The three-in-one screen's component types (scene names "ThreeInOneOfferScreen",
// "ThreeInOneOfferView"), its static texts, and its two factory rows.
void RegisterThreeInOneOfferScreenTypes(engine::content::ContentTypes& types);
void RegisterThreeInOneOfferScreenReflection(korv::TypeRegistrar& registrar);

}  // namespace tamrows::client
