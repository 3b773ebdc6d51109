/*
 * Registers the Relations module, its nested gift response and its six request types with the type
 * registrar, then installs the relation stack handler. The macros at the end make the serializers
 * for those same types and also for CharacterRelations, which has no registrar entry here.
 */
#include "shared/modules/progression/detail/progression_registration_parts.h"

#include "shared/runtime/reflection_initialization.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/home/detail/request_registration.h"
#include "shared/modules/progression/relation_stack_handler.h"
#include "shared/modules/progression/relations.h"

namespace tamrows::modules::detail {

void RegisterRelations(korv::TypeRegistrar& registrar) {
    registrar.Type<Relations>("Relations", "tamrows::modules::Relations");
    // The type entry and the serializer registration are separate steps, so each class registered
    // by hand gets both.
    korv::Serialization::RegisterType<Relations>();
    // The response is data rather than a request, so it takes the same two calls as the module,
    // plus its nesting.
    registrar.Type<Relations::CharacterGiftResponse>("CharacterGiftResponse", "tamrows::modules::Relations::CharacterGiftResponse")
        .NestedIn<Relations>();
    korv::Serialization::RegisterType<Relations::CharacterGiftResponse>();
    // Both names are plain strings that the compiler does not check against the class, so renaming
    // a request leaves them unchanged.
    RegisterRequest<Relations, Relations::LevelUpFame>(registrar, "LevelUpFame", "tamrows::modules::Relations::LevelUpFame");
    RegisterRequest<Relations, Relations::CollectCharacterGift>(registrar, "CollectCharacterGift",
                                                                "tamrows::modules::Relations::CollectCharacterGift");
    RegisterRequest<Relations, Relations::UpgradeLevel>(registrar, "UpgradeLevel", "tamrows::modules::Relations::UpgradeLevel");
    RegisterRequest<Relations, Relations::StartParty>(registrar, "StartParty", "tamrows::modules::Relations::StartParty");
    RegisterRequest<Relations, Relations::UpdatePartyProgress>(registrar, "UpdatePartyProgress",
                                                               "tamrows::modules::Relations::UpdatePartyProgress");
    RegisterRequest<Relations, Relations::FinishParty>(registrar, "FinishParty", "tamrows::modules::Relations::FinishParty");
    // Takes no registrar, unlike the calls above, and runs after the module's types are
    // registered.
    RelationStackHandler::Install();
}

}  // namespace tamrows::modules::detail

// The serializers this library makes here; their headers declare them extern.
KORV_SERIALIZER_INSTANCE(tamrows::modules::CharacterRelations)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Relations)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Relations::CharacterGiftResponse)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Relations::CollectCharacterGift)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Relations::FinishParty)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Relations::LevelUpFame)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Relations::StartParty)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Relations::UpdatePartyProgress)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Relations::UpgradeLevel)
