/*
 * Joins the clothing screens to the rest of the client at start-up. InstallClothingServices fills
 * function slots, so the callers of those slots reach the screens and ClothesSystem without
 * including them; the slots look up their target at the moment of the call, not at installation.
 * RegisterClothingTypes binds scene type names and button names to C++ classes and methods, and
 * RegisterClothingSystems hands RegisterClothingReflection to the library registry. The one shared
 * state is the CharacterServices object returned by Current.
 */
#include "client/characters/clothing/character_services.h"

#include <algorithm>
#include <utility>

#include "client/characters/clothing/character_editor_screen.h"
#include "client/characters/clothing/clothes_system.h"
#include "client/characters/clothing/clothing_craft_screen.h"
#include "client/characters/clothing/clothing_set_screen.h"
#include "client/characters/clothing/clothing_shop_screen.h"
#include "client/world_objects/world_object_services.h"
#include "engine/content/content_types.h"
#include "shared/profile/system_registration.h"
#include "shared/runtime/reflection_initialization.h"

namespace tamrows::client {

CharacterServices& CharacterServices::Current() {
    static CharacterServices services;
    return services;
}

// Assigning a new object runs the member initialisers again, which puts the no-op
// showCharacterEditor back. The object itself stays in place, so references taken from Current
// before a reset stay valid.
void CharacterServices::Reset() { Current() = CharacterServices(); }

void InstallClothingServices(WorldObjectServices& objects) {
    objects.hasNewShopSet = [] { return ClothingShopScreen::HasNewShopSet(); };
    // The second argument leaves out patterns whose clothing is already in the wardrobe, so only
    // patterns still waiting to be crafted are returned.
    objects.patternsForNotification = [] { return ClothingCraftScreen::AllPatternsForNotification(-1, true); };
    objects.patternKnown = [](const configs::ClothingData& clothing) {
        // Membership is decided by address, since the slot receives a plain reference while the
        // set holds shared pointers. Without a container the answer is false.
        const auto& known = ClothingCraftScreen::patternKnownSet().Raw();
        return known && std::any_of(known->begin(), known->end(), [&clothing](const auto& seen) { return seen.get() == &clothing; });
    };
    objects.updateClothingSetEvent = [] {
        if (ClothesSystem* system = ClothesSystem::Instance()) system->UpdateClothingSetEvent();
    };
    objects.showClothingCraftScreen = [] { (void)ClothingCraftScreen::Show(); };
    CharacterServices::Current().showCharacterEditor = [](std::shared_ptr<configs::ClothingData> equip) {
        return CharacterEditorScreen::Show(false, std::move(equip)).CloseTask();
    };
}

void RegisterClothingTypes(engine::content::ContentTypes& types) {
    types.Component<ClothingSetScreen>("ClothingSetScreen");
    types.Invokable<ClothingSetScreen>("CollectClick", &ClothingSetScreen::CollectAction);
    types.Invokable<ClothingSetScreen>("RewardTooltipClick", &ClothingSetScreen::RewardTooltipClick);
    types.Invokable<ClothingSetScreen>("HelpClick", &ClothingSetScreen::HelpClick);
    types.Component<ClothingSetElementView>("ClothingSetElementView");
    types.Invokable<ClothingSetElementView>("Click", &ClothingSetElementView::ClickAction);
    types.Component<ClothingShopScreen>("ClothingShopScreen");
    types.Component<ClothingShopElement>("ClothingShopElement");
    types.Invokable<ClothingShopElement>("PurchaseClick", &ClothingShopElement::PurchaseAction);
    RegisterCharacterEditorTypes(types);
}

namespace {
void RegisterClothingReflection(korv::TypeRegistrar& registrar) {
    RegisterSystem<ClothesSystem>(registrar, "ClothesSystem", "tamrows::client::ClothesSystem")
        .StaticKeys(korv::localization::StaticLocalization::PassOver(&ClothesSystem::KeyClass));
    registrar.Type<ClothingCraftScreen>("ClothingCraftScreen", "tamrows::client::ClothingCraftScreen")
        .StaticKeys(korv::localization::StaticLocalization::PassOver(&ClothingCraftScreen::KeyClass));
    registrar.Type<ClothingSetElementView>("ClothingSetElementView", "tamrows::client::ClothingSetElementView")
        .StaticKeys(korv::localization::StaticLocalization::PassOver(&ClothingSetElementView::KeyClass));
    registrar.Type<CharacterEditorScreen>("CharacterEditorScreen", "tamrows::client::CharacterEditorScreen")
        .StaticKeys(korv::localization::StaticLocalization::PassOver(&CharacterEditorScreen::KeyClass));
    registrar.Type<ClothingShopScreen>("ClothingShopScreen", "tamrows::client::ClothingShopScreen")
        .StaticKeys([] {
            // The shop screen has two key classes, so a lambda localises both here, whereas the
            // other types pass a single one.
            korv::localization::StaticLocalization::LocalizeStaticKeys(ClothingShopScreen::KeyClass());
            korv::localization::StaticLocalization::LocalizeStaticKeys(ClothingShopScreen::OfferKeyClass());
        });
}
}  // namespace

void RegisterClothingSystems() {
    // The static local runs its initialiser once, so calling the function again does not register
    // the library twice.
    static const bool registered = [] {
        korv::ReflectionInitialization::RegisterLibrary("Tamrows.Client.Characters", {"Korv.Core", "Tamrows.Shared"},
                                                        RegisterClothingReflection);
        return true;
    }();
    (void)registered;
}

}  // namespace tamrows::client
