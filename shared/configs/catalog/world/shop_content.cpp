/*
 * Picks the shop's page list for an experience and walks it lazily. The sequence holds only a
 * pointer to that list, and pages and entries are filtered as they are pulled.
 */
#include "shared/configs/catalog/world/shop_content.h"

#include <cstddef>

#include "shared/configs/catalog/world/new_player_experience.h"
#include "shared/configs/catalog/world/player_entities.h"

namespace tamrows::configs {

const std::vector<std::shared_ptr<ShopPage>>& ShopContent::GetPages(const NewPlayerExperienceConfig* npe) const {
    if (npe && !npe->shopPageOverrides.empty()) return npe->shopPageOverrides;
    return pages;
}

LazySequence<ShopContent::AvailableItem> ShopContent::GetAvailibleItems(const NewPlayerExperienceConfig* npe) const {
    const std::vector<std::shared_ptr<ShopPage>>* shown = &GetPages(npe);
    return LazySequence<AvailableItem>([shown] {
        // Each generator made here starts its own page and entry at 0, so one walk never moves
        // another's position.
        return [shown, page = std::size_t{0}, entry = std::size_t{0}](AvailableItem& next) mutable {
            for (; page < shown->size(); ++page, entry = 0) {
                const std::shared_ptr<ShopPage>& current = (*shown)[page];
                if (!current) continue;
                while (entry < current->content.size()) {
                    // The index advances before the entry is tested, so a skipped entry is not
                    // read again and the next pull resumes after the returned one.
                    auto entity = std::dynamic_pointer_cast<PlayerEntityData>(current->content[entry++]);
                    if (!entity) continue;
                    // Read before the pair is built, because the move there leaves `entity` null.
                    const std::shared_ptr<PlayerEntityShopConfig> shop = entity->GetShopConfig();
                    next = {std::move(entity), shop ? shop->GetMinLevel() : 0};
                    return true;
                }
            }
            return false;
        };
    });
}

}  // namespace tamrows::configs
