/*
 * Enters a collection with the current expedition services and takes it out at most once.
 */
#include "client/features/expeditions/behaviours/collection_behaviour.h"

#include "client/features/expeditions/runtime/expedition_services.h"

namespace tamrows::client {

CollectionRegistration::CollectionRegistration(ICollectionBehaviour& collection) : collection_(&collection) {
    ExpeditionServices::Current().addCollection(collection);
}

void CollectionRegistration::Release() {
    if (collection_ == nullptr) return;
    ICollectionBehaviour& leaving = *collection_;
    // Cleared before the removal, so a second Release, such as the destructor's, stops at the null
    // check.
    collection_ = nullptr;
    ExpeditionServices::Current().removeCollection(leaving);
}

}  // namespace tamrows::client
