#include "shared/configs/live/events/detail/event_registration_parts.h"

#include "shared/configs/live/events/event_schedulers.h"
#include "shared/configs/live/events/game_event_data.h"
#include "shared/configs/live/events/game_event_startups.h"
#include "shared/configs/live/events/ratings.h"
#include "shared/framework/extended/config_types.h"

namespace tamrows::configs::detail {

void RegisterEventDefinition(korv::ConfigTypes& configs) {
    configs.Type<GameEventComponent>("GameEventComponent", "tamrows::configs::GameEventComponent").Abstract();
    configs.Type<GameEventOfferStartup>("GameEventOfferStartup", "tamrows::configs::GameEventOfferStartup");
    configs
        .Type<GameItemContainer<GameEventComponent>>(
            "GameItemContainer<GameEventComponent>", "tamrows::configs::GameItemContainer<tamrows::configs::GameEventComponent>")
        .Abstract();
    configs
        .Type<ComponentContainer<GameEventComponent>>(
            "ComponentContainer<GameEventComponent>", "tamrows::configs::ComponentContainer<tamrows::configs::GameEventComponent>")
        .Abstract();
    // The editions flag set is a framework enum; it is declared here, with the one config field that uses it.
    configs.Type<korv::BuildVersion::Build>("Build", "korv::BuildVersion::Build");
    configs.Type<GameEventData>("GameEventData", "tamrows::configs::GameEventData");
}

void RegisterStartups(korv::ConfigTypes& configs) {
    configs.Type<GameEventStartup>("GameEventStartup", "tamrows::configs::GameEventStartup").Abstract();
    configs.Type<ExpeditionStartupExtraSettings>("ExpeditionStartupExtraSettings",
                                                 "tamrows::configs::ExpeditionStartupExtraSettings");
    configs.Type<CalendarGameEventStartup>("CalendarGameEventStartup", "tamrows::configs::CalendarGameEventStartup");
    configs.Type<PeriodicGameEventStartup>("PeriodicGameEventStartup", "tamrows::configs::PeriodicGameEventStartup");
    configs.Type<ChainGameEventStartup>("ChainGameEventStartup", "tamrows::configs::ChainGameEventStartup");
    configs.Type<BuiltinGameEventStartup>("BuiltinGameEventStartup", "tamrows::configs::BuiltinGameEventStartup");
    configs.Type<AdminGameEventStartup>("AdminGameEventStartup", "tamrows::configs::AdminGameEventStartup");
    configs.Type<ParallelGameEventStartup>("ParallelGameEventStartup", "tamrows::configs::ParallelGameEventStartup");

    configs.Type<PeriodicGameEventScheduler>("PeriodicGameEventScheduler", "tamrows::configs::PeriodicGameEventScheduler")
        .Abstract();
    configs.Type<LoopGameEventScheduler>("LoopGameEventScheduler", "tamrows::configs::LoopGameEventScheduler");
    configs.Type<LoopGameEventScheduler::ScheduledStart>("ScheduledStart", "tamrows::configs::LoopGameEventScheduler::ScheduledStart")
        .NestedIn<LoopGameEventScheduler>();
}

void RegisterRatings(korv::ConfigTypes& configs) {
    configs.Type<Dependency<std::vector<ItemStack>>>("Dependency<ItemStack[]>",
                                                     "tamrows::Dependency<tamrows::configs::ItemStack[]>");
    configs.Type<RatingsTierConfig>("RatingsTierConfig", "tamrows::configs::RatingsTierConfig");
    configs.Type<RatingsConfig>("RatingsConfig", "tamrows::configs::RatingsConfig");
    configs.Type<Rating>("Rating", "tamrows::configs::Rating").Abstract();
    configs.Type<CalendarRating>("CalendarRating", "tamrows::configs::CalendarRating");
    configs.Type<EventRating>("EventRating", "tamrows::configs::EventRating");
    configs.Type<StandardEventRating>("StandardEventRating", "tamrows::configs::StandardEventRating");
    configs.Type<GameItemContainer<Rating>>("GameItemContainer<Rating>",
                                            "tamrows::configs::GameItemContainer<tamrows::configs::Rating>")
        .Abstract();
    configs
        .Type<GameItemContainerSingleton<RatingsGlobalConfig, Rating>>(
            "GameItemContainerSingleton<RatingsGlobalConfig, Rating>",
            "tamrows::configs::GameItemContainerSingleton<tamrows::configs::RatingsGlobalConfig, tamrows::configs::Rating>")
        .Abstract();
    configs.Type<RatingsGlobalConfig>("RatingsGlobalConfig", "tamrows::configs::RatingsGlobalConfig");
}

}  // namespace tamrows::configs::detail
