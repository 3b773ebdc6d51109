/*
 * Answers, for one place that offers clothes, whether the offer runs now, how to get there and
 * what a locked clothing's tooltip says. The event source asks WorldObjectServices slots; the shop
 * source compares its set's dates and checks for a tailor building. Nothing is cached here, so the
 * answers follow the clock and the map at the time of the call.
 */
#include "client/characters/clothing/clothes_source.h"

#include <memory>

#include "client/characters/clothing/clothes_system.h"
#include "client/characters/clothing/clothing_craft_screen.h"
#include "client/characters/clothing/clothing_shop_screen.h"
#include "client/characters/clothing/detail/clothing_profile.h"
#include "client/world_objects/world_object_services.h"
#include "shared/configs/live/events/game_event_data.h"

namespace tamrows::client {

korv::Task<void> ClothesSourceGameEvent::GoTo() const {
    korv::Timestamp end;
    if (gameEvent && IsActive(end)) WorldObjectServices::Current().openGameEventScreen(*gameEvent);
    return korv::Task<void>::Completed();
}

bool ClothesSourceGameEvent::IsActive(korv::Timestamp& end) const {
    const std::optional<korv::Timestamp> running =
        gameEvent ? WorldObjectServices::Current().gameEventBehaviourEnd(*gameEvent) : std::nullopt;
    // The end is written in both cases, because ClothesSystem::AddClothing compares ends even when
    // two sources are both inactive.
    end = running.value_or(korv::Timestamp());
    return running.has_value();
}

korv::localization::LStringPtr ClothesSourceGameEvent::GetLockedTooltip() const {
    // The pointer shares ownership of the event while pointing at its caption member, so the
    // caption is not copied and cannot outlive its event.
    const korv::localization::LStringPtr caption =
        gameEvent ? korv::localization::LStringPtr(gameEvent, &gameEvent->caption) : korv::localization::LString::FromText(std::string());
    return ClothesSystem::ClothesEvent[caption];
}

korv::Task<void> ClothesSourcePatternShop::GoTo() const {
    if (!ClothingCraftScreen::ClothingCraftAvailable()) return ClothesSystem::BuildClothingBuildingTutorial();
    return ClothingShopScreen::Show().CloseTask();
}

bool ClothesSourcePatternShop::IsActive(korv::Timestamp& end) const {
    end = set->ends;
    return set->starts.Passed() && !set->ends.Passed();
}

korv::localization::LStringPtr ClothesSourcePatternShop::GetLockedTooltip() const {
    const bool built = ClothingCraftScreen::ClothingCraftAvailable();
    return clothing_detail::Text(built ? ClothesSystem::ClothesPatternShop : ClothesSystem::ClothesAtelierNotBuilt);
}

}  // namespace tamrows::client
