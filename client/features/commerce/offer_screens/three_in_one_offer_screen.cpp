/*
 * Shows the packages of one offer, marks the bought ones from the bits of the record's variant,
 * and claims the bonus gift once the offer's config allows it. Offers come in through Show and
 * SetData and meet in Bind. Refresh then does the work: it reads the current record, fills the
 * package list and the bar, and may start the claim. Package purchases and changes of the Offers
 * module both lead to Refresh, so it has to bear being run twice for one purchase. The package
 * views in turn ask the screen whether their purchase is bought.
 */
#include "client/features/commerce/offer_screens/three_in_one_offer_screen.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

#include "client/features/commerce/bank/purchase_button.h"
#include "client/features/commerce/offer_screens/offer_interaction.h"
#include "client/features/commerce/offer_screens/offer_screen_factory.h"
#include "client/gui/core/bundler_image_utils.h"
#include "client/gui/core/screen_lock_scope.h"
#include "client/widgets/popups/reward_screen.h"
#include "client/widgets/tooltips/award_tooltips.h"
#include "engine/content/content_types.h"
#include "shared/economy/global_keys.h"
#include "shared/framework/core/logger.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/runtime/reflection_initialization.h"

namespace tamrows::client {

namespace {

using korv::localization::Lkey;

// The position of the purchase among the record's packages, or -1.
int PackageIndex(const configs::OfferInfo& record, const IPurchaseData* purchase) {
    if (!record.purchases.has_value() || purchase == nullptr) return -1;
    const auto& packages = *record.purchases;
    // Matches by address, so an equal package held in another object is not found. The resulting
    // position doubles as the bit number in the record's variant.
    const auto found = std::find(packages.begin(), packages.end(), purchase);
    return found == packages.end() ? -1 : static_cast<int>(found - packages.begin());
}

}  // namespace

// ---- The package view ----

ThreeInOneOfferView::ThreeInOneOfferView(const ThreeInOneOfferView& other)
    : BoundView<ThreeInOneOfferScreen>(other), IDataView<const IPurchaseData*>(other), active(other.active),
      purchased(other.purchased), button(other.button), tamrowerBonus(other.tamrowerBonus), rewardList(other.rewardList),
      mainReward(other.mainReward) {}

void ThreeInOneOfferView::OnCreated() {
    // The pair may not be set yet at this point, so SetData tries the subscription again.
    BoundView<ThreeInOneOfferScreen>::OnCreated();
    FollowPurchase();
}

void ThreeInOneOfferView::FollowPurchase() {
    PurchaseButtonPair* pair = button.Get();
    // The held subscription makes repeated calls harmless; a second one would refresh the screen
    // twice per purchase. The copy constructor leaves it out, so a copied view subscribes for
    // itself.
    if (pair == nullptr || purchasedSubscription_.has_value()) return;
    // The callback holds an object reference instead of the view's address, so an event that
    // arrives after the view is gone does nothing.
    const engine::core::ObjectRef<ThreeInOneOfferView> self(this);
    purchasedSubscription_ = pair->purchased().Subscribe([self] {
        if (ThreeInOneOfferView* view = self.Get()) {
            if (ThreeInOneOfferScreen* screen = view->owner()) screen->PurchaseCompleted();
        }
    });
}

void ThreeInOneOfferView::SetData(const IPurchaseData* purchase) {
    FollowPurchase();
    ThreeInOneOfferScreen* screen = owner();
    // A view without an owning screen counts as bought, because there is no record to tell that
    // the package is still for sale.
    const bool bought = screen == nullptr || screen->IsPurchased(purchase);
    if (engine::core::SceneObject* object = purchased.Get()) object->SetActive(bought);
    if (engine::core::SceneObject* object = active.Get()) object->SetActive(!bought);
    // A bought package leaves here, so the pair, the bonus widget and the rewards keep what they
    // last had under the inactive look.
    if (bought) return;
    if (PurchaseButtonPair* pair = button.Get()) pair->SetProduct(purchase);
    if (TamrowerBonusWidget* widget = tamrowerBonus.Get()) widget->SetProduct(purchase);
    const auto* package = dynamic_cast<const configs::IOfferPurchaseData*>(purchase);
    // A purchase of another kind can still be sold through the pair, but it has no reward list to
    // show.
    if (package == nullptr) return;
    const std::vector<configs::ItemStack>& rewards = package->GetRewards();
    if (ItemStackViewExtended* view = mainReward.Get(); view != nullptr && !rewards.empty()) {
        const AssetReference<Sprite>& icon = purchase->purchaseIcon();
        const SpriteReference sprite(icon.assetGuid);
        view->SetData(rewards.front(), icon.IsSet() ? &sprite : nullptr);
    }
    // The first reward is already in the main view, so three rewards put the last two here and a
    // single one gives an empty list. The offset is 0 for no rewards, since begin() + 1 would lie
    // past the end.
    if (rewardList.GetBlueprint() != nullptr) rewardList.SetData(std::vector<configs::ItemStack>(rewards.begin() + (rewards.empty() ? 0 : 1), rewards.end()));
}

// ---- The screen ----

korv::localization::StaticKeyClass ThreeInOneOfferScreen::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.name = "ThreeInOneOfferScreen";
    type.fields = {StaticKeyField::Key("RewardForAllOffers", RewardForAllOffers)};
    return type;
}

