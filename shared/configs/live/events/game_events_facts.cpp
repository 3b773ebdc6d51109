/*
 * Reaches the player's event records through a profile without depending on the module class
 * behind them. Current resolves the profile and hands over to Of; TimepressingStartupName then
 * works on whatever facts its caller obtained, so the null check belongs to that caller.
 */
#include "shared/configs/live/events/game_events_facts.h"

#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/live/events/game_event_startups.h"
#include "shared/configs/live/expeditions/expedition_events.h"
#include "shared/runtime/module.h"
#include "shared/runtime/profile.h"
#include "shared/runtime/reflection_initialization.h"

namespace tamrows::configs {

IGameEventsFacts* IGameEventsFacts::Of(korv::Profile& profile, bool readOnly) {
    if (!korv::ModuleBase::ModuleExists("GameEvents")) return nullptr;
    // The pointer form of the cast gives null for a module of another class, where a reference
    // cast would throw.
    return dynamic_cast<IGameEventsFacts*>(&profile.GetModule("GameEvents", readOnly));
}

IGameEventsFacts* IGameEventsFacts::Current(bool readOnly) {
    korv::Profile* profile = korv::Profile::current();
    return profile ? Of(*profile, readOnly) : nullptr;
}

std::optional<std::string> TimepressingStartupName(const IGameEventsFacts& facts, korv::ItemId scene) {
    for (const GameEventProgress* record : facts.Records()) {
        if (!record || record->state != GameEventProgressState::Active) continue;
        const auto* event = dynamic_cast<const TimepressingExpeditionEventData*>(record->key.get());
        // An event without a scene counts as ItemId::None, so it matches when the caller passes
        // None.
        if (!event || (event->scene ? event->scene->itemId : korv::ItemId::None) != scene) continue;
        if (!record->startup) return std::string();
        const auto& startup = *record->startup;
        // typeid on the dereferenced start-up yields its dynamic class, such as
        // CalendarGameEventStartup rather than the base.
        const korv::ReflectedType* type = korv::ReflectionInitialization::Find(typeid(startup));
        return type ? korv::ReflectionInitialization::GetTypeName(*type) : std::string();
    }
    return std::nullopt;
}

}  // namespace tamrows::configs
