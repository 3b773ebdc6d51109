#pragma once

#include "shared/runtime/reflection_initialization.h"

namespace tamrows::client {

// Declares the start-up library's types: the error dialogs' and the partner edition's static keys.
void RegisterStartupTypes(korv::TypeRegistrar& registrar);
// Registers the library "Tamrows.Client.Startup" with the reflection pass, once per process.
void RegisterStartupLibrary();

}  // namespace tamrows::client
