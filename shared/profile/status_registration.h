#pragma once

namespace korv {
class TypeRegistrar;
}

namespace tamrows {

// Declares the session modules (Status, ProfileExtra, ABTests, SDebug) and their requests, in
// definition order. Called from the profile library's registration function.
void RegisterStatusTypes(korv::TypeRegistrar& registrar);

}  // namespace tamrows
