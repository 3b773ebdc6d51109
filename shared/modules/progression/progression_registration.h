#pragma once

namespace korv {
class TypeRegistrar;
}

namespace tamrows::modules {

// Registers the progression modules (DailyQuests, SeasonPass, Passport, Relations), their requests
// and responses. Start-up thread, once.
void RegisterProgressionTypes(korv::TypeRegistrar& registrar);

}  // namespace tamrows::modules
