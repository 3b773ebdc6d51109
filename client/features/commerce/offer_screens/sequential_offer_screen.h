#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/features/commerce/offer_screens/offer_screen.h"
#include "client/features/commerce/offer_screens/offer_screen_styles.h"
#include "client/gui/components/data_view.h"
#include "client/gui/components/ui_animations.h"
#include "client/gui/core/ui_blueprint.h"
#include "client/widgets/item_stack_list.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/controls.h"
#include "shared/configs/live/offers/infinity_offers.h"
#include "shared/configs/live/offers/live_offer_kinds.h"
#include "shared/framework/core/task.h"

namespace engine::content {
class ContentTypes;
}

namespace tamrows::client {

class PurchaseButtonPair;
class SequentialLiveOfferScreen;

// One step of the sequential offer: its rewards, the purchase pair of a paid step or the take
// button of a free one, actionable only on the current step; earlier steps show as completed.
// Main thread.
class SequentialLiveOfferItemView : public BoundView<SequentialLiveOfferScreen>, public IDataView<configs::InfinityOfferEntry> {
public:
    engine::core::ObjectRef<ItemStackViewExtended> mainReward;
    ItemStackList rewardsList;
    engine::core::ObjectRef<engine::core::SceneObject> active;
    engine::core::ObjectRef<engine::core::SceneObject> completed;
    engine::core::ObjectRef<engine::core::SceneObject> activeArrow;
    engine::core::ObjectRef<engine::core::SceneObject> inactiveArrow;
    engine::core::ObjectRef<PurchaseButtonPair> purchaseButton;
    engine::core::ObjectRef<engine::ui::Button> takeButton;
    bool isActive = false;

    SequentialLiveOfferItemView() = default;
    SequentialLiveOfferItemView(const SequentialLiveOfferItemView& other);

    // The entry alone (no position) shows nothing.
    void SetData(configs::InfinityOfferEntry) override {}
    // Step `index` of the offer.
    void SetData(configs::InfinityOfferEntry entry, int index) override;
    // Takes the current free step under the screen lock; its rewards fly from this view.
    korv::Task<void> TakeReward();

    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(SequentialLiveOfferItemView, (),
                         (mainReward, rewardsList, active, completed, activeArrow, inactiveArrow, purchaseButton, takeButton),
                         (), ())

private:
    // Binds the take button's click once (when the button is set).
    void BindTake();

    std::optional<engine::core::Subscription> takeClick_;
};

// The screen of the sequential offer: a fixed row of step views, the current step (the record's
// variant) the only actionable one; moving from the first step to the second and from the second
// to the third plays a transition. It refreshes on every change of the Offers module and closes
// once the record is no longer Active. Main thread.
class SequentialLiveOfferScreen : public OfferScreen, public IDataView<std::shared_ptr<configs::SequentialOffer>> {
public:
    std::vector<engine::core::ObjectRef<SequentialLiveOfferItemView>> offers;
    UIAnimationReference firstAnimation;
    UIAnimationReference secondAnimation;
    const configs::IInfinityOffer* sequentialOffer = nullptr;
    // The step shown at the last refresh.
    int prevVariant = 0;

    SequentialLiveOfferScreen() = default;
    SequentialLiveOfferScreen(const SequentialLiveOfferScreen& other);

    static GUIPromise<SequentialLiveOfferScreen> Show(std::shared_ptr<configs::SequentialOffer> offer);

    void SetData(std::shared_ptr<configs::SequentialOffer> data) override;
    using IDataView<std::shared_ptr<configs::SequentialOffer>>::SetData;

    // The record's variant (0 without a record).
    int currentOfferIndex() const;
    // Starts RefreshSteps.
    void Refresh() override;
    // Closes when the record is not Active; plays the transition of a step change (from step 0
    // or 1); then every view shows its step.
    korv::Task<void> RefreshSteps();
    // Sends Offers.InteractWithOffer under the screen lock; shows no rewards.
    korv::Task<void> InteractWithOffer();
    void TapInteract();
    // The products of every step view's purchase pair.
    Purchases GetCurrentImpressions(const configs::OfferInfo& record) override;

    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(SequentialLiveOfferScreen, (OfferScreen), (offers, firstAnimation, secondAnimation), (), ())
};

// The sequential screen's component types (scene names "SequentialLiveOfferScreen",
// "SequentialLiveOfferItemView") and its factory row.
void RegisterSequentialOfferScreenTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
