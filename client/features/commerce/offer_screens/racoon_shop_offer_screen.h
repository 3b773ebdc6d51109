#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include <boost/describe/class.hpp>

#include "client/features/commerce/offer_screens/offer_screen.h"
#include "client/gui/components/data_view.h"
#include "client/gui/components/simple_list.h"
#include "client/gui/components/ui_animations.h"
#include "client/gui/core/ui_blueprint.h"
#include "client/widgets/item_stack_view.h"
#include "client/widgets/popups/full_screen_help_screen.h"
#include "engine/core/object_ref.h"
#include "engine/ui/controls.h"
#include "shared/configs/live/offers/resource_spending_offers.h"
#include "shared/framework/core/task.h"

namespace engine::content {
class ContentTypes;
}

namespace tamrows::client {

class RacoonShopOfferScreen;

// One slot of the racoon shop: the reward, its price in the offer's own currency and the buy
// button, which takes input only while the balance covers the price. A bought slot plays its
// refresh animation; the animation's "RefreshAnimation" event (or its end, for a clip without the
// event) swaps in the entry the slot holds by then. Main thread.
class RacoonShopOfferItemView : public BoundView<RacoonShopOfferScreen>, public IDataView<configs::RacoonShopOffer::ShopEntry> {
public:
    using ShopEntry = configs::RacoonShopOffer::ShopEntry;

    engine::core::ObjectRef<ItemStackView> view;
    engine::core::ObjectRef<ItemStackView> price;
    int index = 0;
    engine::core::ObjectRef<engine::ui::Button> button;
    UIAnimationReference refreshAnimation;

    RacoonShopOfferItemView() = default;
    RacoonShopOfferItemView(const RacoonShopOfferItemView& other);

    void SetData(ShopEntry entry) override { SetData(std::move(entry), index); }
    // Stores the entry and slot index; while the refresh animation plays nothing else changes.
    void SetData(ShopEntry entry, int slot) override;
    // The entry stored last.
    const ShopEntry& entry() const { return entry_; }
    bool refreshing() const { return refreshPlayback_.has_value(); }

    // The buy button's tap (listened to from the creation on): the owning screen buys this slot.
    void Purchase();
    // The tap on a slot the balance does not cover: the not-enough tooltip at the button (nothing
    // while the button takes input).
    void NotEnoughClick();
    // Starts the refresh animation and makes the button refuse input until the swap.
    void PlayRefreshAnimation();
    // The refresh animation's swap: forgets the playback and shows the stored entry.
    void RefreshAnimation();

    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(RacoonShopOfferItemView, (), (view, price, index, button, refreshAnimation), (), ())

private:
    // Listens to the buy button once (when it is set).
    void BindBuy();
    // The swap at the animation's end when its event did not come.
    korv::Task<void> SwapAtEnd(AnimationPlayback playback);
    void Draw();

    ShopEntry entry_;
    std::optional<AnimationPlayback> refreshPlayback_;
    std::optional<engine::core::Subscription> buyClick_;
};

// The racoon shop: the balance of the offer's own currency (the record's f) and the shop's slots
// (the record's shop state). A purchase sends Offers.InteractWithOffer with the slot index under
// the screen lock, plays the bought slot's refresh and flies the reward from it. Closing remembers
// the balance as the offer's last seen progress (LastProgress) and lets the client offer update
// the count its next award needs. Generic open. Main thread.
class RacoonShopOfferScreen : public OfferScreen, public IDataView<std::shared_ptr<configs::RacoonShopOffer>> {
public:
    engine::core::ObjectRef<ItemStackView> currencyAmount;
    SimpleList<RacoonShopOfferItemView> list;
    FullScreenHelpPage help;

    RacoonShopOfferScreen() = default;
    RacoonShopOfferScreen(const RacoonShopOfferScreen& other);

    static GUIPromise<RacoonShopOfferScreen> Show(std::shared_ptr<configs::RacoonShopOffer> offer);
    void SetData(std::shared_ptr<configs::RacoonShopOffer> data) override;
    using IDataView<std::shared_ptr<configs::RacoonShopOffer>>::SetData;

    // The record's balance as a whole number (0 without a record).
    std::int32_t amount() const;
    const configs::RacoonShopOffer* racoonOffer() const { return dynamic_cast<const configs::RacoonShopOffer*>(offer().get()); }

    // The balance, the slots in order, then the base refresh.
    void Refresh() override;
    // Buys slot `slot` (the view is the slot's own) under the screen lock; a refusal is logged and
    // leaves the shop as it was.
    korv::Task<void> Purchase(RacoonShopOfferItemView& view, int slot);
    void Help();
    // Stores the balance as the last seen progress, updates the client offer's next award count,
    // then the base close.
    void Close() override;
    // No purchases.
    Purchases GetCurrentImpressions(const configs::OfferInfo& record) override;

    BOOST_DESCRIBE_CLASS(RacoonShopOfferScreen, (OfferScreen), (currencyAmount, list, help), (), ())
};

// The racoon shop screen's component types (scene names "RacoonShopOfferScreen",
// "RacoonShopOfferItemView"), its invokables and its factory row.
void RegisterRacoonShopOfferScreenTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
