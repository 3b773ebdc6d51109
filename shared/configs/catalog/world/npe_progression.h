#pragma once

#include <cstdint>

#include <boost/describe/enum.hpp>

#include "shared/framework/configloader/config_type.h"

namespace tamrows::configs {

// The steps of the new-player experience, each bound to the expedition node that unlocks a
// feature; None (0) is no step.
enum class NewPlayerExperienceProgression : std::int32_t {
    None = 0,
    OrderboardSpecialOrder = 1,
    DailyQuests = 2,
    Relations = 3,
    RelationTiffany = 4,
    RelationSid = 5,
    RelationMetthew = 6,
    DailyBonus = 7,
    PushNotificationsRequest = 8,
    OrderboardItemsCow = 9,
    OrderboardItemsSawmill = 10,
    OrderboardItemsBakery = 11,
    OrderboardItemsWorkshop = 12,
    MainOffers = 13,
    TamrowerBonus = 14,
    FireplaceDecor = 15,
    FoxStatueDecor = 16,
    Unused1 = 17,
    OfferChain = 18,
    ClothingBackpack = 19,
    NewbiePassport = 20,
    GameFeelNearbyObstacles = 21,
    TimepressingEventChain = 22,
    SeasonPass = 23,
    Trader = 24,
    CharacterEditor = 25,
    Map = 26,
    Orderboard = 27,
};
BOOST_DESCRIBE_ENUM(NewPlayerExperienceProgression, None, OrderboardSpecialOrder, DailyQuests, Relations, RelationTiffany,
                    RelationSid, RelationMetthew, DailyBonus, PushNotificationsRequest, OrderboardItemsCow,
                    OrderboardItemsSawmill, OrderboardItemsBakery, OrderboardItemsWorkshop, MainOffers, TamrowerBonus,
                    FireplaceDecor, FoxStatueDecor, Unused1, OfferChain, ClothingBackpack, NewbiePassport,
                    GameFeelNearbyObstacles, TimepressingEventChain, SeasonPass, Trader, CharacterEditor, Map, Orderboard)

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::NewPlayerExperienceProgression)
