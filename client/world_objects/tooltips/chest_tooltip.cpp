/*
 * Shows what a chest holds or costs, and what an ad chest gives, in two tooltips built alike. Show
 * hands the chest to ShowRaw, and SetData fills the parts and keeps the chest in a reference.
 * Click and Close work from that reference later, so they act on the chest of the last SetData and
 * skip their chest step when it yields null. Authored parts are looked up one by one, and a
 * missing one is passed over.
 */
#include "client/world_objects/tooltips/chest_tooltip.h"

#include <string>

#include "client/visuals/content/global_content.h"
#include "client/visuals/content/global_content_extensions.h"
#include "client/world_objects/clearing/ads_chest_behaviours.h"
#include "client/world_objects/clearing/chest_entity_behaviour.h"
#include "client/world_objects/detail/loaded_singleton.h"
#include "shared/configs/live/offers/ads_config.h"
#include "shared/economy/item_stack_extensions.h"

namespace tamrows::client {

// The chest reference is left out on purpose: a copy takes the authored parts and colours but not
// the chest its source was showing.
ChestTooltip::ChestTooltip(const ChestTooltip& other)
    : EntityTooltip<ChestEntityBehaviour>(other),
      iconImage(other.iconImage),
      count(other.count),
      countOutline(other.countOutline),
      enoughColor(other.enoughColor),
      notEnoughColor(other.notEnoughColor),
      enoughGroup(other.enoughGroup),
      notEnoughGroup(other.notEnoughGroup) {}

GUIPromise<ChestTooltip> ChestTooltip::Show(ChestEntityBehaviour& chest) {
    return ShowRaw<ChestTooltip>(chest, {}, {}, ShowTooltipMode::Normal);
}

void ChestTooltip::SetData(ChestEntityBehaviour& owner) {
    chest = &owner;
    const auto [stack, enough] = owner.GetTooltipIcon();
    if (engine::core::SceneObject* group = enoughGroup.Get()) group->SetActive(enough);
    if (engine::core::SceneObject* group = notEnoughGroup.Get()) group->SetActive(!enough);
    // None has no icon or amount of its own, so the gift icon stands in and the count is hidden.
    // If the global content is not loaded, the sprite is cleared, so no icon from an earlier fill
    // stays.
    const bool none = stack == configs::ItemStack::None;
    if (engine::ui::SpriteImage* image = iconImage.Get()) {
        if (none) {
            const auto content = detail::LoadedSingleton<GlobalContent>();
            image->sprite = content ? content->giftIcon.get() : nullptr;
        } else {
            GlobalContentExtensions::SetIcon(*image, ItemStackExtensions::GetIcon(stack));
        }
    }
    if (LText* label = count.Get()) {
        label->Owner().SetActive(!none);
        if (!none) label->RawSetText(std::to_string(stack.amount));
    }
    if (engine::ui::OutlineEffect* outline = countOutline.Get()) outline->outlineColor = enough ? enoughColor : notEnoughColor;
    SetSelectionHighlight(&owner, true);
}

void ChestTooltip::Click() {
    if (ChestEntityBehaviour* owner = chest.Get()) owner->CollectClick();
}

// Not a coroutine: the self-close is started during the call itself, before anyone awaits the
// returned task.
korv::Task<void> ChestTooltip::OnOpen() {
    // The self-close first: it stops the tooltip's routines, the opening's fade among them.
    AutoCloseTooltip();
    return EntityTooltip<ChestEntityBehaviour>::OnOpen();
}

void ChestTooltip::Close() {
    // The highlight that SetData put on has to come off here, as it sits on the chest and not on
    // the tooltip.
    if (ChestEntityBehaviour* owner = chest.Get()) SetSelectionHighlight(owner, false);
    EntityTooltip<ChestEntityBehaviour>::Close();
}

GUIPromise<AdsChestTooltip> AdsChestTooltip::Show(AdsChestEntityBehaviour& chest) {
    return ShowRaw<AdsChestTooltip>(chest, {}, {}, ShowTooltipMode::Normal);
}

void AdsChestTooltip::SetData(AdsChestEntityBehaviour& owner) {
    chest = &owner;
    ItemStackView* view = rewardView.Get();
    if (view == nullptr) return;
    // The emptiness test guards front(), which is undefined on an empty list; without ad data or
    // rewards the view is given None.
    if (owner.adsData && !owner.adsData->weightedRewards.empty()) {
        view->SetData(owner.adsData->weightedRewards.front().item);
    } else {
        view->SetData(configs::ItemStack::None);
    }
}

void AdsChestTooltip::Click() {
    if (AdsChestEntityBehaviour* owner = chest.Get()) owner->CollectClick();
}

korv::Task<void> AdsChestTooltip::OnOpen() {
    // Same order as in ChestTooltip::OnOpen: called after the base, it would stop the opening's
    // fade.
    AutoCloseTooltip();
    return EntityTooltip<AdsChestEntityBehaviour>::OnOpen();
}

void AdsChestTooltip::Close() {
    if (AdsChestEntityBehaviour* owner = chest.Get()) SetSelectionHighlight(owner, false);
    EntityTooltip<AdsChestEntityBehaviour>::Close();
}

}  // namespace tamrows::client
