#pragma once

namespace korv {
class TypeRegistrar;
}

namespace tamrows::configs::detail {

// One registration function per area of the configuration model, each defined beside its classes
// and called by RegisterConfigTypes in this order.
void RegisterCoreConfigs(korv::TypeRegistrar& registrar);
void RegisterWorldConfigs(korv::TypeRegistrar& registrar);
void RegisterProgressionConfigs(korv::TypeRegistrar& registrar);
void RegisterExpeditionConfigs(korv::TypeRegistrar& registrar);
void RegisterAbTestConfigs(korv::TypeRegistrar& registrar);
void RegisterEventConfigs(korv::TypeRegistrar& registrar);
void RegisterOfferConfigs(korv::TypeRegistrar& registrar);

}  // namespace tamrows::configs::detail
