#pragma once

namespace korv {
class ConfigTypes;
}

namespace tamrows::configs::detail {

// The parts of the event area's registration, each in its own unit to keep compilation small;
// called in this order by RegisterEventConfigs (bases before the classes deriving from them).
void RegisterEventDefinition(korv::ConfigTypes& configs);
void RegisterStartups(korv::ConfigTypes& configs);
void RegisterRatings(korv::ConfigTypes& configs);
void RegisterScoring(korv::ConfigTypes& configs);
void RegisterChainAndDrops(korv::ConfigTypes& configs);
void RegisterEventKinds(korv::ConfigTypes& configs);
void RegisterEventEconomy(korv::ConfigTypes& configs);
// The serializers of the event kinds' per-run storages, written by type inside the records' slots.
void RegisterEventKindStorages();

}  // namespace tamrows::configs::detail
