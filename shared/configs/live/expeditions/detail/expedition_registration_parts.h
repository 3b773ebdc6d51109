#pragma once

namespace korv {
class ConfigTypes;
class TypeRegistrar;
}  // namespace korv

namespace tamrows::configs::detail {

// The pieces of the expedition area's registration, in the order RegisterExpeditionConfigs calls
// them (a base before the classes deriving from it). Split so that each piece compiles on its own.
void RegisterGraph(korv::ConfigTypes& configs);
void RegisterFamilies(korv::ConfigTypes& configs);
void RegisterEventKinds(korv::ConfigTypes& configs);
void RegisterWorkKinds(korv::ConfigTypes& configs);
void RegisterPlaceKinds(korv::ConfigTypes& configs);
void RegisterEventsAndMinigames(korv::TypeRegistrar& registrar, korv::ConfigTypes& configs);

}  // namespace tamrows::configs::detail
