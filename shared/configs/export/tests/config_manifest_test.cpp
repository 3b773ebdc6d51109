/*
 * Checks that a manifest's items reach the shared-logic object's provider, and that initialising
 * without such an object throws.
 */
#include "shared/configs/export/config_manifest.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "shared/configs/catalog/item_data.h"
#include "shared/framework/configloader/config_type_of.h"
#include "shared/profile/tamrows_shared_logic.h"

namespace tamrows::configs {
namespace {

TEST(ConfigManifestTest, HandsItsConfigsToTheCurrentSharedLogicProvider) {
    ConfigManifest manifest;
    korv::ConfigType::Of<ItemData>();
    auto item = std::make_shared<ItemData>();
    item->itemId = static_cast<korv::ItemId>(12);
    manifest.allConfigs = {item};

    // Leaves no current shared-logic object, so Initialize must fail before it touches a provider.
    korv::SharedLogicBase::Start(nullptr);
    EXPECT_THROW(manifest.Initialize(), std::logic_error);

    TamrowsSharedLogic& logic = TamrowsSharedLogic::Instance();
    manifest.Initialize();
    // Compares pointers: the provider must return the very item that was listed.
    EXPECT_EQ(logic.configs.GetGameItem(static_cast<korv::ItemId>(12)), item);
    logic.Dispose();
}

}  // namespace
}  // namespace tamrows::configs
