#pragma once

namespace korv {
class TypeRegistrar;
}

namespace tamrows::configs {

// Declares the items map system to the start-up pass (its factory joins the system manager).
void RegisterItemsMapTypes(korv::TypeRegistrar& registrar);

}  // namespace tamrows::configs
