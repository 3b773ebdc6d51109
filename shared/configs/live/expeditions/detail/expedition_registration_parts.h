#pragma once

namespace korv {
class ConfigTypes;
class TypeRegistrar;
}  // namespace korv

namespace tamrows::configs::detail {

// The pieces of the expedition area's registration, in the order RegisterExpeditionConfigs calls
// them (a base before the classes deriving from it). Split so that each piece compiles on its own.
void RegisterExpeditionGraph(korv::ConfigTypes& configs);
void RegisterExpeditionFamilies(korv::ConfigTypes& configs);
void RegisterExpeditionEventKinds(korv::ConfigTypes& configs);
void RegisterExpeditionWorkKinds(korv::ConfigTypes& configs);
void RegisterExpeditionPlaceKinds(korv::ConfigTypes& configs);
void RegisterExpeditionEventsAndMinigames(korv::TypeRegistrar& registrar, korv::ConfigTypes& configs);
// Every module event type a node kind listens to, for the expeditions' listener indexes.
void RegisterNodeEventTypes();

}  // namespace tamrows::configs::detail
