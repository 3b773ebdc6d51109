#include "shared/configs/live/events/detail/event_registration_parts.h"

#include "shared/configs/live/events/event_schedulers.h"
#include "shared/configs/live/events/game_event_data.h"
#include "shared/configs/live/events/game_event_startups.h"
#include "shared/configs/live/events/ratings.h"
#include "shared/framework/extended/config_types.h"

namespace tamrows::configs::detail {

void RegisterEventDefinition(korv::ConfigTypes& configs) {
    configs.Type<GameEventComponent>("GameEventComponent").Abstract();
    configs.Type<GameEventOfferStartup>("GameEventOfferStartup");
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
    configs.Type<GameEventData>("GameEventData");
}

void RegisterStartups(korv::ConfigTypes& configs) {
    configs.Type<GameEventStartup>("GameEventStartup").Abstract();
    configs.Type<ExpeditionStartupExtraSettings>("ExpeditionStartupExtraSettings");
    configs.Type<CalendarGameEventStartup>("CalendarGameEventStartup");
    configs.Type<PeriodicGameEventStartup>("PeriodicGameEventStartup");
    configs.Type<ChainGameEventStartup>("ChainGameEventStartup");
    configs.Type<BuiltinGameEventStartup>("BuiltinGameEventStartup");
    configs.Type<AdminGameEventStartup>("AdminGameEventStartup");
    configs.Type<ParallelGameEventStartup>("ParallelGameEventStartup");

    configs.Type<PeriodicGameEventScheduler>("PeriodicGameEventScheduler")
        .Abstract();
    configs.Type<LoopGameEventScheduler>("LoopGameEventScheduler");
    configs.Type<LoopGameEventScheduler::ScheduledStart>("ScheduledStart", "tamrows::configs::LoopGameEventScheduler::ScheduledStart")
        .NestedIn<LoopGameEventScheduler>();
}

void RegisterRatings(korv::ConfigTypes& configs) {
    configs.Type<Dependency<std::vector<ItemStack>>>("Dependency<ItemStack[]>",
                                                     "tamrows::Dependency<tamrows::configs::ItemStack[]>");
    configs.Type<RatingsTierConfig>("RatingsTierConfig");
    configs.Type<RatingsConfig>("RatingsConfig");
    configs.Type<Rating>("Rating").Abstract();
    configs.Type<CalendarRating>("CalendarRating");
    configs.Type<EventRating>("EventRating");
    configs.Type<StandardEventRating>("StandardEventRating");
    configs.Type<GameItemContainer<Rating>>("GameItemContainer<Rating>",
                                            "tamrows::configs::GameItemContainer<tamrows::configs::Rating>")
        .Abstract();
    configs
        .Type<GameItemContainerSingleton<RatingsGlobalConfig, Rating>>(
            "GameItemContainerSingleton<RatingsGlobalConfig, Rating>",
            "tamrows::configs::GameItemContainerSingleton<tamrows::configs::RatingsGlobalConfig, tamrows::configs::Rating>")
        .Abstract();
    configs.Type<RatingsGlobalConfig>("RatingsGlobalConfig");
}

}  // namespace tamrows::configs::detail
