#pragma once

namespace korv {
class ConfigTypes;
}

namespace tamrows::configs::detail {

// The world area's registration, split by family so that each piece (with the config type
// descriptions of its classes) compiles on its own; called by RegisterWorldConfigs in this order
// (bases before the classes deriving from them).
void RegisterGenericValues(korv::ConfigTypes& configs);
void RegisterScenes(korv::ConfigTypes& configs);
void RegisterClearables(korv::ConfigTypes& configs);
void RegisterPlayerEntities(korv::ConfigTypes& configs);
void RegisterProduction(korv::ConfigTypes& configs);
void RegisterOrders(korv::ConfigTypes& configs);
void RegisterOnboarding(korv::ConfigTypes& configs);
void RegisterAudioAndExchange(korv::ConfigTypes& configs);

}  // namespace tamrows::configs::detail
