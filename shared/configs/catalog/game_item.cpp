#include "shared/configs/catalog/game_item.h"

#include "shared/profile/hasher.h"

namespace tamrows::configs {

void GameItem::Hash(Hasher& hasher) const { hasher.Add(static_cast<std::int32_t>(itemId)); }

}  // namespace tamrows::configs
