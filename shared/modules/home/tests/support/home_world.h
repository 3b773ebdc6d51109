#pragma once

// The world of the home map's tests: the scenes world's home scene and player, plus the configs the
// player map places and collects:
//   - decor 400: a charged decoration (2 charges, one ready at a time every 10 minutes, 5 Money
//     each, recharged for 3 cash), sold for 10 cash, at most 2 owned;
//   - tileable 401 (a path piece) sold for 2 cash a piece;
//   - the fox settings 402 (one charge, 8 hours, 7 Money by default);
//   - building 403 authored at home id 6, bought in place for 4 cash.

#include <cstdint>
#include <memory>

#include "shared/configs/catalog/world/player_entities.h"
#include "shared/framework/configloader/config_type_of.h"
#include "shared/modules/home/player_map.h"
#include "shared/modules/home/tests/support/scenes_world.h"

namespace tamrows::modules::testing {

class HomeWorld : public ScenesWorld {
public:
    HomeWorld() {
        decor->chargeCooldown = korv::Duration::Minutes(10);
        decor->charges = 2;
        decor->chargeRewards = {Money(5)};
        decor->rechargePrice = {Cash(3)};
        decor->cost = {Cash(10)};
        decor->limit = 2;
        tileable->price = Cash(2);
        fox->defaultRewards = Money(7);
        auto shop = std::make_shared<configs::PlayerEntityShopConfig>();
        shop->objects.emplace_back(home, 6);
        shop->instances.push_back({0, {Cash(4)}});
        const korv::ConfigField* field = korv::ConfigType::Of<configs::PlayerEntityData>().FindField("shopConfig");
        field->set(building.get(), korv::ConfigValueTraits<std::shared_ptr<configs::PlayerEntityShopConfig>>::Get(shop));
        home->entities[6] = building;
        extraItems = {decor, tileable, fox};
        Load();
    }

    static configs::ItemStack Cash(std::int32_t amount) { return configs::ItemStack::Currency(configs::CurrencyType::Cash, amount); }
    static configs::ItemStack Money(std::int32_t amount) {
        return configs::ItemStack::Currency(configs::CurrencyType::Money, amount);
    }

    PlayerMap& map() { return profile->GetModule<PlayerMap>(false); }
    std::int32_t cash() { return inventory().cash(); }

    std::shared_ptr<configs::PlayerDecorData> decor = MakeItem<configs::PlayerDecorData>(400, "decor");
    std::shared_ptr<configs::TileableData> tileable = MakeItem<configs::TileableData>(401, "path");
    std::shared_ptr<configs::PlayerMapFoxData> fox = MakeItem<configs::PlayerMapFoxData>(402, "fox");
    std::shared_ptr<configs::PlayerEntityData> building = MakeItem<configs::PlayerEntityData>(403, "building");
};

}  // namespace tamrows::modules::testing
