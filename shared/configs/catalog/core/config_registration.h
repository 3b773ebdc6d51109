#pragma once

namespace korv {
class TypeRegistrar;
}

namespace tamrows::configs {

// Declares the rule configs of the configuration model (global balance, world, progression,
// expeditions, A/B tests, events, offers) to the start-up pass and files them in the config type
// table under their packed names. Part of the "Tamrows.Shared" library's registration: call it after
// the economy's types. Start-up thread.
void RegisterConfigTypes(korv::TypeRegistrar& registrar);

}  // namespace tamrows::configs
