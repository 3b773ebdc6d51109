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
// Called by RegisterExpeditionEventKinds after the obstacle and search kinds.
void RegisterExpeditionEventCountedKinds(korv::ConfigTypes& configs);
void RegisterExpeditionWorkKinds(korv::ConfigTypes& configs);
// Called by RegisterExpeditionWorkKinds after the possession, item and production kinds.
void RegisterExpeditionGiftAndTradeKinds(korv::ConfigTypes& configs);
void RegisterExpeditionPlaceKinds(korv::ConfigTypes& configs);
void RegisterExpeditionEventsAndMinigames(korv::TypeRegistrar& registrar, korv::ConfigTypes& configs);
// Every module event type a node kind listens to, for the expeditions' listener indexes.
void RegisterNodeEventTypes();

// Registers the closed event counter of EVENT on CONFIGS, abstract, under the counted event's name
// as its module declares it (NAME) and its full name (FULL).
#define TAMROWS_EXPEDITION_EVENT_COUNTER(CONFIGS, EVENT, NAME, FULL)                                 \
    (CONFIGS)                                                                                         \
        .Type<ENodeEventCounter<EVENT>>("ENodeEventCounter<" NAME ">",                               \
                                        "tamrows::configs::ENodeEventCounter<" FULL ">")             \
        .Abstract()

}  // namespace tamrows::configs::detail
