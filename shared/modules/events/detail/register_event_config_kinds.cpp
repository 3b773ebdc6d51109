/*
 * Makes the cart event and the event crawler known to the config system by name and to the
 * serializer where player state is stored. The function registers names and nesting at run time,
 * while the macros at the end create the descriptions and the serializer that headers only declare
 * extern. A type declared extern that way needs its one instance in a source file, or the program
 * does not link.
 */
#include "shared/modules/events/detail/events_registration_parts.h"

#include "shared/configs/live/offers/payment_records.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/events/cart_game_event.h"
#include "shared/modules/events/event_crawler.h"
#include "shared/runtime/config_types.h"

namespace tamrows::modules {

// The cart event and the event scene grants: config kinds of their own, beside the event kinds of
// the configuration model.
void detail::RegisterEventConfigKinds(korv::TypeRegistrar& registrar) {
    korv::ConfigTypes configs(registrar, "Tamrows.Shared", "tamrows::configs");
    using configs::CartGameEventData;
    configs.Type<configs::CartOrder>("CartOrder");
    // The full name is spelled out because the type is nested in CartGameEventData rather than
    // placed directly in the namespace given to `configs`.
    configs.Type<CartGameEventData::Amount>("Amount", "tamrows::configs::CartGameEventData::Amount")
        .NestedIn<CartGameEventData>();
    // Dependency lives in tamrows, outside that namespace, so it too needs its full name.
    configs.Type<Dependency<CartGameEventData::Amount>>(
        "Dependency<CartGameEventData.Amount>",
        "tamrows::Dependency<tamrows::configs::CartGameEventData::Amount>");
    configs.Type<CartGameEventData>("CartGameEventData");
    // The wagon is player state, not a config, so it gets a serializer and no config type.
    korv::Serialization::RegisterType<configs::CartProgress>();

    configs.Type<configs::EventCrawlerComponent>("EventCrawlerComponent");
    configs
        .Type<configs::GameItemContainer<configs::EventCrawlerComponent>>(
            "GameItemContainer<EventCrawlerComponent>",
            "tamrows::configs::GameItemContainer<tamrows::configs::EventCrawlerComponent>")
        .Abstract();
    // EventCrawlerDataBase is registered under the name of the template it stands for. Like the
    // container above it is marked abstract; EventCrawlerData below is the concrete kind.
    configs
        .Type<configs::EventCrawlerDataBase>(
            "GameItemContainerSingleton<EventCrawlerData, EventCrawlerComponent>",
            "tamrows::configs::GameItemContainerSingleton<tamrows::configs::EventCrawlerData, "
            "tamrows::configs::EventCrawlerComponent>")
        .Abstract();
    configs.Type<configs::EventCrawlerData>("EventCrawlerData");
}

}  // namespace tamrows::modules

// The config type descriptions this library makes here; their headers declare them extern.
KORV_CONFIG_TYPE_INSTANCE(tamrows::Dependency<tamrows::configs::CartGameEventData::Amount>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::CartGameEventData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::CartGameEventData::Amount)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::CartOrder)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::EventCrawlerComponent)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::EventCrawlerData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameItemContainerSingleton<
                          tamrows::configs::EventCrawlerData, tamrows::configs::EventCrawlerComponent>)

// The serializers this library makes here; their headers declare them extern.
KORV_SERIALIZER_INSTANCE(tamrows::configs::CartProgress)