// The in-flight flag and the click subscription are not copied: the copy starts with no claim, and
// adds its own listener in OnCreated, as the source's listener captures the source.
ThreeInOneOfferScreen::ThreeInOneOfferScreen(const ThreeInOneOfferScreen& other)
    : OfferScreen(other), IDataView<std::shared_ptr<configs::ThreeInOneOffer>>(other),
      IDataView<std::shared_ptr<configs::ThreeInOneLiveOffer>>(other), elements(other.elements), progress(other.progress),
      extraRewardButton(other.extraRewardButton) {}

GUIPromise<ThreeInOneOfferScreen> ThreeInOneOfferScreen::Show(std::shared_ptr<configs::ThreeInOneOffer> offer) {
    return ShowOfferScreen<ThreeInOneOfferScreen, configs::ThreeInOneOffer>(std::move(offer));
}

GUIPromise<ThreeInOneOfferScreen> ThreeInOneOfferScreen::Show(std::shared_ptr<configs::ThreeInOneLiveOffer> offer) {
    return ShowOfferScreen<ThreeInOneOfferScreen, configs::ThreeInOneLiveOffer>(std::move(offer));
}

void ThreeInOneOfferScreen::OnCreated() {
    OfferScreen::OnCreated();
    RefreshOnChange<modules::Offers>();
    // The held subscription also guards against a second listener, which would send two click
    // events per tap.
    if (engine::ui::Button* bonus = extraRewardButton.Get(); bonus != nullptr && !extraRewardClick_.has_value()) {
        extraRewardClick_ = bonus->onClick.AddListener([this] { ShowBonusReward(); });
    }
}

void ThreeInOneOfferScreen::Bind(OfferPtr data) {
    OfferScreen::SetData(std::move(data));
    // The flag stays set after a successful claim, so a screen bound to another offer needs it
    // cleared before it can claim again.
    claimInFlight_ = false;
}

void ThreeInOneOfferScreen::SetData(std::shared_ptr<configs::ThreeInOneOffer> data) { Bind(std::move(data)); }
void ThreeInOneOfferScreen::SetData(std::shared_ptr<configs::ThreeInOneLiveOffer> data) { Bind(std::move(data)); }

const configs::IThreeInOneOffer* ThreeInOneOfferScreen::threeInOne() const {
    // The cast goes from the general offer to the interface that both offer kinds share, so the
    // rest of the screen need not know which one is shown. A null offer gives null.
    return dynamic_cast<const configs::IThreeInOneOffer*>(offer().get());
}

std::shared_ptr<configs::OfferInfo> ThreeInOneOfferScreen::Current() const {
    // The module's record comes first because it carries the latest state and bits; the stored one
    // is only the fallback.
    if (std::shared_ptr<configs::OfferInfo> record = RecordOf(offer().get())) return record;
    return info;
}

bool ThreeInOneOfferScreen::IsPurchased(const IPurchaseData* purchase) const {
    const std::shared_ptr<configs::OfferInfo> record = Current();
    // Without a record, or with a purchase outside its list, the answer is bought, so that nothing
    // unknown is put on sale.
    if (record == nullptr) return true;
    const int index = PackageIndex(*record, purchase);
    if (index < 0) return true;
    // Package i is bit i: a variant of 0b101 means the first and third are bought and the second
    // is not. The range check comes first because shifting a 32-bit value by 32 or more is
    // undefined; packages from index 32 on read as not bought.
    return index < 32 && (static_cast<std::uint32_t>(record->variant) & (1u << index)) != 0;
}

void ThreeInOneOfferScreen::Refresh() {
    OfferScreen::Refresh();
    const std::shared_ptr<configs::OfferInfo> record = Current();
    // A completed claim takes the record out of Active, so a refresh that follows it closes the
    // screen instead of drawing it again.
    if (record == nullptr || record->state != configs::OfferState::Active) {
        Close();
        return;
    }
    // Stored before the list is filled, because each package view calls back into IsPurchased,
    // which may fall back to this record.
    info = record;
    const std::vector<const IPurchaseData*> packages = record->purchases.value_or(std::vector<const IPurchaseData*>());
    elements.SetData(packages);
    const int count = static_cast<int>(std::min<std::size_t>(packages.size(), 32));
    // The mask keeps only bits that belong to a package. Three packages give 0b111, so a variant
    // of 0b1010 counts as 1 of 3. A count of 32 takes all ones directly, as 1u << 32 is undefined.
    const std::uint32_t low = count == 0 ? 0u : (count >= 32 ? ~0u : ((1u << count) - 1u));
    progress.SetData(std::popcount(static_cast<std::uint32_t>(record->variant) & low), count);
    const configs::IThreeInOneOffer* config = threeInOne();
    // The config decides when the gift is due, not the count on the bar. The claim is started
    // without waiting for it, so Refresh returns while the answer is still pending.
    if (config != nullptr && config->CanGetCompletionAward(*record)) AwaitableExtensions::Eat(ClaimCompletionAward());
}

