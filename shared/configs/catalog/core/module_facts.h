#pragma once

#include <string_view>

#include "shared/runtime/profile.h"

namespace tamrows::configs {

// The profile's module of that name, taken read-only, as the facts interface a rule reads; null
// when no module of that name is registered or the registered one does not implement the
// interface (the rule then answers as for a fresh player). The profile's thread.
template <class Facts>
const Facts* ModuleFactsOf(korv::Profile& profile, std::string_view moduleName) {
    if (!korv::ModuleBase::ModuleExists(moduleName)) return nullptr;
    return dynamic_cast<const Facts*>(&profile.GetModule(moduleName, true));
}

// The same for the current profile; null without one.
template <class Facts>
const Facts* CurrentModuleFacts(std::string_view moduleName) {
    korv::Profile* profile = korv::Profile::current();
    return profile ? ModuleFactsOf<Facts>(*profile, moduleName) : nullptr;
}

}  // namespace tamrows::configs
