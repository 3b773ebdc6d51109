/*
 * Looks up an item's count by id through an interface of the current profile, which is fetched
 * anew on each call.
 */
#include "shared/configs/catalog/item_data.h"

#include "shared/framework/core/system_errors.h"
#include "shared/runtime/profile.h"
#include "shared/profile/inventory_facts.h"

namespace tamrows::configs {

std::int32_t ItemData::inventoryCount() const {
    korv::Profile* profile = korv::Profile::current();
    if (!profile) throw korv::NullReferenceException("There is no current profile");
    return IInventoryFacts::Of(*profile).ItemCount(itemId);
}

}  // namespace tamrows::configs
