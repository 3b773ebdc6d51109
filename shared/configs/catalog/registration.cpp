/*
 * Tells the type system which catalog classes exist and under which names configs refer to them.
 * RegisterCatalogLibrary is the entry point: it hands the reflection start-up a callback that
 * registers the profile types and then the catalog types. RegisterCatalogTypes first files the
 * stored forms of some field values and the item-or-component serializer, then lists the config
 * classes one by one. The macro lines at the end instantiate the type descriptions that belong to
 * this library.
 */
#include "shared/configs/catalog/registration.h"

#include "shared/configs/catalog/config_reference_serializers.h"
#include "shared/configs/catalog/drop_table.h"
#include "shared/configs/catalog/game_item_container.h"
#include "shared/configs/catalog/ingame_action_ref.h"
#include "shared/configs/catalog/item_data.h"
#include "shared/configs/catalog/value_types.h"
#include "shared/framework/configloader/config_type_of.h"
#include "shared/runtime/config_types.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/profile/cloud_id.h"
#include "shared/profile/registration.h"
#include "shared/profile/scene_id.h"
#include "shared/profile/value_range.h"

namespace tamrows::configs {

namespace {

// Serves both as the name the library is registered under and as the library its types are filed
// under, so the two cannot drift apart.
constexpr const char* kLibrary = "Tamrows.Shared";

// The stored forms of field values that are not config classes of their own.
void FileValueRecords() {
    // These records go straight into the global table, not through the registrar. Each entry ties
    // a record type to the name of the value it stands for: LkeyRecord, for example, is filed as
    // korv::localization::Lkey.
    auto& table = korv::ConfigTypeTable::Global();
    // The only entry filed under a different library, Korv.Localization, which is also among the
    // names given in RegisterCatalogLibrary.
    table.Add(korv::ConfigType::Of<LkeyRecord>(), "korv::localization::Lkey", "Korv.Localization", "Lkey");
    table.Add(korv::ConfigType::Of<LkeyStoryRecord>(), "tamrows::LkeyStory", kLibrary, "LkeyStory");
    table.Add(korv::ConfigType::Of<IconRecord>(), "tamrows::Icon", kLibrary, "Icon");
    table.Add(korv::ConfigType::Of<AssetReferenceRecord>(), "tamrows::AssetReference", kLibrary, "AssetReference");
    table.Add(korv::ConfigType::Of<AssetReferenceSceneRecord>(), "tamrows::AssetReferenceScene", kLibrary, "AssetReferenceScene");
}

}  // namespace

// A new catalog type needs a line here, and one in the list at the end of the file if its header
// declares the description extern. Names are given as strings and are not derived from the C++
// type, so renaming a class leaves its registered name unchanged until the string is edited too.
void RegisterCatalogTypes(korv::TypeRegistrar& registrar) {
    FileValueRecords();
    // Takes no registrar, like the value records above, so these two steps are separate from the
    // type list below.
    GameItemOrComponentSerializer::Register();

    // Carries the registrar and the library name, so each line below gives only a short name and a
    // full name.
    korv::ConfigTypes configs(registrar, kLibrary);
    // The four types from here to CloudId have full names directly under tamrows, while the later
    // ones are under tamrows::configs. The prefix has to be right for each type, as nothing here
    // adds it.
    configs.Type<IntRange>("IntRange", "tamrows::IntRange");
    configs.Type<FloatRange>("FloatRange", "tamrows::FloatRange");
    configs.Type<SceneId>("SceneId", "tamrows::SceneId");
    configs.Type<CloudId>("CloudId", "tamrows::CloudId");
    configs.Type<Vector2Int>("Vector2Int", "tamrows::configs::Vector2Int");
    configs.Type<Vector2>("Vector2", "tamrows::configs::Vector2");
    configs.Type<RectInt>("RectInt", "tamrows::configs::RectInt");
    configs.Type<Color>("Color", "tamrows::configs::Color");
    configs.Type<EditorNodeStyle>("EditorNodeStyle", "tamrows::configs::EditorNodeStyle");
    configs.Type<GameItem>("GameItem", "tamrows::configs::GameItem");
    // The empty argument list picks the template's default arguments, and the registered names
    // carry no arguments at all. Abstract marks a type that serves as a base and is not itself
    // created.
    configs.Type<GameItemContainer<>>("GameItemContainer", "tamrows::configs::GameItemContainer").Abstract();
    configs.Type<GameItemComponent>("GameItemComponent", "tamrows::configs::GameItemComponent");
    // The default argument is void, which is why the list at the end names this type
    // GraphNode<void>.
    configs.Type<GraphNode<>>("GraphNode", "tamrows::configs::GraphNode");
    configs.Type<IngameActionRef>("IngameActionRef", "tamrows::configs::IngameActionRef").Abstract();
    configs.Type<TutorialScenarioRef>("TutorialScenarioRef", "tamrows::configs::TutorialScenarioRef").Abstract();
    configs.Type<BundlerLoadingPack>("BundlerLoadingPack", "tamrows::configs::BundlerLoadingPack");

    configs.Type<StackType>("StackType", "tamrows::configs::StackType");
    configs.Type<CurrencyType>("CurrencyType", "tamrows::configs::CurrencyType");
    configs.Type<EnergyType>("EnergyType", "tamrows::configs::EnergyType");
    configs.Type<ItemStack>("ItemStack", "tamrows::configs::ItemStack");
    configs.Type<ItemData>("ItemData", "tamrows::configs::ItemData");
    // The short name leaves out the owner, which NestedIn supplies, while the full name spells it
    // out. ItemData itself is registered on the line before.
    configs.Type<ItemData::ExtraSource>("ExtraSource", "tamrows::configs::ItemData::ExtraSource").NestedIn<ItemData>();
    configs.Type<PackageItem>("PackageItem", "tamrows::configs::PackageItem");

    // The full name includes the template argument with its own full name, so another
    // instantiation would get a different full name even with the same short one.
    configs.Type<WeightedItem<ItemStack>>("WeightedItem", "tamrows::configs::WeightedItem<tamrows::configs::ItemStack>");
    // Abstract, unlike the chests and tables listed after it, which can be named as concrete types
    // in configs.
    configs.Type<DropTable>("DropTable", "tamrows::configs::DropTable").Abstract();
    configs.Type<DropTableBlock>("DropTableBlock", "tamrows::configs::DropTableBlock");
    configs.Type<FixedChest>("FixedChest", "tamrows::configs::FixedChest");
    configs.Type<DropChestSimple>("DropChestSimple", "tamrows::configs::DropChestSimple");
    configs.Type<DropTableSimple>("DropTableSimple", "tamrows::configs::DropTableSimple");
    configs.Type<DropTableUnique>("DropTableUnique", "tamrows::configs::DropTableUnique");
    // "Element" says little by itself, so the link to DropTableUnique is what tells it apart from
    // another nested type of that short name.
    configs.Type<DropTableUnique::Element>("Element", "tamrows::configs::DropTableUnique::Element").NestedIn<DropTableUnique>();
}

void RegisterCatalogLibrary() {
    // The callback captures nothing and works only on the registrar it is given. The names in
    // braces are the other libraries this one is registered with.
    korv::ReflectionInitialization::RegisterLibrary(kLibrary, {"Korv.Core", "Korv.Extended", "Korv.Localization"},
                                                    [](korv::TypeRegistrar& registrar) {
                                                        // Profile types are registered through the same
                                                        // registrar, ahead of the catalog's, so both sets
                                                        // arrive with this one library.
                                                        RegisterProfileTypes(registrar);
                                                        RegisterCatalogTypes(registrar);
                                                    });
}

}  // namespace tamrows::configs

// The config type descriptions this library makes here; their headers declare them extern.
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::AssetReferenceRecord)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::AssetReferenceSceneRecord)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::BundlerLoadingPack)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::Color)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::CurrencyType)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::DropChestSimple)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::DropTable)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::DropTableBlock)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::DropTableSimple)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::DropTableUnique)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::DropTableUnique::Element)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::EditorNodeStyle)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::EnergyType)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::FixedChest)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameItem)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameItemComponent)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GraphNode<void>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::IngameActionRef)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ItemData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ItemData::ExtraSource)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ItemStack)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::PackageItem)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::RectInt)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::StackType)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::TutorialScenarioRef)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::Vector2)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::Vector2Int)
