#pragma once

namespace korv {
class TypeRegistrar;
}

namespace tamrows::modules {

// Declares the feature modules' types to the start-up pass (each module, its requests under the
// request base, found by module and method, and its responses) and installs the login steps the
// modules perform. Part of the "Tamrows.Shared" library's registration: call it after the rule
// configs' types. Start-up thread, before any request.
void RegisterModuleTypes(korv::TypeRegistrar& registrar);

}  // namespace tamrows::modules
