/*
 * Registers the catalog library, initialises reflection, and then checks that config classes can
 * be found by packed name in the global type table and by C++ type through reflection.
 */
#include "shared/configs/catalog/registration.h"

#include <gtest/gtest.h>

#include "shared/configs/catalog/item_data.h"
#include "shared/profile/rng.h"
#include "shared/framework/configloader/config_type_table.h"
#include "shared/runtime/reflection_initialization.h"

namespace tamrows::configs {
namespace {

TEST(CatalogRegistrationTest, ConfigClassesAreFiledUnderTheirPackedNames) {
    // Registration comes before initialisation, and both lookups below run only after the two
    // calls.
    RegisterCatalogLibrary();
    korv::ReflectionInitialization::Initialize();
    const auto& table = korv::ConfigTypeTable::Global();
    // A packed name is the qualified class name, a comma and a library name; a nested class is
    // joined with a dot and an array ends in [].
    for (const char* name : {"tamrows.configs.ItemData, Tamrows.Shared", "tamrows.configs.ItemStack, Tamrows.Shared",
                             "tamrows.configs.DropTableUnique.Element, Tamrows.Shared",
                             "tamrows.configs.FixedChest, Tamrows.Shared", "korv.localization.Lkey, Korv.Localization",
                             "tamrows.LkeyStory, Tamrows.Shared",
                             "tamrows.Icon, Tamrows.Shared", "tamrows.configs.ItemStack[], Tamrows.Shared"}) {
        EXPECT_NE(table.Find(name), nullptr) << name;
    }
    const korv::ReflectedType* itemData = korv::ReflectionInitialization::Find(typeid(ItemData));
    // This must be an ASSERT, because the next line dereferences the pointer.
    ASSERT_NE(itemData, nullptr);
    EXPECT_EQ(korv::ReflectionInitialization::GetTypeName(*itemData), "ItemData");
    // The profile's own types stay registered with the library.
    EXPECT_NE(korv::ReflectionInitialization::Find(typeid(RNG)), nullptr);
}

}  // namespace
}  // namespace tamrows::configs
