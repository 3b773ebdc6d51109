/*
 * Completes a config item's derived fields and registers the config base classes.
 */
#include "shared/runtime/game_item_base.h"

#include "shared/framework/core/item_id_extensions.h"
#include "shared/runtime/config_types.h"

namespace korv {

void GameItemBase::InitGameItem() {
    _name = assetName;
    // Key text that is already set is kept; otherwise id 255 gives "000000FF".
    if (_itemIdAsString.empty()) {
        _itemIdAsString = ItemIdExtensions::ToHexKey(itemId);
    }
    // Last, so overrides can read both fields.
    Init();
}

void RegisterConfigBaseTypes(TypeRegistrar& registrar) {
    ConfigTypes configs(registrar, "Korv.Extended");
    configs.Type<GameItemOrComponent>("GameItemOrComponent", "korv::GameItemOrComponent");
    configs.Type<GameItemBase>("GameItemBase", "korv::GameItemBase");
}

}  // namespace korv
