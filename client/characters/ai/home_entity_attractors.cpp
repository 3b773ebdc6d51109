/*
 * Chooses the cat bed's script afresh on each call, from the state of the bed's advertisement
 * record.
 */
#include "client/characters/ai/home_entity_attractors.h"

#include "shared/modules/commerce/advertisement.h"

namespace tamrows::client {

std::string CatBedAttractor::GetScript() const {
    const CatBedEntityBehaviour* bed = attractorEntity.Get();
    // Without a bed or a record there is no cooldown to show, so `script` is used.
    if (bed == nullptr) return script;
    const std::shared_ptr<modules::AdvertisementProgress> record = bed->progress();
    return record != nullptr && !record->nextShowTime.Passed() ? script2 : script;
}

}  // namespace tamrows::client
