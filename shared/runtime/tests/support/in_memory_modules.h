#pragma once

#include <map>
#include <memory>
#include <typeindex>

#include "shared/runtime/profile.h"

namespace korv::testing {

// The module instances of a fake profile, created from the registry on first use.
struct InMemoryModules {
    // The profile's instance of the registered class; taken for writing, it is marked changed.
    ModuleBase& Get(Profile& profile, std::type_index type, bool readOnly) {
        auto& slot = modules[type];
        if (!slot) slot = ModuleBase::GetModuleType(type)->factory();
        if (!readOnly) profile.MarkAsDirty(*slot);
        return *slot;
    }

    std::map<std::type_index, std::unique_ptr<ModuleBase>> modules;
};

}  // namespace korv::testing
