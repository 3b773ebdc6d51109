// The start of the new-player experience and the conversion to the normal home.

#include "shared/configs/catalog/world/new_player_experience.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/catalog/world/tests/support/world_rules.h"
#include "shared/configs/live/abtests/ab_test_kinds.h"
#include "shared/framework/core/memory_logger.h"
#include "shared/profile/profile_extra.h"

namespace tamrows::configs::testing {
namespace {

// Installs a memory logger while it lives.
class LogCapture {
public:
    // The logger member is initialized before this body runs, although it is declared below. The
    // destructor sets no logger instead of restoring an earlier one, so captures must not be
    // nested.
    LogCapture() { korv::Logger::SetCurrent(logger); }
    ~LogCapture() { korv::Logger::SetCurrent(nullptr); }
    std::shared_ptr<korv::MemoryLogger> logger = std::make_shared<korv::MemoryLogger>();
};

// An entity's index in the list is its scene object id, so a nullptr at the front makes the first
// real object number 1.
std::shared_ptr<HomeSceneData> Home(std::int32_t id, std::int32_t version, bool isDefault,
                                    std::vector<std::shared_ptr<GameItem>> entities) {
    auto home = MakeItem<HomeSceneData>(id, "home" + std::to_string(id));
    home->homeSceneVersion = version;
    home->isDefault = isDefault;
    home->entities = std::move(entities);
    return home;
}

// The home takes the next id, so experiences need ids at least two apart, such as 10 with home 11
// and 20 with home 21. The name is set separately because the log check reads name().
std::shared_ptr<NewPlayerExperienceConfig> Npe(std::int32_t id, std::int32_t homeVersion) {
    auto npe = MakeItem<NewPlayerExperienceConfig>(id, "npe");
    SetLoadedField(*npe, "_name", "npe" + std::to_string(id));
    npe->homeScene = Home(id + 1, homeVersion, false, {});
    npe->startingResources = {ItemStack::Money(100), ItemStack::Cash(3)};
    return npe;
}

TEST(NewPlayerSetupTest, TheSetupStartsTheChosenExperience) {
    struct Case {
        // The group of the player in an A/B test naming another experience; -1: no such test.
        std::int32_t group;
        bool chosenIsDefault;
    };
    // Without a test, and in group 0 of one, the default experience starts; group 1 gets the
    // experience the test names.
    for (const Case& row : {Case{-1, true}, Case{0, true}, Case{1, false}}) {
        SCOPED_TRACE(row.group);
        WorldRules world;
        LogCapture log;
        auto npe = Npe(10, 7);
        auto other = Npe(20, 9);
        auto global = MakeItem<NewPlayerExperienceGlobalConfig>(1, "global");
        global->defaultNpe = npe;
        std::vector<std::shared_ptr<korv::GameItemBase>> items = {global, npe, npe->homeScene, other, other->homeScene};
        if (row.group >= 0) {
            auto test = MakeItem<ABTestNewPlayerExperience>(30, "test");
            // Fixes the group, so the row decides it and not the player's id or a draw.
            test->selector.algorithm = ABTestGroupSelector::Algorithm::FinalFixedGroup;
            test->selector.fixedGroup = row.group;
            test->npe = other;
            items.push_back(test);
        }
        world.Load(items);
        // The homes have versions 7 and 9, so the stored home version alone tells which experience
        // was started.
        const auto& chosen = row.chosenIsDefault ? npe : other;

        global->PerformInitialSetup(world.scenes());

        EXPECT_EQ(world.scenes().npe, chosen);
        EXPECT_TRUE(world.scenes().active);
        EXPECT_EQ(world.profile->GetModule<ProfileExtra>(true).homeVersion, chosen->homeScene->homeSceneVersion);
        // The list holds one entry, so the map was spawned once and from the chosen home, not from
        // the default one first.
        EXPECT_EQ(world.playerMap().spawned, (std::vector<const HomeSceneData*>{chosen->homeScene.get()}));
        EXPECT_EQ(world.farms().fills, 1);
        ASSERT_EQ(world.awards().size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_TRUE(world.awards()[i].stack.EqualWithAmount(chosen->startingResources[i]));
            EXPECT_EQ(world.awards()[i].source, "PlayerCreation");
            EXPECT_EQ(world.awards()[i].id, korv::ItemId::None);
            EXPECT_EQ(world.awards()[i].fid, korv::FileId::None);
        }
        EXPECT_TRUE(log.logger->Contains("NPE initialized: " + chosen->name()));
    }
}

// A normal home of version 2 with obstacles at 1, 2 and 3; the experience home has the same
// obstacles at 1 and 3 and another one at 2. All three are cleared in the experience.
class NewPlayerConversionTest : public ::testing::Test {
protected:
    // Loads the configs and then puts the player in the middle of the experience: active, standing
    // in its home, with both expeditions running. The normal home gets no progress here, so
    // whatever the tests find there was made by the conversion.
    NewPlayerConversionTest() {
        auto first = MakeItem<ObstacleData>(101, "first");
        auto second = MakeItem<ObstacleData>(102, "second");
        auto third = MakeItem<ObstacleData>(103, "third");
        auto elsewhere = MakeItem<ObstacleData>(104, "elsewhere");
        normal = Home(40, 2, true, {nullptr, first, second, third});
        npe = Npe(10, 7);
        // Index 2 holds another obstacle than in the normal home. A cleared bit for 2 therefore
        // means something different in the two homes and must not be carried over.
        npe->homeScene->entities = {nullptr, first, elsewhere, third};
        global = MakeItem<NewPlayerExperienceGlobalConfig>(1, "global");
        global->level = 5;
        global->defaultNpe = npe;
        auto configs = MakeItem<GlobalConfigs>(2, "global configs");
        std::vector<LevelData> levels(5);
        // The levels need 10, 20, 30, 40 and 50 experience, at the indexes 0 to 4.
        for (std::size_t i = 0; i < levels.size(); ++i) levels[i].needExp = 10 * static_cast<std::int32_t>(i + 1);
        SetLoadedField(*configs, "levels", levels);
        npeOnly = MakeItem<ExpeditionData>(60, "npe only");
        npeOnly->accessibility = ExpeditionAccessibility::NpeOnly;
        regular = MakeItem<ExpeditionData>(61, "regular");
        regular->accessibility = ExpeditionAccessibility::AutoStart;
        world.Load({global, configs, npe, npe->homeScene, normal, first, second, third, elsewhere, npeOnly, regular});
        world.expeditions().Start(*npeOnly);
        world.expeditions().Start(*regular);

        ScenesDouble& scenes = world.scenes();
        scenes.active = true;
        scenes.npe = npe;
        scenes.current = npe->homeScene;
        SceneProgress& progress = scenes.progress[npe->homeScene->itemId];
        progress.config = npe->homeScene;
        for (std::int32_t id = 1; id <= 3; ++id) progress.cleared.Set(static_cast<SceneId>(id), true);
        progress.avatarPos = static_cast<CloudId>(5);
        progress.fuelProduction = std::make_shared<FuelProductionBuilding>();
        // A marker value: finding slot 2 in the normal home shows that this very production was
        // moved and not a new one made.
        progress.fuelProduction->slot = 2;
    }

