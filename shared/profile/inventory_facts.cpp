/*
 * Finds the inventory through the profile by module name and cross-casts it to the facts
 * interface; a failed pointer cast gives null, which becomes an exception here.
 */
#include "shared/profile/inventory_facts.h"

#include "shared/framework/core/system_errors.h"
#include "shared/runtime/profile.h"

namespace tamrows {

const IInventoryFacts& IInventoryFacts::Of(korv::Profile& profile) {
    const korv::ModuleBase& module = profile.GetModule("Inventory", true);
    const auto* facts = dynamic_cast<const IInventoryFacts*>(&module);
    if (!facts) throw korv::InvalidOperationException("The Inventory module does not provide the inventory facts");
    return *facts;
}

}  // namespace tamrows
