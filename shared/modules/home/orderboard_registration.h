#pragma once

namespace korv {
class TypeRegistrar;
}

namespace tamrows::modules {

// Registers the Orderboard module, its requests and its order record,
// and installs the login step that validates the board. The start-up thread, before any request.
void RegisterOrderboardTypes(korv::TypeRegistrar& registrar);

}  // namespace tamrows::modules
