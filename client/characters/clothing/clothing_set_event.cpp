/*
 * Turns one clothing shop set into a timed HUD event and pop-up. Its timing helpers share a single
 * test for an ended set, so the timer text, the remaining time and the event's end agree on sets
 * whose dates are reversed.
 */
#include "client/characters/clothing/clothing_set_event.h"

#include "client/characters/clothing/clothing_set_screen.h"
#include "client/characters/clothing/clothing_shop_screen.h"
#include "client/characters/clothing/detail/clothing_profile.h"
#include "client/gui/core/bundler_image_utils.h"
#include "client/gui/text/ltime_left.h"
#include "shared/modules/social/roleplaying.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

bool ClothingSetEnded(const configs::ClothingShopSet& set) { return set.ends.Passed() || set.ends < set.starts; }

korv::Duration ClothingSetTimeLeft(const configs::ClothingShopSet& set) {
    // The ended test comes first because a reversed set can still have its end ahead: with now 10,
    // end 50 and start 100, TimeLeft would be 40, but the result is zero.
    return ClothingSetEnded(set) ? korv::Duration::Zero : set.ends.TimeLeft();
}

korv::localization::LStringPtr ClothingSetTimerText(const configs::ClothingShopSet& set) {
    if (ClothingSetEnded(set)) return std::make_shared<LDuration>(korv::Duration::Zero);
    return std::make_shared<LTimeLeft>(set.ends);
}

std::shared_ptr<engine::render::Sprite> ClothingSetEvent::icon() const {
    const configs::ClothingShop* shop = configs::ClothingShop::Instance();
    if (shop == nullptr || !shop->setIcon) return nullptr;
    korv::Task<std::shared_ptr<engine::render::Sprite>> load = SpriteReference(shop->setIcon->assetGuid).Load(true);
    // The result is read only from a load that has finished without a fault; one still running
    // gives no icon on this call instead of waiting.
    if (!load.IsCompleted() || load.IsFaulted()) return nullptr;
    return load.GetResult();
}

void ClothingSetEvent::Click() { AwaitableExtensions::Eat(ShowScreen()); }

// Keeps the end from preceding startTime: start 100 and end 50 give 100.
korv::Timestamp ClothingSetEvent::endTime() const { return set->ends < set->starts ? set->starts : set->ends; }

bool ClothingSetEvent::exclamationMark() const {
    const modules::Roleplaying* roleplaying = clothing_detail::Roleplaying();
    return roleplaying != nullptr && roleplaying->GetCollectionState(set) == modules::ClothesCollectionState::Collectable;
}

korv::Task<void> ClothingSetEvent::ShowScreen() { return ClothingSetScreen::Show().CloseTask(); }

korv::Task<void> ShowLastChanceForClothesCraft::ShowScreen() { return ClothingShopScreen::Show().CloseTask(); }

}  // namespace tamrows::client
