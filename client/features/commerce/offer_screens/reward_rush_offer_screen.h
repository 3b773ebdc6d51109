#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include <boost/describe/class.hpp>

#include "client/features/commerce/offer_screens/offer_screen.h"
#include "client/features/commerce/offer_screens/offer_screen_styles.h"
#include "client/gui/components/data_view.h"
#include "client/gui/components/simple_list.h"
#include "client/gui/core/ui_blueprint.h"
#include "client/gui/text/ltext.h"
#include "client/widgets/item_stack_views.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/sprite_image.h"
#include "shared/configs/live/offers/resource_spending_offers.h"
#include "shared/framework/core/event.h"
#include "shared/framework/core/task.h"

namespace engine::content {
class ContentTypes;
}

namespace tamrows::client {

class PurchaseButtonPair;
class RewardRushOfferScreen;

// One rung of the reward rush ladder: its reward or chest, the progress towards its amount while
// open and not reached, the collect look once reached, the done look once collected, and the lock
// while the package is not bought. A tap on a reached rung collects it, or, before the purchase,
// opens the purchase message box with the package. Main thread.
class RewardRushTaskView : public BoundView<RewardRushOfferScreen>,
                           public IDataView<std::pair<const configs::RewardRushOffer::RewardRushTask*, int>> {
public:
    using Rung = std::pair<const configs::RewardRushOffer::RewardRushTask*, int>;

    engine::core::ObjectRef<ItemStackView> rewardView;
    engine::core::ObjectRef<engine::ui::SpriteImage> chestView;
    engine::core::ObjectRef<engine::core::SceneObject> progressGroup;
    // The bar (a filled image) and its "spent/amount" text (optional).
    engine::core::ObjectRef<engine::ui::SpriteImage> taskProgress;
    engine::core::ObjectRef<LText> taskProgressText;
    engine::core::ObjectRef<engine::core::SceneObject> collectGroup;
    engine::core::ObjectRef<engine::core::SceneObject> doneGroup;
    engine::core::ObjectRef<engine::core::SceneObject> lockedGroup;
    const configs::RewardRushOffer::RewardRushTask* data = nullptr;
    int index = 0;

    RewardRushTaskView() = default;
    RewardRushTaskView(const RewardRushTaskView& other);

    // The task and its rung index.
    void SetData(Rung rung) override;
    using IDataView<Rung>::SetData;
    void ShowRewardTooltip();
    // Collects the rung when the package is bought; otherwise the purchase message box.
    void CollectClick();

    BOOST_DESCRIBE_CLASS(RewardRushTaskView, (),
                         (rewardView, chestView, progressGroup, taskProgress, taskProgressText, collectGroup, doneGroup, lockedGroup),
                         (), ())
};

// The screen of the reward rush: the ladder of spending rungs of the current cycle (uncollected
// first, collected after, each in ladder order), the energy the ladder gives at most, the cycle's
// package with its discount, and the collection of reached rungs one at a time once the package
// is bought. A collection that ends the cycle binds the offer again (the next cycle's record);
// the refresh closes the screen once the offer is no longer Active. Opened directly. Main thread.
class RewardRushOfferScreen : public OfferScreen, public IDataView<std::shared_ptr<configs::RewardRushOffer>> {
public:
    static inline korv::localization::Lkey<std::int32_t> GetUpToEnergy = "Забери до [0] энергии";
    static inline korv::localization::Lkey<> RewardsLocked = "Награды заблокированы";
    static inline korv::localization::Lkey<> RewardsLockedDesc = "Купи сейчас, чтобы получить заработанные награды!";
    static korv::localization::StaticKeyClass KeyClass();

    engine::core::ObjectRef<PurchaseButtonPair> purchaseButton;
    engine::core::ObjectRef<engine::core::SceneObject> purchasedGroup;
    engine::core::ObjectRef<OfferDiscountView> discountView;
    SimpleList<RewardRushTaskView> taskList;
    engine::core::ObjectRef<LText> totalEnergyText;
    std::int32_t collectedMask = 0;
    const configs::RewardRushOffer::Instance* instance = nullptr;

    RewardRushOfferScreen() = default;
    RewardRushOfferScreen(const RewardRushOfferScreen& other);

    // Opens the screen directly (no skin, no showing record).
    static GUIPromise<RewardRushOfferScreen> Show(std::shared_ptr<configs::RewardRushOffer> offer);
    void SetData(std::shared_ptr<configs::RewardRushOffer> data) override;
    using IDataView<std::shared_ptr<configs::RewardRushOffer>>::SetData;

    // The record's package was bought (nothing left on sale).
    bool purchased() const;
    // The amount spent in this cycle, as a whole number.
    std::int32_t progress() const;
    bool Collected(int rung) const { return rung >= 0 && rung < 31 && (static_cast<std::uint32_t>(collectedMask) & (1u << rung)) != 0; }
    // The record's package (null when bought).
    const IPurchaseData* package() const;

    void Refresh() override;
    // The base first refresh, then the list scrolled to the last collectable rung.
    void FirstRefresh() override;
    // Collects one rung under the screen lock; its rewards fly from `button`.
    korv::Task<void> CollectReward(int rung, engine::core::SceneObject* button);
    // The record's package.
    Purchases GetCurrentImpressions(const configs::OfferInfo& record) override;

    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(RewardRushOfferScreen, (OfferScreen), (purchaseButton, purchasedGroup, discountView, taskList, totalEnergyText),
                         (), ())

private:
    void FollowPurchase();

    std::optional<korv::Subscription> purchased_;
};

// The reward rush screen's component types (scene names "RewardRushOfferScreen",
// "RewardRushTaskView"), its static texts and its factory row.
void RegisterRewardRushOfferScreenTypes(engine::content::ContentTypes& types);
void RegisterRewardRushOfferScreenReflection(korv::TypeRegistrar& registrar);

}  // namespace tamrows::client
