/*
 * Declares the economy's types to the type registrar and, where they are stored or sent, to the
 * serializer as well. RegisterRequest does both steps for a request, while modules and the
 * response spell them out, so a new type needs both calls. RegisterEconomyLibrary wraps these
 * declarations together with those of the profile and the catalog into one library callback.
 */
#include "shared/economy/registration.h"

#include "shared/configs/catalog/registration.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/economy/global_keys.h"
#include "shared/economy/inventory.h"
#include "shared/economy/item_stack_extensions.h"
#include "shared/economy/item_stack_serializer.h"
#include "shared/economy/items_below_support.h"
#include "shared/economy/popup_noise.h"
#include "shared/profile/registration.h"

namespace tamrows {

namespace {

// Declares a request under the common request base, nested in its module, and registers it for
// serialization. TModule defaults to Inventory, so requests of another module must name theirs.
template <class TRequest, class TModule = Inventory>
void RegisterRequest(korv::TypeRegistrar& registrar, const char* name, const char* fullName) {
    // The type depends on TRequest, so the chained calls need the template keyword to parse.
    registrar.Type<TRequest>(name, fullName)
        .template Base<korv::RequestBase<void>>()
        .template NestedIn<TModule>()
        .template MapSubTypes<korv::RequestBase<void>>();
    korv::Serialization::RegisterType<TRequest>();
}

}  // namespace

void RegisterEconomyTypes(korv::TypeRegistrar& registrar) {
    // This call and the next install process-wide objects and do not use the registrar. They sit
    // here so that whoever registers the economy's types also gets the stack serializer and the
    // requirement support.
    ItemStackSerializer::Register();
    IStackRequirementSupport::SetCurrent(std::make_shared<ItemsBelowSupport>());
    // GlobalKeys and ItemStackExtensions are declared for their static text keys alone, so neither
    // is registered with the serializer.
    registrar.Type<GlobalKeys>("GlobalKeys", "tamrows::GlobalKeys")
        .StaticKeys(korv::localization::StaticLocalization::PassOver(&GlobalKeys::KeyClass));
    registrar.Type<ItemStackExtensions>("ItemStackExtensions", "tamrows::ItemStackExtensions")
        .StaticKeys(korv::localization::StaticLocalization::PassOver(&ItemStackExtensions::KeyClass));

    // Modules are read and written by run-time type when the profile loads and saves them.
    registrar.Type<Inventory>("Inventory", "tamrows::Inventory");
    korv::Serialization::RegisterType<Inventory>();
    // A response does not derive from the request base, so it is declared by hand instead of
    // through RegisterRequest.
    registrar.Type<Inventory::RewardsResponse>("RewardsResponse", "tamrows::Inventory::RewardsResponse")
        .NestedIn<Inventory>();
    korv::Serialization::RegisterType<Inventory::RewardsResponse>();
    RegisterRequest<Inventory::Buy>(registrar, "Buy", "tamrows::Inventory::Buy");
    RegisterRequest<Inventory::BuyPackage>(registrar, "BuyPackage", "tamrows::Inventory::BuyPackage");
    RegisterRequest<Inventory::SellItems>(registrar, "SellItems", "tamrows::Inventory::SellItems");
    RegisterRequest<Inventory::LevelUpRequest>(registrar, "LevelUpRequest", "tamrows::Inventory::LevelUpRequest");
    RegisterRequest<Inventory::OpenChestRequest>(registrar, "OpenChestRequest", "tamrows::Inventory::OpenChestRequest");
    RegisterRequest<Inventory::CompleteExchangeCollection>(registrar, "CompleteExchangeCollection",
                                                           "tamrows::Inventory::CompleteExchangeCollection");
    registrar.Type<PopupNoise>("PopupNoise", "tamrows::PopupNoise");
    korv::Serialization::RegisterType<PopupNoise>();
    // The second template argument matters: without it the request would be declared as nested in
    // Inventory.
    RegisterRequest<PopupNoise::ScreenOpened, PopupNoise>(registrar, "ScreenOpened", "tamrows::PopupNoise::ScreenOpened");
    RegisterRequest<PopupNoise::BatchShown, PopupNoise>(registrar, "BatchShown", "tamrows::PopupNoise::BatchShown");
}

void RegisterEconomyLibrary() {
    // The lambda captures nothing, so it holds no reference to this call's locals and can run
    // after the function has returned.
    korv::ReflectionInitialization::RegisterLibrary("Tamrows.Shared", {"Korv.Core", "Korv.Extended", "Korv.Localization"},
                                                    [](korv::TypeRegistrar& registrar) {
                                                        RegisterProfileTypes(registrar);
                                                        configs::RegisterCatalogTypes(registrar);
                                                        RegisterEconomyTypes(registrar);
                                                    });
}

}  // namespace tamrows
