#pragma once

namespace korv {
class TypeRegistrar;
}

namespace tamrows::modules {

// Registers the PlayerMap module, its requests and its tileable record.
void RegisterPlayerMapTypes(korv::TypeRegistrar& registrar);

}  // namespace tamrows::modules