    // Throws if the conversion created no progress for the normal home, so such a failure does not
    // pass as an empty progress.
    SceneProgress& NormalProgress() { return world.scenes().progress.at(normal->itemId); }

    WorldRules world;
    LogCapture log;
    std::shared_ptr<HomeSceneData> normal;
    std::shared_ptr<NewPlayerExperienceConfig> npe;
    std::shared_ptr<NewPlayerExperienceGlobalConfig> global;
    std::shared_ptr<ExpeditionData> npeOnly, regular;
};

TEST_F(NewPlayerConversionTest, TheConversionMovesThePlayerToTheNormalHome) {
    // Two levels short of the target level 5. The sum takes the entries at indexes 3 and 4 of the
    // level list.
    world.inventory().level = 3;
    world.inventory().experience = 5;
    // Equal to the normal home's version, which lets the cleared obstacles and the avatar position
    // be copied. The next test stores another version and expects neither.
    world.profile->GetModule<ProfileExtra>(false).homeVersion = 2;
    // Taken before the call, so that the comparison at the end counts the conversion's own
    // validation and not earlier ones.
    const std::int32_t mapValidations = world.playerMap().validations;

    global->PerformUserConversion(world.scenes());

    EXPECT_TRUE(log.logger->Contains("Performing NPE user conversion"));
    // Levels 3 and 4 need 40 + 50, less the 5 collected.
    ASSERT_EQ(world.awards().size(), 1u);
    EXPECT_TRUE(world.awards()[0].stack.EqualWithAmount(ItemStack::Experience(85)));
    EXPECT_EQ(world.awards()[0].source, "NewPlayerExperience");
    // Leaving the experience ends the expedition that is bound to it, while the regular one goes
    // on running.
    EXPECT_EQ(world.expeditions().running.count(npeOnly.get()), 0u);
    EXPECT_EQ(world.expeditions().running.count(regular.get()), 1u);

    const SceneProgress& home = NormalProgress();
    EXPECT_TRUE(home.cleared[static_cast<SceneId>(1)]);
    EXPECT_FALSE(home.cleared[static_cast<SceneId>(2)]) << "another config at that index of the normal home";
    EXPECT_TRUE(home.cleared[static_cast<SceneId>(3)]);
    EXPECT_EQ(home.avatarPos, static_cast<CloudId>(5));
    ASSERT_NE(home.fuelProduction, nullptr);
    EXPECT_EQ(home.fuelProduction->slot, 2);
    // Moved and not shared: the experience home must let go of the production, or two homes would
    // own the same one.
    EXPECT_EQ(world.scenes().progress.at(npe->homeScene->itemId).fuelProduction, nullptr);

    EXPECT_FALSE(world.scenes().active);
    EXPECT_EQ(world.scenes().npe, nullptr);
    EXPECT_EQ(world.scenes().current, normal);
    EXPECT_EQ(world.scenes().validations, 1);
    EXPECT_EQ(world.playerMap().validations, mapValidations + 1);
}

TEST_F(NewPlayerConversionTest, AnotherHomeVersionKeepsTheNormalHomeButMovesTheFuelProduction) {
    // The version the setup stores: the experience home's.
    world.profile->GetModule<ProfileExtra>(false).homeVersion = npe->homeScene->homeSceneVersion;
    world.inventory().level = 5;
    global->PerformUserConversion(world.scenes());

    const SceneProgress& home = NormalProgress();
    // No cleared bit is copied, not even for 1 and 3, where both homes hold the same obstacle. The
    // fuel production does not depend on the version and still moves.
    for (std::int32_t id = 1; id <= 3; ++id) EXPECT_FALSE(home.cleared[static_cast<SceneId>(id)]) << id;
    EXPECT_EQ(home.avatarPos, CloudId{});
    ASSERT_NE(home.fuelProduction, nullptr);
    EXPECT_EQ(home.fuelProduction->slot, 2);
    EXPECT_TRUE(world.awards().empty()) << "a player at the level gets no experience";
}

TEST_F(NewPlayerConversionTest, NoExperienceIsAwardedWhenTheCollectedExperienceCoversTheRest) {
    // From level 4 the player needs 50 more and has 60 collected. The remainder of -10 must lead
    // to no award rather than a negative one.
    world.inventory().level = 4;
    world.inventory().experience = 60;
    global->PerformUserConversion(world.scenes());
    EXPECT_TRUE(world.awards().empty());
}

TEST(NewPlayerValidationTest, ValidateNpesceneReportsEntitiesTakenByAnotherObject) {
    WorldRules world;
    LogCapture log;
    auto fountain = MakeItem<PlayerDecorData>(101, "fountain");
    auto bench = MakeItem<PlayerDecorData>(102, "bench");
    auto rock = MakeItem<ObstacleData>(103, "rock");
    auto normal = Home(40, 2, true, {fountain, bench, rock, fountain});
    auto npe = Npe(10, 7);
    // Compared index by index with the normal home. Index 1 is reported, because the bench's place
    // is taken by the rock. Index 2 differs too, but there the normal home has an obstacle, which
    // is not reported. The empty index 3 takes no place from the fountain.
    npe->homeScene->entities = {fountain, rock, bench, nullptr};
    world.Load({normal, npe, npe->homeScene, fountain, bench, rock});
    const auto errors = npe->ValidateNpescene();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Reservation error: Primary home scene object id 1 is " + bench->ToString() + " but in NPE scene it is " +
                             rock->ToString());
    EXPECT_TRUE(log.logger->Contains(errors[0]));

    // A shorter list is valid: the indexes beyond its end count as free, so nothing is reported
    // for the bench, the rock or the second fountain.
    npe->homeScene->entities = {fountain};
    EXPECT_TRUE(npe->ValidateNpescene().empty());
    EXPECT_TRUE(log.logger->Contains("Validation completed, no errors"));
}

}  // namespace
}  // namespace tamrows::configs::testing
