#pragma once

namespace korv {
class TypeRegistrar;
}

namespace tamrows::modules {

// Registers the game-event modules, their requests and responses, and makes the running events
// receive the module events their configs listen to. Start-up thread, from the feature modules'
// registration.
void RegisterEventModuleTypes(korv::TypeRegistrar& registrar);

}  // namespace tamrows::modules
