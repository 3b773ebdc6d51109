/*
 * Enters the event definition, startup and rating classes in the config type registry. The three
 * functions share one ConfigTypes object and add an entry per class under a name given as text,
 * then chain a call where the class is abstract or nested in another. RegisterEventConfigs runs
 * them in the order their header lists, so what RegisterEventDefinition adds is there before the
 * startups and the ratings. Inside a function the order matters too: a base has to stand above the
 * classes that derive from it.
 */
#include "shared/configs/live/events/detail/event_registration_parts.h"

#include "shared/configs/live/events/event_schedulers.h"
#include "shared/configs/live/events/game_event_data.h"
#include "shared/configs/live/events/game_event_startups.h"
#include "shared/configs/live/events/ratings.h"
#include "shared/runtime/config_types.h"

namespace tamrows::configs::detail {

// The names are plain strings that the compiler does not compare with the C++ type, so renaming a
// class in C++ leaves its registered name as it was.
void RegisterEventDefinition(korv::ConfigTypes& configs) {
    configs.Type<GameEventComponent>("GameEventComponent").Abstract();
    configs.Type<GameEventOfferStartup>("GameEventOfferStartup");
    // A template instance gets two names: a short one without namespaces, and a full one in which
    // both the template and its argument carry theirs.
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
    // Comes last, when the component base, the two containers and the Build enum are already in
    // the registry.
    configs.Type<GameEventData>("GameEventData");
}

// Registers two groups, the startups and the schedulers. In both, the abstract class goes in ahead
// of the concrete ones, and a new concrete class belongs below it.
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
    // The short name drops the owner, the full name spells it out with "::", and NestedIn ties the
    // entry to the owner by C++ type. The owner itself is registered on the line above.
    configs.Type<LoopGameEventScheduler::ScheduledStart>("ScheduledStart", "tamrows::configs::LoopGameEventScheduler::ScheduledStart")
        .NestedIn<LoopGameEventScheduler>();
}

void RegisterRatings(korv::ConfigTypes& configs) {
    // A std::vector is written as an array in registered names: std::vector<ItemStack> becomes
    // "ItemStack[]" in both the short and the full form.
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
    // This container takes RatingsGlobalConfig as its own template argument. That needs only the
    // C++ type, so the container can be registered before RatingsGlobalConfig is.
    configs
        .Type<GameItemContainerSingleton<RatingsGlobalConfig, Rating>>(
            "GameItemContainerSingleton<RatingsGlobalConfig, Rating>",
            "tamrows::configs::GameItemContainerSingleton<tamrows::configs::RatingsGlobalConfig, tamrows::configs::Rating>")
        .Abstract();
    configs.Type<RatingsGlobalConfig>("RatingsGlobalConfig");
}

}  // namespace tamrows::configs::detail

// The config type descriptions this library makes here; their headers declare them extern.
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::AdminGameEventStartup)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::BuiltinGameEventStartup)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::CalendarGameEventStartup)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::CalendarRating)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ChainGameEventStartup)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ComponentContainer<tamrows::configs::GameEventComponent>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::EventRating)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ExpeditionStartupExtraSettings)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameEventComponent)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameEventData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameEventOfferStartup)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameEventStartup)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameItemContainerSingleton<tamrows::configs::RatingsGlobalConfig, tamrows::configs::Rating>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::LoopGameEventScheduler)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::LoopGameEventScheduler::ScheduledStart)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ParallelGameEventStartup)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::PeriodicGameEventScheduler)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::PeriodicGameEventStartup)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::Rating)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::RatingsConfig)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::RatingsGlobalConfig)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::RatingsTierConfig)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::StandardEventRating)
