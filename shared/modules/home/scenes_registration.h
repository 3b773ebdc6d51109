#pragma once

namespace korv {
class TypeRegistrar;
}

namespace tamrows::modules {

// Registers the Scenes module (marked as an init module), its requests and responses, and installs
// its login steps: the new-player experience start or conversion, the home-scene migration check
// and the active home scene's object respawn.
void RegisterScenesTypes(korv::TypeRegistrar& registrar);

}  // namespace tamrows::modules