korv::Task<void> ThreeInOneOfferScreen::ClaimCompletionAward() {
    // A purchase raises both the pair's event and the module's change: the second refresh must
    // not ask for the gift again (the server refuses a gift of a completed offer).
    if (claimInFlight_) co_return;
    // Set before the first suspension, so that a refresh arriving while the answer is awaited
    // already sees it.
    claimInFlight_ = true;
    // The screen may be destroyed while the claim is suspended, so after the await its members are
    // reached only through this reference.
    const engine::core::ObjectRef<ThreeInOneOfferScreen> self(this);
    OfferInteraction claim;
    {
        // The inner block ends the lock as soon as the answer is in, before the screen closes or
        // the reward screen opens, and on failure as well.
        ScreenLockScope lock;
        claim = co_await InteractWithOfferLogged(offer());
    }
    if (!claim.ok) {
        // Cleared on failure alone, so the next refresh may try again. After a success it stays
        // set, which keeps refreshes during the closing from asking once more.
        if (ThreeInOneOfferScreen* screen = self.Get()) screen->claimInFlight_ = false;
        co_return;
    }
    const std::shared_ptr<Inventory::RewardsResponse>& response = claim.response;
    if (ThreeInOneOfferScreen* screen = self.Get()) screen->Close();
    // Does not depend on the screen still existing: the response belongs to this coroutine, so the
    // player sees the gift either way. An empty response closes the screen and shows nothing.
    if (response != nullptr && !response->rewards.empty()) {
        (void)RewardScreen::Show(response->rewards, std::make_shared<Lkey<>>(RewardForAllOffers), nullptr, RewardAnimation::Box);
    }
}

void ThreeInOneOfferScreen::ShowBonusReward() {
    const std::shared_ptr<configs::OfferInfo> record = Current();
    const configs::IThreeInOneOffer* config = threeInOne();
    if (record == nullptr || config == nullptr) return;
    const std::span<const configs::ItemStack> bonus = config->GetBonusRewards(*record);
    engine::ui::Button* anchor = extraRewardButton.Get();
    // The bonus is copied out of the span into a list for the tooltip. Without a button the
    // tooltip is given no anchor, and the click event is still sent.
    AwardToolTip::Show(std::vector<configs::ItemStack>(bonus.begin(), bonus.end()), std::make_shared<Lkey<>>(GlobalKeys::Reward),
                       anchor != nullptr ? anchor->Owner().Get<engine::ui::UiRect>() : nullptr, TooltipPosition::Top);
    SendAnalytics(modules::OfferClientAnalyticsEvent::OfferGiftClicked, Purchases{});
}

OfferScreen::Purchases ThreeInOneOfferScreen::GetCurrentImpressions(const configs::OfferInfo& record) {
    Purchases purchases = record.purchases.value_or(Purchases{});
    // Three packages give four entries, the last one null, so users of the list must accept a null
    // purchase. A record without a package list gives that single entry.
    purchases.push_back(nullptr);
    return purchases;
}

void RegisterThreeInOneOfferScreenTypes(engine::content::ContentTypes& types) {
    types.Component<ThreeInOneOfferScreen>("ThreeInOneOfferScreen");
    types.Component<ThreeInOneOfferView>("ThreeInOneOfferView");
    types.Invokable<ThreeInOneOfferScreen>("ShowBonusReward", &ThreeInOneOfferScreen::ShowBonusReward);
    // Both offer kinds open the same screen type and differ only in the offer type of their row,
    // in step with the two Show and SetData overloads.
    OfferScreenFactory::Register(OfferScreenFactory::Row::ThreeInOne,
                                 OfferScreenFactory::Generic<ThreeInOneOfferScreen, configs::ThreeInOneOffer>());
    OfferScreenFactory::Register(OfferScreenFactory::Row::ThreeInOneLive,
                                 OfferScreenFactory::Generic<ThreeInOneOfferScreen, configs::ThreeInOneLiveOffer>());
}

void RegisterThreeInOneOfferScreenReflection(korv::TypeRegistrar& registrar) {
    registrar.Type<ThreeInOneOfferScreen>("ThreeInOneOfferScreen", "tamrows::client::ThreeInOneOfferScreen")
        .StaticKeys(korv::localization::StaticLocalization::PassOver(&ThreeInOneOfferScreen::KeyClass));
}

}  // namespace tamrows::client
