#pragma once

namespace korv {
class TypeRegistrar;
}

namespace tamrows {

// Declares the profile library's types to the start-up pass, in definition order, and makes its
// modules known to the serializer by run-time type.
void RegisterProfileTypes(korv::TypeRegistrar& registrar);

// Registers the profile library "Tamrows.Shared" (using "Korv.Core", "Korv.Extended" and
// "Korv.Localization") with the start-up pass, from the one start-up path before the pass runs.
// Start-up thread; calling it again only registers the library again.
void RegisterProfileLibrary();

}  // namespace tamrows
