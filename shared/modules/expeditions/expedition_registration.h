#pragma once

namespace korv {
class TypeRegistrar;
}

namespace tamrows::modules {

// Registers the Expedition module, its requests and its response, and installs its answer to
// which energy types are useful (IExpeditionEnergyUse). Start-up thread, from the feature
// modules' registration.
void RegisterExpeditionTypes(korv::TypeRegistrar& registrar);

}  // namespace tamrows::modules
