/*
 * Shows an offer's purchasable packages, one or two at a time. The screen binds the offer, chooses
 * the single or double layout from the number of purchases in the player's record, and hands each
 * shown package to its own view. The view adds the rewards that live expeditions and events attach
 * to the offer, then splits the result into one main stack and a list of extras. Views look up
 * their enclosing screen when they need it, both to learn which offer they show and to close it
 * after a purchase.
 */
#include "client/features/commerce/offer_screens/simple_offer_screen.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "client/features/commerce/offer_screens/offer_screen_factory.h"
#include "client/features/expeditions/behaviours/expedition_node_offer.h"
#include "client/features/expeditions/runtime/expedition_system.h"
#include "client/gui/core/bundler_image_utils.h"
#include "client/gui/core/show_part.h"
#include "client/visuals/content/global_content.h"
#include "client/visuals/content/global_content_extensions.h"
#include "engine/content/content_types.h"
#include "shared/configs/live/events/game_event_data.h"
#include "shared/configs/live/events/game_event_progress.h"
#include "shared/configs/live/events/game_event_startups.h"
#include "shared/framework/core/logger.h"
#include "shared/modules/commerce/offers.h"
#include "shared/modules/events/game_events.h"
#include "shared/profile/status_reporting.h"
#include "shared/runtime/profile.h"
#include "shared/runtime/request_client_extensions.h"
#include "shared/runtime/reflection_initialization.h"

