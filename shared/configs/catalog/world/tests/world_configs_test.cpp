/*
 * Checks constructor defaults of the world configs, which members a packed stream may set, and the
 * lookups available once a configuration is loaded. Three of the tests create items with
 * Item<T>(id), fill their fields, pass them to Load and then query them. Load replaces the
 * previous configuration and prepares the derived lookups, so the fields are filled before it, or
 * Init is called again after a change. The stream test instead feeds hand-built bytes to
 * ConfigLoader.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "shared/configs/catalog/world/audio_collections.h"
#include "shared/configs/catalog/world/clearables.h"
#include "shared/configs/catalog/world/exchange_collections.h"
#include "shared/configs/catalog/world/home_scene_migration.h"
#include "shared/configs/catalog/world/new_player_experience.h"
#include "shared/configs/catalog/world/orderboard.h"
#include "shared/configs/catalog/world/plane_data.h"
#include "shared/configs/catalog/world/player_entities.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/catalog/world/tests/support/config_model_test.h"
#include "shared/configs/catalog/world/trader_data.h"
#include "shared/framework/configloader/config_loader.h"
#include "shared/framework/configloader/config_type_of.h"
#include "shared/framework/core/system_errors.h"
#include "shared/runtime/build_version.h"

namespace tamrows::configs {
namespace {

using korv::Duration;

class WorldConfigsTest : public testing::ConfigModelTest {};

// Every value is widened to double so that one table can hold floats, integers, flags and
// durations. A changed default in a constructor has to be changed here as well.
TEST_F(WorldConfigsTest, ConstructorDefaults) {
    struct Case {
        const char* what;
        double actual;
        double expected;
    };
    const SoundCollection sound;
    const ScenePreset preset;
    const PlaneData plane;
    const TraderData trader;
    const TraderData::LevelConfig traderLevel;
    const TraderData::RewardSlotReward traderReward;
    const ObstacleData obstacle;
    const RespawnableChestData chest;
    const RespawnGroup respawn;
    const PlayerDecorData decor;
    const PlayerMapFoxData fox;
    const CraftBuildingData craft;
    const AnimalData animal;
    const SimpleProduction simple;
    const HomeSceneMigration migration;
    const ExchangeData exchange;
    // Float expectations go through D as well: 0.9f widened to double is not the double 0.9, and
    // comparing with the plain literal would fail.
    const auto D = [](auto value) { return static_cast<double>(value); };
    // Durations are compared through their raw `value`, so 15 * 3600 stands for 54000 and 8 * 60
    // for 480. A flag counts as 1 when set.
    const Case cases[] = {
        {"SoundCollection.randomPitch.min", D(sound.randomPitch.min), D(0.9f)},
        {"SoundCollection.randomPitch.max", D(sound.randomPitch.max), D(1.1f)},
        {"SoundCollection.randomVolume.min", D(sound.randomVolume.min), D(0.5f)},
        {"SoundCollection.randomVolume.max", D(sound.randomVolume.max), D(1.0f)},
        {"AudioCollection.dontPickSameSoundTwice", D(sound.collection.dontPickSameSoundTwice), D(1)},
        {"ScenePreset.randomDelay.max", D(preset.randomDelay.max), D(15.0f)},
        {"ScenePreset.randomAmbientDelay.min", D(preset.randomAmbientDelay.min), D(15.0f)},
        {"ScenePreset.randomAmbientDelay.max", D(preset.randomAmbientDelay.max), D(25.0f)},
        {"ScenePreset.particleHeight.min", D(preset.particleHeight.min), D(10.0f)},
        {"PlaneData.minLevel", D(plane.minLevel), D(15)},
        {"PlaneData.activeDuration", D(plane.activeDuration.value), D(15 * 3600)},
        {"PlaneData.timeout", D(plane.timeout.value), D(5 * 3600)},
        {"PlaneData.slotsCount", D(plane.slotsCount), D(3)},
        {"PlaneData.requiredItemsCount", D(plane.requiredItemsCount), D(3)},
        {"TraderData.orderCount", D(trader.orderCount), D(4)},
        {"TraderData.totalOrderCount", D(trader.totalOrderCount), D(12)},
        {"TraderData.LevelConfig.requiredItemMultiplier", D(traderLevel.requiredItemMultiplier), D(1)},
        {"TraderData.RewardSlotReward.weight", D(traderReward.weight), D(1)},
        {"ObstacleData.maxDropItems", D(obstacle.maxDropItems), D(2)},
        {"ObstacleData.energyPerItem", D(obstacle.energyPerItem), D(4)},
        {"RespawnableChestData.timeout", D(chest.timeout.value), D(2 * 3600)},
        {"RespawnGroup.period", D(respawn.period.value), D(86400)},
        {"RespawnGroup.offset", D(respawn.offset.value), D(4 * 3600)},
        {"PlayerDecorData.chargeQueue", D(decor.chargeQueue), D(1)},
        {"PlayerDecorData.initialCharges", D(decor.initialCharges), D(1)},
        {"PlayerMapFoxData.charges", D(fox.charges), D(1)},
        {"PlayerMapFoxData.defaultCooldown", D(fox.defaultCooldown.value), D(8 * 3600)},
        {"PlayerMapFoxData.chargedCooldown", D(fox.chargedCooldown.value), D(8 * 60)},
        {"CraftBuildingData.initialSlotCount", D(craft.initialSlotCount), D(2)},
        {"AnimalData.recipeCharges", D(animal.recipeCharges), D(20)},
        {"AnimalData.queueCount", D(animal.queueCount), D(3)},
        {"SimpleProduction.slots", D(simple.slots), D(3)},
        {"SimpleProduction.duration", D(simple.duration.value), D(300)},
        {"HomeSceneMigration.clearScreenQueuePriority", D(migration.clearScreenQueuePriority), D(10)},
        {"ExchangeData.weight", D(exchange.weight), D(1)},
        {"ExchangeData.lastCollectionItemPercent", D(exchange.lastCollectionItemPercent), D(1)},
    };
    // The row's name is printed on failure, since the two numbers alone would not tell which
    // default changed.
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(c.actual, c.expected) << c.what;
    // The stage text is a key the authoring tool generates; the decor's tap text is not generated.
    EXPECT_TRUE(MansionRestorationStage().stageText.generate());
    EXPECT_FALSE(decor.tapText.generate());
}

// A packed stream that creates one object of `typeName` and assigns the Int32 value 7 to its field
// `fieldName`.
std::vector<std::uint8_t> SetIntFieldStream(const std::string& typeName, const std::string& fieldName) {
    using Opcode = korv::ConfigLoader::Opcode;
    std::vector<std::uint8_t> bytes;
    auto op = [&](Opcode o) { bytes.push_back(static_cast<std::uint8_t>(o)); };
    auto integer = [&](std::int32_t v) {
        // Integers are written low byte first: 7 becomes 07 00 00 00. The cast to unsigned keeps
        // the shift free of sign bits for negative values.
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
    };
    auto text = [&](const std::string& s) {
        op(Opcode::NewString);
        // The length takes a single byte, so a text of more than 255 characters would be written
        // with a wrong length. The type and field names used below are far shorter.
        bytes.push_back(static_cast<std::uint8_t>(s.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
    };
    text(typeName);                                                      // 1
    // The comma operator runs its operands from left to right, which fixes the order of the bytes:
    // the opcode first, then its arguments.
    op(Opcode::NewType), integer(1);                                     // 2
    op(Opcode::NewObject), integer(2);                                   // 3
    // An array of type 2 holding entry 3, the new object. SetFields and Return take this array,
    // not the object itself.
    op(Opcode::NewArrayOfObjects), integer(2), bytes.push_back(0), integer(1), integer(3);  // 4
    text("std.int32_t, Std");                                            // 5
    op(Opcode::NewType), integer(5);                                     // 6
    // The last integer is the value to assign. That it equals this entry's own position, also 7,
    // is a coincidence; the 7 in SetFields below is the position.
    op(Opcode::NewArrayOfPrimitives), integer(6), bytes.push_back(0), integer(1), integer(7);  // 7
    text(fieldName);                                                     // 8
    // The field is found by its owning type, entry 2, and its name, entry 8. A name the type does
    // not offer as a field makes the load fail.
    op(Opcode::NewField), integer(2), integer(8);                        // 9
    // Joins the field (9), the target objects (4) and the values (7). It creates no entry of its
    // own, and neither does Return.
    op(Opcode::SetFields), integer(9), integer(4), integer(7);
    op(Opcode::Return), integer(4);
    return bytes;
}

// Members filled at run time must not be settable from a file, so naming one fails just like
// naming a field that does not exist. The two rows that load use the same stream layout, which
// shows that the failures come from the names and not from malformed bytes.
TEST_F(WorldConfigsTest, RunTimeMembersAreNotFieldsOfTheFile) {
    struct Case {
        const char* type;
        const char* field;
        const char* failure;  // empty: the field loads
    };
    // An unknown type fails with a different message than an unknown field, so a misspelled type
    // name in a row cannot pass for a rejected field.
    const Case cases[] = {
        {"tamrows.configs.NewPlayerExperienceConfig, Tamrows.Shared", "itemlevelOverridesMap", "Element is null"},
        {"tamrows.configs.NewPlayerExperienceConfig, Tamrows.Shared", "recipeOverridesMap", "Element is null"},
        {"tamrows.configs.NewPlayerExperienceConfig, Tamrows.Shared", "shopOverrideMap", "Element is null"},
        {"tamrows.configs.HomeSceneData, Tamrows.Shared", "_objectsHasGroups", "Element is null"},
        {"tamrows.configs.RouletteChestData, Tamrows.Shared", "cachedTotalWeight", "Element is null"},
        {"tamrows.configs.NoSuchConfig, Tamrows.Shared", "level", "Type cannot be null"},
        {"tamrows.configs.HomeSceneData, Tamrows.Shared", "homeSceneVersion", ""},
        {"tamrows.configs.NewPlayerExperienceGlobalConfig, Tamrows.Shared", "level", ""},
    };
    for (const Case& c : cases) {
        const auto bytes = SetIntFieldStream(c.type, c.field);
        std::string failure;
        try {
            korv::ConfigLoader loader(bytes);
            // Only NotSupportedException is turned into text; an exception of another type leaves
            // the test body and fails the test.
            loader.BuildObjects();
        } catch (const korv::NotSupportedException& error) {
            failure = error.what();
        }
        EXPECT_EQ(failure, c.failure) << c.type << " " << c.field;
    }
}

// Lookups such as PlaneData::Instance() must answer from the configuration loaded last, not from
// whichever object was created first or is still alive.
TEST_F(WorldConfigsTest, InstanceHoldersBelongToTheLoadedConfiguration) {
    auto npeHome = Item<HomeSceneData>(1);
    auto normalHome = Item<HomeSceneData>(2);
    // Of the two home scenes this flag picks the normal one, although the other comes first in the
    // list and has the lower id.
    normalHome->isDefault = true;
    auto plane = Item<PlaneData>(3);
    auto board = Item<OrderboardData>(4);
    auto research = Item<ResearchStationData>(5);
    auto exchange = Item<ExchangeCollectionData>(6);
    Load({npeHome, normalHome, plane, board, research, exchange});
    EXPECT_EQ(HomeSceneData::NormalHomeScene(), normalHome);
    EXPECT_EQ(PlaneData::Instance(), plane);
    EXPECT_EQ(OrderboardData::Instance(), board);
    EXPECT_EQ(ResearchStationData::Instance(), research);
    EXPECT_EQ(ExchangeCollectionData::Instance(), exchange);

    // A configuration without these configs hands out none of the previous one's.
    Load({Item<HomeSceneData>(7)});
    EXPECT_EQ(HomeSceneData::NormalHomeScene(), nullptr);
    EXPECT_EQ(PlaneData::Instance(), nullptr);
    EXPECT_EQ(OrderboardData::Instance(), nullptr);
    EXPECT_EQ(ResearchStationData::Instance(), nullptr);
    EXPECT_EQ(ExchangeCollectionData::Instance(), nullptr);
}

// The second argument of the getters is what comes back when there is no override, which is why
// the same query is made with and without an entry.
TEST_F(WorldConfigsTest, NewPlayerExperienceInitBuildsItsOverrideMaps) {
    auto wood = Item<ItemData>(10);
    auto stone = Item<ItemData>(11);
    auto farm = Item<FarmBuildingData>(12);
    auto bakery = Item<CraftBuildingData>(13);
    auto npeRecipes = Item<RecipeCollection>(14);
    auto npeShop = std::make_shared<PlayerEntityShopConfig>();
    auto npe = Item<NewPlayerExperienceConfig>(15);
    // `wood` appears twice and one entry has no item, so this list covers both the duplicate and
    // the null key.
    npe->itemLevelOverrides = {{wood, 3}, {nullptr, 9}, {wood, 5}};
    npe->recipesOverrides = {{farm, npeRecipes}, {nullptr, nullptr}};
    npe->shopOverrides = {{bakery, npeShop}};
    // Load also initialises the config, as the getters below work without an explicit Init.
    Load({wood, stone, farm, bakery, npeRecipes, npe});

    // A later entry for the same key wins; an entry without its key is left out.
    EXPECT_EQ(npe->GetItemLevel(wood.get(), 1), 5);
    EXPECT_EQ(npe->GetItemLevel(stone.get(), 1), 1);
    // A null item gets the passed level 2, not the 9 of the entry without an item.
    EXPECT_EQ(npe->GetItemLevel(nullptr, 2), 2);
    EXPECT_EQ(npe->GetRecipesOverride(farm.get(), nullptr), npeRecipes);
    EXPECT_EQ(npe->GetRecipesOverride(bakery.get(), nullptr), nullptr);
    EXPECT_EQ(npe->GetShopOverride(bakery.get(), nullptr), npeShop);
    EXPECT_EQ(npe->GetShopOverride(farm.get(), nullptr), nullptr);

    // A second initialisation keeps nothing of the first.
    npe->itemLevelOverrides = {{stone, 4}};
    // The getters read maps built by Init, so the replaced list needs a new call. `wood` falls
    // back to the passed 1, which shows that the old map was emptied and not merged.
    npe->Init();
    EXPECT_EQ(npe->GetItemLevel(wood.get(), 1), 1);
    EXPECT_EQ(npe->GetItemLevel(stone.get(), 1), 4);
}

// A collection can be reached in two ways, through a building's own `recipes` field or through a
// new player override, and source() has to find the building for both.
TEST_F(WorldConfigsTest, RecipeCollectionFindsItsBuilding) {
    auto npe = Item<NewPlayerExperienceConfig>(20);
    auto ownRecipes = Item<RecipeCollection>(21);
    auto npeOnlyRecipes = Item<RecipeCollection>(22);
    auto orphanRecipes = Item<RecipeCollection>(23);
    auto farm = Item<FarmBuildingData>(24);
    auto otherFarm = Item<FarmBuildingData>(25);
    // Buildings name their collections through the loaded field; the test sets it as a file would.
    const korv::ConfigType& type = korv::ConfigType::Of<RecipesBuildingData>();
    const korv::ConfigField* recipesField = type.FindField("recipes");
    // The descriptor is dereferenced in the loop, so the test stops here if the field is not
    // registered under this name.
    ASSERT_NE(recipesField, nullptr);
    for (const auto& [building, recipes] :
         {std::pair{farm, ownRecipes}, std::pair{otherFarm, ownRecipes}}) {
        // The descriptor belongs to RecipesBuildingData, so the farm pointer is converted to that
        // base before it is handed over; the address has to be that of the type that declares the
        // field.
        recipesField->set(static_cast<RecipesBuildingData*>(building.get()),
                          korv::ConfigValueTraits<std::shared_ptr<RecipeCollection>>::Get(recipes));
    }
    // No building names npeOnlyRecipes in its own field; this override is its only link to
    // otherFarm.
    npe->recipesOverrides = {{otherFarm, npeOnlyRecipes}};
    Load({npe, ownRecipes, npeOnlyRecipes, orphanRecipes, farm, otherFarm});

    EXPECT_EQ(ownRecipes->source(), farm.get());  // the first building that names it
    EXPECT_EQ(npeOnlyRecipes->source(), otherFarm.get());
    EXPECT_EQ(orphanRecipes->source(), nullptr);
}

// The answers must be the same with the server flag on and off, so the whole check runs once for
// each.
TEST_F(WorldConfigsTest, ObjectHasGroupsReadsThePlayableClouds) {
    for (const bool server : {false, true}) {
        korv::BuildVersion::Server = server;
        RegularSceneData scene;
        scene.entities.resize(6);
        scene.fixedClouds.clouds = {
            {.flags = BasicCloudFlags::Playable, .objects = {SceneId{1}, SceneId{2}}},
            {.flags = BasicCloudFlags::Golden, .objects = {SceneId{3}}},
            {.flags = static_cast<BasicCloudFlags>(64 | 2048), .objects = {SceneId{4}}},
        };
        // Init derives the group lookup from the entities and clouds, so it runs after both are
        // filled.
        scene.Init();
        // Objects 1, 2 and 4 have groups. Object 3 sits in a cloud flagged only Golden and does
        // not count, while 0 and 5 are in no cloud. Id 6 is one past the six entities and must
        // give false instead of reading beyond them.
        const bool expected[] = {false, true, true, false, true, false, false};
        for (std::int32_t id = 0; id < 7; ++id) {
            EXPECT_EQ(scene.ObjectHasGroups(id), expected[id]) << "server " << server << " id " << id;
        }
        // A home scene without any entities still reports object 99 as existing; the call goes
        // through the SceneData interface.
        EXPECT_TRUE(static_cast<const SceneData&>(HomeSceneData()).ObjectExists(99));
    }
    // The flag is global and would otherwise stay set for the tests that follow. A failed EXPECT
    // does not leave the function, so this line is still reached after one.
    korv::BuildVersion::Server = false;
}

// Equal references must have equal hashes. The hash is the scene's id times 437 plus the object
// id, with 0 for a missing scene: scene 3 and object 5 give 1311 + 5 = 1316.
TEST_F(WorldConfigsTest, SceneIdRefsAndRecordLookups) {
    auto scene = Item<RegularSceneData>(3);
    // A second object with the same id shows that references compare scenes by id and not by
    // pointer.
    auto sameId = Item<RegularSceneData>(3);
    struct Case {
        SceneIdRef a;
        SceneIdRef b;
        bool equal;
        std::int32_t hashA;
        bool emptyA;
    };
    // A reference is empty when either half is missing: the first row has no scene, the second has
    // object id 0.
    const Case cases[] = {
        {{nullptr, 5}, {nullptr, 5}, true, 5, true},
        {{scene, 0}, {scene, 0}, true, 3 * 437, true},
        {{scene, 5}, {sameId, 5}, true, 3 * 437 + 5, false},
        {{scene, 5}, {scene, 6}, false, 3 * 437 + 5, false},
        {{scene, 5}, {nullptr, 5}, false, 3 * 437 + 5, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.a.GetHashCode(), c.hashA);
        EXPECT_EQ(c.a.empty(), c.emptyA);
    }

    std::vector<SceneDynamiteData> records(3);
    // The ids 10, 20 and 30 are in ascending order; keep them so when adding records.
    for (std::int32_t i = 0; i < 3; ++i) records[static_cast<std::size_t>(i)].id = SceneId{(i + 1) * 10};
    const std::vector<SceneDynamiteData> none;
    EXPECT_EQ(SceneObjectDataExt::Get(none, 10), nullptr);
    for (const std::int32_t id : {10, 20, 30}) EXPECT_EQ(static_cast<std::int32_t>(SceneObjectDataExt::Get(records, id)->id), id);
    // The misses lie before the first id, between two ids and after the last, the places where a
    // search can go wrong at its edges.
    for (const std::int32_t id : {0, 15, 31}) EXPECT_EQ(SceneObjectDataExt::Get(records, id), nullptr);
}

}  // namespace
}  // namespace tamrows::configs
