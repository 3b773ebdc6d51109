/*
 * Registers the items map as a system under its short name and its qualified C++ name.
 */
#include "shared/configs/itemsmap/registration.h"

#include "shared/configs/itemsmap/items_map.h"
#include "shared/profile/system_registration.h"

namespace tamrows::configs {

void RegisterItemsMapTypes(korv::TypeRegistrar& registrar) {
    RegisterSystem<ItemsMap>(registrar, "ItemsMap", "tamrows::configs::ItemsMap");
}

}  // namespace tamrows::configs
