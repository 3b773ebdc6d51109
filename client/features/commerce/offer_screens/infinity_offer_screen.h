#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/features/commerce/offer_screens/infinity_offer_item_view.h"
#include "client/features/commerce/offer_screens/offer_screen.h"
#include "client/gui/components/data_view.h"
#include "client/gui/components/simple_list.h"
#include "client/gui/components/ui_animations.h"
#include "client/gui/core/bundler_image_utils.h"
#include "client/gui/core/gui_provider.h"
#include "client/widgets/popups/progress_view.h"
#include "engine/core/object_ref.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/ui_rect.h"
#include "shared/configs/live/offers/infinity_offers.h"
#include "shared/framework/core/event.h"
#include "shared/framework/core/task.h"

namespace engine::content {
class ContentTypes;
}
namespace korv {
class TypeRegistrar;
}

namespace tamrows::client {

// The screen of an infinity offer (InfinityOffers or InfinityLiveOffer): a window of the chain's
// entries with the current one active. Taking it (a purchase, a free gift, a gift for an in-game
// price) advances the record's variant on the server; the screen then flies the taken entry's
// rewards out, plays its leave animation, shifts the row one place on, unlocks the next entry and
// rebuilds the row from the new variant, reporting the new row as an impression. The milestone
// track shows the chain's awards at the number of entries taken. Two forms lay the row out
// (InfinityOfferScreenRegular, InfinityOfferScreenAnimated); the scene loaded carries one of them.
// Main thread.
class InfinityOfferScreen : public OfferScreen, public IDataView<std::shared_ptr<configs::OfferBase>> {
public:
    // Authored parts; each may be missing.
    engine::core::ObjectRef<engine::ui::SpriteImage> bg;
    SpriteReference background;
    UIAnimationReference shiftAnim;
    engine::core::ObjectRef<engine::ui::UiRect> offersPanel;
    engine::core::ObjectRef<ProgressView> progressView;

    // The offer as an infinity offer (null when it is none).
    const configs::IInfinityOffer* infOffer = nullptr;
    // The record's variant last drawn (-1 before the first refresh).
    std::int32_t prevVar = -1;
    // A step's animation runs: list rebuilds wait for its end.
    bool isAnimate = false;
    // What the views show, placeholders included, and the position of the active entry among them.
    std::vector<configs::InfinityOfferEntry> visibleEntries;
    std::int32_t activeOfferNo() const { return activeOfferNo_; }

    // Opens the screen of the offer through the generic opening; null when it is no infinity offer.
    static std::optional<GUIPromise<InfinityOfferScreen>> Show(const std::shared_ptr<configs::OfferBase>& offer);

    // How many positions the row presents around the active entry, and how many entries it fetches.
    virtual std::int32_t presentedOffers() const = 0;
    virtual std::int32_t visibleOffers() const = 0;
    // The base binding, then the offer as an infinity offer and the background (with `bg`).
    void SetData(std::shared_ptr<configs::OfferBase> data) override;
    // The item view at row position `index`; null when there is none.
    virtual InfinityOfferItemView* GetActiveView(std::int32_t index) = 0;
    // Hands the entries to the views (entry i and position i each).
    virtual void SetViewData(const std::vector<configs::InfinityOfferEntry>& list) = 0;

    // Follows the Offers module (Refresh at each change) from here to OnClose.
    korv::Task<void> OnOpen() override;
    korv::Task<void> OnClose() override;
    // The record's variant unchanged (or nothing listed yet): the row is rebuilt. Changed (the
    // active entry was taken): its rewards fly out, its leave animation plays and the shift
    // starts. Then the milestone track and the base refresh. Runs on, not awaited.
    void Refresh() override;
    // prevVar from the record, the shift pose reset, then the base first refresh.
    void FirstRefresh() override;
    // The purchases of the listed entries in order (none for free entries and placeholders).
    Purchases GetCurrentImpressions(const configs::OfferInfo& record) override;

