#pragma once

namespace korv {
class TypeRegistrar;
}

namespace tamrows {

// Declares the economy's types to the start-up pass in definition order: the Inventory module,
// its requests (under the request base, found by module and method) and its response, and the
// shared texts with their static key pass. Part of the "Tamrows.Shared" library's registration:
// call it after the profile's and the catalog's types.
void RegisterEconomyTypes(korv::TypeRegistrar& registrar);

// Registers "Tamrows.Shared" (using "Korv.Core", "Korv.Extended" and "Korv.Localization") with the
// profile's, the catalog's and the economy's types, replacing a registration made by a lower
// library alone. From the one start-up path before the pass runs; start-up thread.
void RegisterEconomyLibrary();

}  // namespace tamrows
