/*
 * Reduces a config item to its id for profile hashes and text, and turns text back into the loaded
 * item, so From gives null until a configuration is loaded.
 */
#include "shared/configs/catalog/game_item.h"

#include "shared/configs/catalog/game_data.h"
#include "shared/framework/core/item_id_extensions.h"
#include "shared/profile/hasher.h"

namespace tamrows::configs {

void GameItem::Hash(Hasher& hasher) const { hasher.Add(static_cast<std::int32_t>(itemId)); }

std::string GameItemConverter::To(const std::shared_ptr<GameItem>& value) const {
    return value ? value->GetId() : std::string();
}

std::shared_ptr<GameItem> GameItemConverter::From(std::string_view text) const {
    return GameData::Get<GameItem>(korv::ItemIdExtensions::ToItemId(text), false);
}

}  // namespace tamrows::configs