    // Rebuilds the row from the record's variant (nothing while a step animates): up to
    // visibleOffers entries from the variant on, stopping at the first empty one, then
    // placeholders in front until presentedOffers are listed (each moving the active position
    // one on); the last listed view's arrow hides when the chain ends within the fetched entries.
    void RefreshList();
    // The shift (screens locked): the row's shift animation when more entries are listed than
    // presented, the next view's unlock, then the row rebuilt and the impression of the new row.
    // Runs on, not awaited.
    void ShiftItems();
    // Offers.InteractWithOffer for the offer, every screen locked while it runs. Runs on, not
    // awaited; a failure is logged.
    void InteractWithOffer();

    InfinityOfferScreen() = default;
    InfinityOfferScreen(const InfinityOfferScreen& other);
    void OnDestroying() override;

    BOOST_DESCRIBE_CLASS(InfinityOfferScreen, (OfferScreen), (bg, background, shiftAnim, offersPanel, progressView), (), ())

private:
    static korv::Task<void> RefreshFlow(engine::core::ObjectRef<InfinityOfferScreen> self);
    static korv::Task<void> ShiftFlow(engine::core::ObjectRef<InfinityOfferScreen> self);
    static korv::Task<void> InteractFlow(engine::core::ObjectRef<InfinityOfferScreen> self);
    // The milestone track at the record's variant.
    void RefreshTrack(const configs::OfferInfo& record);

    std::int32_t activeOfferNo_ = 0;
    // The Offers module's changes, followed by this object only (not by copies).
    struct OffersFollow {
        OffersFollow() = default;
        OffersFollow(const OffersFollow&) {}
        OffersFollow& operator=(const OffersFollow&) { return *this; }
        std::optional<korv::Subscription> subscription;
    } offersChanged_;
    // The flows under way; ended with the screen's object, since nothing else owns their frames.
    std::vector<korv::Task<void>> flows_;
    void Keep(korv::Task<void> task);
};

// The plain form: a list of item views, three positions presented, five entries fetched.
class InfinityOfferScreenRegular : public InfinityOfferScreen {
public:
    SimpleList<InfinityOfferItemView> offers;

    std::int32_t presentedOffers() const override { return 3; }
    std::int32_t visibleOffers() const override { return 5; }
    // The list's element `index` (created ones, used or not); null outside them.
    InfinityOfferItemView* GetActiveView(std::int32_t index) override;
    // Fills the list: each view gets its entry and position.
    void SetViewData(const std::vector<configs::InfinityOfferEntry>& list) override;

    BOOST_DESCRIBE_CLASS(InfinityOfferScreenRegular, (InfinityOfferScreen), (offers), (), ())
};

// The fixed form: a row of item views and one spare for the shift animation; as many positions
// presented as views less one, as many entries fetched as views.
class InfinityOfferScreenAnimated : public InfinityOfferScreen {
public:
    std::vector<engine::core::ObjectRef<InfinityOfferItemView>> elements;

    std::int32_t presentedOffers() const override { return static_cast<std::int32_t>(elements.size()) - 1; }
    std::int32_t visibleOffers() const override { return static_cast<std::int32_t>(elements.size()); }
    // Element `index`; null outside them.
    InfinityOfferItemView* GetActiveView(std::int32_t index) override;
    // Element i shows exactly when i is below the entry count, with entry i at position i; the
    // last element is then hidden (it only serves the shift).
    void SetViewData(const std::vector<configs::InfinityOfferEntry>& list) override;

    BOOST_DESCRIBE_CLASS(InfinityOfferScreenAnimated, (InfinityOfferScreen), (elements), (), ())
};

// Registers the scene types "InfinityOfferScreenRegular", "InfinityOfferScreenAnimated" and
// "InfinityOfferItemView", and the factory's infinity row (RegisterInfinityOfferScreenRow).
void RegisterInfinityOfferScreenTypes(engine::content::ContentTypes& types);
// The factory's infinity row: the generic opening of InfinityOfferScreen. Start-up (and tests that
// reset the factory).
void RegisterInfinityOfferScreenRow();
// The static texts of the infinity screens (the item view's TooltipText).
void RegisterInfinityOfferScreenReflection(korv::TypeRegistrar& registrar);

}  // namespace tamrows::client
