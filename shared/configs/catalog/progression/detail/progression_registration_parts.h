#pragma once

namespace korv {
class ConfigTypes;
}

namespace tamrows::configs::detail {

// The progression registration in parts, each in its own source to keep compilation within memory;
// called by RegisterProgressionConfigs in this order.
void RegisterCutscenes(korv::ConfigTypes& configs);
void RegisterClothing(korv::ConfigTypes& configs);
void RegisterQuests(korv::ConfigTypes& configs);
void RegisterBonuses(korv::ConfigTypes& configs);
// Pieces of RegisterQuests and RegisterBonuses in units of their own (register_exercise_kinds.cpp,
// register_return_bonuses.cpp), called by them.
void RegisterExerciseEvents();
void RegisterExerciseKinds(korv::ConfigTypes& configs);
void RegisterReturnBonuses(korv::ConfigTypes& configs);
void RegisterLoyalty(korv::ConfigTypes& configs);

}  // namespace tamrows::configs::detail