namespace tamrows::client {

namespace {

// `extra` must be a different vector from `to`, because inserting a vector's own range into itself
// is undefined.
void SimpleAppend(std::vector<configs::ItemStack>& to, const std::vector<configs::ItemStack>& extra) {
    to.insert(to.end(), extra.begin(), extra.end());
}

// The package's picture: a store package's own (GetPurchaseImage), else its icon, else the large
// icon of its first reward.
SpriteReference SimplePurchaseImage(const configs::IOfferPurchaseData& purchase) {
    // This test returns at once, so a store package never falls through to the icon or reward
    // pictures below.
    if (const auto* stored = dynamic_cast<const configs::PurchaseData*>(&purchase)) {
        return SpriteReference(GlobalContentExtensions::GetPurchaseImage(stored).assetGuid);
    }
    if (const auto* product = dynamic_cast<const IPurchaseData*>(&purchase); product != nullptr && product->purchaseIcon().IsSet()) {
        return SpriteReference(product->purchaseIcon().assetGuid);
    }
    const std::vector<configs::ItemStack>& rewards = purchase.GetRewards();
    // front() below needs at least one reward; a package with neither icon nor rewards gets an
    // unset reference.
    if (rewards.empty()) return {};
    const GlobalContent* content = GlobalContent::Loaded();
    const std::shared_ptr<Icon> icon = content != nullptr ? content->GetLargeIcon(rewards.front()) : nullptr;
    return icon ? SpriteReference(icon->assetGuid) : SpriteReference();
}

}  // namespace

// ---- SimpleOfferView ----

SimpleOfferView::SimpleOfferView(const SimpleOfferView& other)
    : StyledOfferView(other),
      buyButton(other.buyButton),
      tamrowBonusWidget(other.tamrowBonusWidget),
      mainImage(other.mainImage),
      mainReward(other.mainReward),
      extraRewardsContainer(other.extraRewardsContainer),
      extraRewards23(other.extraRewards23),
      extraRewards(other.extraRewards) {}

// A failed search is not remembered: a null cache makes the next call search again, so a view
// asked before it sits under a screen can still find it later. The copy constructor leaves the
// cache and the purchase subscription out, so a copy finds its own screen and listens to its own
// button.
OfferScreen* SimpleOfferView::owner() {
    if (OfferScreen* cached = owner_.Get()) return cached;
    OfferScreen* found = OfferScreen::Enclosing(Owner());
    owner_ = found;
    return found;
}

void SimpleOfferView::OnCreated() {
    StyledOfferView::OnCreated();
    extraRewards23.InitOnCreate();
    extraRewards.InitOnCreate();
    if (PurchaseButton* button = buyButton.Get()) {
        // The handler keeps an object reference and resolves it when the purchase happens, instead
        // of capturing `this`, because the view may be gone by then.
        const engine::core::ObjectRef<SimpleOfferView> self(this);
        purchased_.emplace(button->purchased.Subscribe([self] {
            SimpleOfferView* view = self.Get();
            if (OfferScreen* screen = view != nullptr ? view->owner() : nullptr) screen->Close();
        }));
    }
}

// Works on a copy, in a fixed order: package, expedition nodes, events. A package with A, a node
// awarding B and an event adding C give A, B, C. Equal stacks are not merged. The order matters to
// SetData, which takes the first stack as the main reward, so additions become the main one only
// when the package itself has none.
std::vector<configs::ItemStack> SimpleOfferView::ProcessSimpleOfferRewards(const std::vector<configs::ItemStack>& rewards,
                                                                           const configs::OfferBase* offer) {
    std::vector<configs::ItemStack> stacks = rewards;
    if (offer == nullptr || korv::Profile::current() == nullptr) return stacks;
    const configs::OfferInfo* record = modules::Offers::InstanceReadonly().GetRecord(*offer);
    // Requiring a non-null starter also covers the nodes: a node whose config pointer equals it
    // must have offerNode set, so the dereference after the comparison is never reached with null.
    if (record != nullptr && record->starter != nullptr) {
        if (const ExpeditionSystem* expeditions = ExpeditionSystem::Instance()) {
            for (const std::shared_ptr<ExpeditionNodeOffer>& node : expeditions->ActiveNodesOfType<ExpeditionNodeOffer>()) {
                const korv::GameItemOrComponent* config = node->offerNode.get();
                if (config == record->starter.get() && !node->offerNode->extraAwards.empty()) {
                    SimpleAppend(stacks, node->offerNode->extraAwards);
                }
            }
        }
    }
    for (const configs::GameEventProgress* progress : modules::GameEvents::InstanceReadonly().Records()) {
        if (progress == nullptr || progress->key == nullptr || progress->state != configs::GameEventProgressState::Active) continue;
        // Held in a local because GetOffers receives only a raw pointer; the start-up stays alive
        // while its entries are walked.
        const std::shared_ptr<configs::GameEventStartup> startup = progress->key->GetStartup(*progress);
        for (const configs::GameEventOfferStartup& entry : progress->key->GetOffers(startup.get())) {
            // Offers are matched by address, not by content, so `offer` must be the same config
            // object the start-up refers to. If several entries match, each adds its rewards.
            if (entry.offer.get() == offer && !entry.extraRewards.empty()) SimpleAppend(stacks, entry.extraRewards);
        }
    }
    return stacks;
}

// Counts only the extras, without the main stack. One or four stacks go to extraRewards, and so do
// three stacks when a single one lacks a large icon. Until the content is loaded the icons can't
// be checked, so extraRewards is used then too.
ItemStackList& SimpleOfferView::ListFor(const std::vector<configs::ItemStack>& extra) {
    if (extra.size() < 2 || extra.size() > 3) return extraRewards;
    const GlobalContent* content = GlobalContent::Loaded();
    if (content == nullptr) return extraRewards;
    const bool large = std::all_of(extra.begin(), extra.end(),
                                   [content](const configs::ItemStack& stack) { return content->TryGetLargeIcon(stack) != nullptr; });
    return large ? extraRewards23 : extraRewards;
}

void SimpleOfferView::SetData(const configs::IOfferPurchaseData& purchase, configs::DiscountDisplayMode mode) {
    if (engine::core::SceneObject* badge = discount.blueprintInstance.Get()) {
        badge->SetActive(true);
        if (auto* view = badge->FindInChildren<OfferDiscountView>(true)) view->SetDataRaw(mode, purchase.GetDiscount());
    }
    // Null when the package does not implement IPurchaseData. The button and the bonus widget are
    // still given that null.
    const auto* product = dynamic_cast<const IPurchaseData*>(&purchase);
    if (PurchaseButton* button = buyButton.Get()) button->SetProduct(product);
    if (TamrowerBonusWidget* widget = tamrowBonusWidget.Get()) widget->SetProduct(product);
    if (engine::ui::SpriteImage* image = mainImage.Get()) BundlerImageUtils::SetImageSpriteAsync(*image, SimplePurchaseImage(purchase), true, false);

    OfferScreen* screen = owner();
    // Without an enclosing screen the offer is null, and the view shows the package's own rewards
    // alone.
    const std::vector<configs::ItemStack> stacks =
        ProcessSimpleOfferRewards(purchase.GetRewards(), screen != nullptr ? screen->offer().get() : nullptr);
    if (ItemStackView* main = mainReward.Get()) main->SetData(stacks.empty() ? configs::ItemStack::None : stacks.front());

    // With one stack or none the container is hidden and the lists keep their old content; the
    // next package with extras clears them.
    const bool hasExtra = stacks.size() > 1;
    if (engine::core::SceneObject* container = extraRewardsContainer.Get()) container->SetActive(hasExtra);
    if (!hasExtra) return;
    // The view can be bound again with a different number of extras, so both lists are emptied and
    // hidden before one is chosen. Otherwise going from three extras to five could leave both
    // lists showing.
    for (ItemStackList* list : {&extraRewards23, &extraRewards}) {
        list->SetData(nullptr);
        if (engine::core::SceneObject* shown = list->container()) shown->SetActive(false);
    }
    // For A, B, C the main reward is A and the extras are B and C, which go to extraRewards23 if
    // both have large icons.
    const std::vector<configs::ItemStack> extra(stacks.begin() + 1, stacks.end());
    ItemStackList& list = ListFor(extra);
    if (engine::core::SceneObject* shown = list.container()) shown->SetActive(true);
    list.SetData(extra);
}

// ---- SimpleOfferScreen ----

GUIPromise<SimpleOfferScreen> SimpleOfferScreen::Show(std::shared_ptr<configs::OfferBase> offer) {
    return OfferScreen::ShowOfferScreen<SimpleOfferScreen, configs::OfferBase>(std::move(offer));
}

void SimpleOfferScreen::SetData(OfferPtr data) {
    OfferScreen::SetData(data);
    // A record without a style still reaches ApplyStyle, as null.
    if (OfferScreenStyles* look = styles.Get()) look->ApplyStyle(info != nullptr && info->style ? &*info->style : nullptr);

    // An exception from the report is logged and goes no further, so the packages below are still
    // shown.
    try {
        auto opened = std::make_shared<Status::SendEvent>();
        opened->action = "WindowsOpened";
        opened->detail = "Offer";
        if (data != nullptr) opened->item = data->itemId;
        korv::RequestClientExtensions::Run(*opened);
    } catch (const std::exception& error) {
        korv::Logger::Current().LogException(error);
    }

    // A missing record or purchase list counts as zero, which selects the single part but leaves
    // it unfilled. Two purchases select the double parts; with three, the first two are shown.
    const std::size_t purchases = info != nullptr && info->purchases ? info->purchases->size() : 0;
    ShowPart(offerSingle, purchases <= 1);
    ShowPart(offerDouble1, purchases > 1);
    ShowPart(offerDouble2, purchases > 1);

    // `header` has to point at the style's text before UpdateHeaderText runs. A style without a
    // header text leaves `header` as it was.
    if (OfferScreenStyles* look = styles.Get()) {
        if (LText* text = look->HeaderText()) header = text;
    }
    UpdateHeaderText();

    // Everything below indexes the purchase list, so an empty one must stop here.
    if (data == nullptr || info == nullptr || purchases == 0) return;
    const configs::DiscountDisplayMode mode = data->GetDiscountDisplayMode(*info);
    const auto show = [&](const engine::core::ObjectRef<SimpleOfferView>& view, const IPurchaseData* purchase) {
        // A purchase that is not an offer package is skipped, leaving its view's content
        // unchanged.
        const auto* package = dynamic_cast<const configs::IOfferPurchaseData*>(purchase);
        if (SimpleOfferView* shown = view.Get(); shown != nullptr && package != nullptr) shown->SetData(*package, mode);
    };
    if (purchases > 1) {
        show(offerDouble1, (*info->purchases)[0]);
        show(offerDouble2, (*info->purchases)[1]);
    } else {
        show(offerSingle, (*info->purchases)[0]);
    }
}

// Returns a copy of the whole list, including purchases past the second that the double layout
// does not show.
OfferScreen::Purchases SimpleOfferScreen::GetCurrentImpressions(const configs::OfferInfo& record) {
    return record.purchases ? *record.purchases : Purchases();
}

// ---- Registration ----

void RegisterSimpleOfferScreenReflection(korv::TypeRegistrar& registrar) {
    registrar.Type<SimpleOfferScreen>("SimpleOfferScreen", "tamrows::client::SimpleOfferScreen");
}

void RegisterSimpleOfferScreenRows() {
    using Factory = OfferScreenFactory;
    // Both rows open the same screen class in the same way.
    Factory::Register(Factory::Row::Simple, Factory::Generic<SimpleOfferScreen, configs::OfferBase>());
    Factory::Register(Factory::Row::Other, Factory::Generic<SimpleOfferScreen, configs::OfferBase>());
}

void RegisterSimpleOfferScreenTypes(engine::content::ContentTypes& types) {
    types.Component<SimpleOfferScreen>("SimpleOfferScreen");
    types.Component<SimpleOfferView>("SimpleOfferView");
    RegisterSimpleOfferScreenRows();
}

}  // namespace tamrows::client
