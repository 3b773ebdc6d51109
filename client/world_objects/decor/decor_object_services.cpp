/*
 * Holds one shared set of service slots, created with its defaults on first use; Reset assigns
 * fresh defaults into that same object, so references taken from Current earlier remain valid and
 * see them.
 */
#include "client/world_objects/decor/decor_object_services.h"

#include "client/world/entity/entity_controller.h"
#include "client/world_objects/world_object_services.h"

namespace tamrows::client {

DecorObjectServices& DecorObjectServices::Current() {
    static DecorObjectServices current;
    return current;
}

void DecorObjectServices::Reset() { Current() = DecorObjectServices(); }

korv::Task<bool> DecorObjectServices::DefaultNeedResources(const NeedResourcesData& data) {
    if (data.entity == nullptr) return korv::Task<bool>::FromResult(false);
    return WorldObjectServices::Current().showNeedResources(data.list, data.buttonText, *data.entity);
}

}  // namespace tamrows::client
