/*
 * Reaches the loaded configuration through the current shared-logic object and resolves the text
 * ids of components. A text id is resolved in two steps, first the container by item id, then the
 * element inside it by file id.
 */
#include "shared/configs/catalog/game_data.h"

#include "shared/configs/catalog/game_item_container.h"
#include "shared/framework/core/item_id_extensions.h"
#include "shared/runtime/shared_logic_base.h"
#include "shared/framework/serialization/type_name.h"

namespace tamrows::configs {

const korv::FileIdConverter GameData::fileIdConverter;

const korv::SharedLogicConfigProvider* GameData::Provider() noexcept {
    const korv::SharedLogicBase* shared = korv::SharedLogicBase::Instance();
    return shared ? &shared->configs : nullptr;
}

void GameData::ThrowNotFound(const std::type_info& type, korv::ItemId itemId) {
    throw GameDataException(korv::SimpleTypeName(type) + " id:" + korv::ItemIdExtensions::ToKeyString(itemId) +
                            " not found in configs");
}

std::shared_ptr<korv::GameItemOrComponent> GameData::GetComponentRaw(std::string_view fullId, bool throwOnNotFound) {
    const std::size_t dot = fullId.find('.');
    // The split is at the first dot, so "abc.7" gives the owner text "abc" and the file id text
    // "7", while "abc" and ".7" are rejected.
    if (dot == std::string_view::npos || dot == 0) {
        if (throwOnNotFound) throw GameDataException("Invalid id format: '" + std::string(fullId) + "'");
        return nullptr;
    }
    try {
        const korv::ItemId itemId = korv::ItemIdExtensions::ToItemId(fullId.substr(0, dot));
        const korv::FileId fileId = fileIdConverter.From(fullId.substr(dot + 1));
        auto container = Get<GameItemContainer<>>(itemId, throwOnNotFound);
        return container ? container->GetRaw(fileId) : nullptr;
    } catch (...) {
        // The try block covers the parsing of both ids too, so a quiet lookup answers malformed
        // text with null.
        if (throwOnNotFound) throw;
        return nullptr;
    }
}

}  // namespace tamrows::configs
