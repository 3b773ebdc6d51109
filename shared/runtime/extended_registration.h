#pragma once

// The framework library's own types that are found by run-time type: the request base every
// request maps under, and the config base types.
namespace korv {

class TypeRegistrar;

// Declares the framework's types into a registrar.
void RegisterExtendedTypes(TypeRegistrar& registrar);

// Registers the library "Korv.Extended" with the start-up pass. Call before
// ReflectionInitialization::Initialize, from the one start-up path of the program.
void RegisterExtendedLibrary();

}  // namespace korv
