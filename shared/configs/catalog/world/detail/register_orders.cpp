/*
 * Registers the order board, plane and trader classes with the ConfigTypes registry and makes
 * their type descriptions. Many of them are nested or generic, so most of the care here goes into
 * names: nested classes carry their outer class in the full name, and generics name their argument
 * in both names. Each nested class is entered after its outer class, and each generic closed over
 * a nested class after that nested class. The closing list holds one line for every registered
 * type, in alphabetical rather than registration order.
 */
#include "shared/configs/catalog/world/detail/world_registration_parts.h"

#include "shared/configs/catalog/world/orderboard.h"
#include "shared/configs/catalog/world/plane_data.h"
#include "shared/configs/catalog/world/trader_data.h"
#include "shared/runtime/config_types.h"

namespace tamrows::configs::detail {

void RegisterOrders(korv::ConfigTypes& configs) {
    configs.Type<OrderType>("OrderType");
    // Abstract, and entered before the regular, special and ads generators as well as before the
    // container closed over it.
    configs.Type<OrderboardGenerator>("OrderboardGenerator").Abstract();
    configs.Type<RegularOrderGenerator>("RegularOrderGenerator");
    // SlotData could belong to any class with slots; the full name and NestedIn are what place it
    // in RegularOrderGenerator.
    configs.Type<RegularOrderGenerator::SlotData>("SlotData", "tamrows::configs::RegularOrderGenerator::SlotData")
        .NestedIn<RegularOrderGenerator>();
    configs.Type<SpecialOrderGenerator>("SpecialOrderGenerator");
    configs.Type<SpecialOrderGenerator::SpecialOrderLevelGroup>(
               "SpecialOrderLevelGroup", "tamrows::configs::SpecialOrderGenerator::SpecialOrderLevelGroup")
        .NestedIn<SpecialOrderGenerator>();
    // The two names separate a nested argument differently: the short one uses a dot,
    // SpecialOrderGenerator.SpecialOrderLevelGroup, the full one uses ::. Dependency itself lives
    // in tamrows, not tamrows::configs, so the full name starts with tamrows::Dependency. It is
    // registered here rather than in RegisterGenericValues, which covers only built-in and shared
    // value arguments.
    configs.Type<Dependency<SpecialOrderGenerator::SpecialOrderLevelGroup>>(
        "Dependency<SpecialOrderGenerator.SpecialOrderLevelGroup>",
        "tamrows::Dependency<tamrows::configs::SpecialOrderGenerator::SpecialOrderLevelGroup>");
    configs.Type<AdsOrderGenerator>("AdsOrderGenerator");
    configs.Type<OrderPerLevelConfiguration>("OrderPerLevelConfiguration");
    configs.Type<OrderPerLevelConfiguration::OrderTypeLimits>("OrderTypeLimits",
                                                              "tamrows::configs::OrderPerLevelConfiguration::OrderTypeLimits")
        .NestedIn<OrderPerLevelConfiguration>();
    // The container is closed over the abstract OrderboardGenerator, so one container type covers
    // every kind of generator. It goes before OrderboardData to keep bases first.
    configs.Type<GameItemContainer<OrderboardGenerator>>("GameItemContainer<OrderboardGenerator>",
                                                         "tamrows::configs::GameItemContainer<tamrows::configs::OrderboardGenerator>")
        .Abstract();
    configs.Type<OrderboardData>("OrderboardData");
    configs.Type<OrderboardData::FirstOrder>("FirstOrder", "tamrows::configs::OrderboardData::FirstOrder")
        .NestedIn<OrderboardData>();

    configs.Type<PlaneData>("PlaneData");
    // PlaneData::SlotReward is a different class from TraderData::RewardSlotReward and
    // TraderData::RewardSlot below; the close names are easy to mix up when copying a line.
    configs.Type<PlaneData::SlotReward>("SlotReward", "tamrows::configs::PlaneData::SlotReward").NestedIn<PlaneData>();

    // The abstract singleton form comes before TraderData, and TraderData before its four nested
    // classes.
    configs.Type<GameItemSingleton<TraderData>>("GameItemSingleton<TraderData>",
                                                "tamrows::configs::GameItemSingleton<tamrows::configs::TraderData>")
        .Abstract();
    configs.Type<TraderData>("TraderData");
    configs.Type<TraderData::Difficulty>("Difficulty", "tamrows::configs::TraderData::Difficulty").NestedIn<TraderData>();
    configs.Type<TraderData::LevelConfig>("LevelConfig", "tamrows::configs::TraderData::LevelConfig").NestedIn<TraderData>();
    // Follows the same naming rule as the special order dependency: a dot between TraderData and
    // LevelConfig in the short name, :: in the full one. LevelConfig is registered on the line
    // before.
    configs.Type<Dependency<TraderData::LevelConfig>>("Dependency<TraderData.LevelConfig>",
                                                      "tamrows::Dependency<tamrows::configs::TraderData::LevelConfig>");
    configs.Type<TraderData::RewardSlotReward>("RewardSlotReward", "tamrows::configs::TraderData::RewardSlotReward")
        .NestedIn<TraderData>();
    configs.Type<TraderData::RewardSlot>("RewardSlot", "tamrows::configs::TraderData::RewardSlot").NestedIn<TraderData>();
}

}  // namespace tamrows::configs::detail

// The config type descriptions this library makes here; their headers declare them extern.
KORV_CONFIG_TYPE_INSTANCE(tamrows::Dependency<tamrows::configs::SpecialOrderGenerator::SpecialOrderLevelGroup>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::Dependency<tamrows::configs::TraderData::LevelConfig>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::AdsOrderGenerator)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameItemContainer<tamrows::configs::OrderboardGenerator>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameItemSingleton<tamrows::configs::TraderData>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::OrderPerLevelConfiguration)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::OrderPerLevelConfiguration::OrderTypeLimits)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::OrderType)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::OrderboardData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::OrderboardData::FirstOrder)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::OrderboardGenerator)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::PlaneData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::PlaneData::SlotReward)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::RegularOrderGenerator)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::RegularOrderGenerator::SlotData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::SpecialOrderGenerator)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::SpecialOrderGenerator::SpecialOrderLevelGroup)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::TraderData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::TraderData::Difficulty)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::TraderData::LevelConfig)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::TraderData::RewardSlot)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::TraderData::RewardSlotReward)
