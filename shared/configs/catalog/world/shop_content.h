#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "shared/configs/catalog/game_item.h"
#include "shared/configs/catalog/game_item_container.h"
#include "shared/configs/catalog/lazy_sequence.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/configloader/data_asset.h"
#include "shared/profile/icon.h"

namespace tamrows::configs {

class NewPlayerExperienceConfig;
class PlayerEntityData;

// What a page of the build shop lists.
enum class ShopPageType : std::int32_t { Regular = 0, Storage = 1 };
BOOST_DESCRIBE_ENUM(ShopPageType, Regular, Storage)

// One page (tab) of the build and decoration shop: its tab icons and the configs it offers, in
// order.
struct ShopPage : public korv::DataAsset {
    std::shared_ptr<Icon> iconOn;
    std::shared_ptr<Icon> iconOff;
    ShopPageType type = ShopPageType::Regular;
    std::vector<std::shared_ptr<GameItem>> content;
    BOOST_DESCRIBE_CLASS(ShopPage, (korv::DataAsset), (iconOn, iconOff, type, content), (), ())
};

// The pages of the build and decoration shop (one loaded); a new-player experience may replace
// them. Read-only after loading; any thread that reads the configuration.
class ShopContent : public GameItemSingleton<ShopContent> {
public:
    // An entity the shop offers, with the level from which it is on sale.
    using AvailableItem = std::pair<std::shared_ptr<PlayerEntityData>, std::int32_t>;

    std::vector<std::shared_ptr<ShopPage>> pages;

    // The experience's shopPageOverrides when `npe` is given and they are not empty, else pages.
    const std::vector<std::shared_ptr<ShopPage>>& GetPages(const NewPlayerExperienceConfig* npe) const;
    // Over the pages of GetPages(npe) in order and each page's content in order: every player
    // entity, with the minimum level of its shop placement in force (GetShopConfig; 0 without one
    // or without instances). Other configs and empty entries are skipped. The pages are read when
    // the sequence is enumerated, so the configuration must outlive it.
    LazySequence<AvailableItem> GetAvailibleItems(const NewPlayerExperienceConfig* npe) const;

    BOOST_DESCRIBE_CLASS(ShopContent, (GameItemSingleton<ShopContent>), (pages), (), ())
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameItemSingleton<tamrows::configs::ShopContent>)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ShopContent)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ShopPage)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ShopPageType)
