/*
 * Tells the type registrar and the serialization registry about the player map module, the record
 * of its laid tileables and the requests that act on the map. One function does the run-time
 * registration, passing each request through a local helper that fixes the module type. The macro
 * lines at the end generate the matching serializers in this translation unit. A type therefore
 * appears twice here, once in the function and once in the macro list, and the two lists have to
 * stay in step.
 */
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/home/detail/request_registration.h"
#include "shared/modules/home/home_registration.h"
#include "shared/modules/home/player_map.h"

namespace tamrows::modules {

namespace {

// Forwards to the shared helper with PlayerMap filled in as the module, so a call below names only
// the request type.
template <class TRequest>
void RegisterRequest(korv::TypeRegistrar& registrar, const char* name, const char* fullName) {
    detail::RegisterRequest<PlayerMap, TRequest>(registrar, name, fullName);
}

}  // namespace

// Registers the module first, then its data types, then its requests, all into the registrar the
// caller passes in.
void RegisterPlayerMapTypes(korv::TypeRegistrar& registrar) {
    // Both names are literals, not derived from the C++ type, so renaming the class leaves them
    // unchanged until they are edited by hand.
    registrar.Type<PlayerMap>("PlayerMap", "tamrows::modules::PlayerMap");
    korv::Serialization::RegisterType<PlayerMap>();
    // The tileable record gets no registrar name here, because it is neither a module nor a
    // request but data held inside the map.
    korv::Serialization::RegisterType<PlayerMapTileableData>();
    // The short name leaves out the module, while the full name carries namespace and enclosing
    // class. A further request needs a call like this one and its own serializer line at the end.
    RegisterRequest<PlayerMap::PurchaseObject>(registrar, "PurchaseObject", "tamrows::modules::PlayerMap::PurchaseObject");
    RegisterRequest<PlayerMap::InitEntityFromInventory>(registrar, "InitEntityFromInventory",
                                                        "tamrows::modules::PlayerMap::InitEntityFromInventory");
    RegisterRequest<PlayerMap::InitEntityFromAward>(registrar, "InitEntityFromAward",
                                                    "tamrows::modules::PlayerMap::InitEntityFromAward");
    RegisterRequest<PlayerMap::InitEntityFromEvent>(registrar, "InitEntityFromEvent",
                                                    "tamrows::modules::PlayerMap::InitEntityFromEvent");
    RegisterRequest<PlayerMap::InitEntityFromShop>(registrar, "InitEntityFromShop", "tamrows::modules::PlayerMap::InitEntityFromShop");
    RegisterRequest<PlayerMap::StoreObjectToInventory>(registrar, "StoreObjectToInventory",
                                                       "tamrows::modules::PlayerMap::StoreObjectToInventory");
    RegisterRequest<PlayerMap::EditEntity>(registrar, "EditEntity", "tamrows::modules::PlayerMap::EditEntity");
    RegisterRequest<PlayerMap::EditTileables>(registrar, "EditTileables", "tamrows::modules::PlayerMap::EditTileables");
    RegisterRequest<PlayerMap::CollectDecorAward>(registrar, "CollectDecorAward", "tamrows::modules::PlayerMap::CollectDecorAward");
    RegisterRequest<PlayerMap::RechargeDecor>(registrar, "RechargeDecor", "tamrows::modules::PlayerMap::RechargeDecor");
    RegisterRequest<PlayerMap::CollectFox>(registrar, "CollectFox", "tamrows::modules::PlayerMap::CollectFox");
    RegisterRequest<PlayerMap::RechargeFox>(registrar, "RechargeFox", "tamrows::modules::PlayerMap::RechargeFox");
}

}  // namespace tamrows::modules

// The serializers this library makes here; their headers declare them extern.
KORV_SERIALIZER_INSTANCE(tamrows::modules::PlayerMap)
KORV_SERIALIZER_INSTANCE(tamrows::modules::PlayerMap::CollectDecorAward)
KORV_SERIALIZER_INSTANCE(tamrows::modules::PlayerMap::CollectFox)
KORV_SERIALIZER_INSTANCE(tamrows::modules::PlayerMap::EditEntity)
KORV_SERIALIZER_INSTANCE(tamrows::modules::PlayerMap::EditTileables)
KORV_SERIALIZER_INSTANCE(tamrows::modules::PlayerMap::InitEntityFromAward)
KORV_SERIALIZER_INSTANCE(tamrows::modules::PlayerMap::InitEntityFromEvent)
KORV_SERIALIZER_INSTANCE(tamrows::modules::PlayerMap::InitEntityFromInventory)
KORV_SERIALIZER_INSTANCE(tamrows::modules::PlayerMap::InitEntityFromShop)
KORV_SERIALIZER_INSTANCE(tamrows::modules::PlayerMap::PurchaseObject)
KORV_SERIALIZER_INSTANCE(tamrows::modules::PlayerMap::RechargeDecor)
KORV_SERIALIZER_INSTANCE(tamrows::modules::PlayerMap::RechargeFox)
KORV_SERIALIZER_INSTANCE(tamrows::modules::PlayerMap::StoreObjectToInventory)
KORV_SERIALIZER_INSTANCE(tamrows::modules::PlayerMapTileableData)
