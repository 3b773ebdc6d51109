#pragma once

// The start-up registration of the game's shared logic, shared by every program that runs it (the
// local-play host, the config tool, a server host).
namespace tamrows {

// Registers, in dependency order, the libraries "Korv.Extended", "Korv.Localization" and
// "Tamrows.Shared" (profile core, config catalog, economy, items map, the rule configs and the
// cheats that award) with the start-up pass. Call once at start-up, before ReflectionInitialization::Initialize;
// calling it again replaces the same registrations.
void RegisterSharedLogic();

}  // namespace tamrows
