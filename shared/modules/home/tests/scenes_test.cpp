/*
 * Checks how the Scenes module creates, guards, validates, resets, stores and reloads the progress
 * a player has on a scene. A test builds its own ScenesWorld, bends a config or the profile, then
 * drives the module directly, through a request, or through Validate, and reads the outcome from
 * the progress records and the current scene. Configs added to extraItems count only after Load
 * runs again. The logger and ProfileExtra are reached through statics, so tests that install a
 * logger detach it once the validation under test is done.
 */
#include <gtest/gtest.h>

#include <bson/bson.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/configs/catalog/tests/support/failure_of.h"
#include "shared/framework/core/memory_logger.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/home/tests/support/scenes_world.h"
#include "shared/profile/login_steps.h"
#include "shared/profile/profile_extra.h"
#include "shared/profile/status_requests.h"
#include "shared/profile/tests/support/stored_document.h"

namespace tamrows::modules::testing {
namespace {

using configs::testing::FailureOf;
using ::tamrows::testing::StoredDocument;
using ::tamrows::testing::StoredElement;

TEST(Scenes, ANewProfileStandsOnTheNormalHomeWithItsInitialCells) {
    ScenesWorld world;
    Scenes& scenes = world.scenes();
    EXPECT_EQ(scenes.scene, world.home);
    const configs::SceneProgress& progress = world.progress();
    EXPECT_EQ(progress.config, world.home);
    // The hash is copied from the scene's cloudsHash, which the world sets to 1; later validation
    // compares the two to notice a changed grid.
    EXPECT_EQ(progress.groupHash, 1);
    // Cell 2 is both the grid's only initial cell and the avatar's spawn, so it is unlocked while
    // its neighbour, cell 1, is still fogged.
    EXPECT_TRUE(progress.groups[CloudId{2}]);
    EXPECT_FALSE(progress.groups[CloudId{1}]);
    EXPECT_EQ(progress.avatarPos, CloudId{2});
    EXPECT_EQ(scenes.CurrentSceneId(), world.home->itemId);
    EXPECT_EQ(scenes.currentSceneEnergyType(), configs::EnergyType::Normal);
}

TEST(Scenes, AccessRulesOfCellsAndObjects) {
    ScenesWorld world;
    const configs::SceneProgress& progress = world.progress();
    // Negative cells are always accessible; the first ring of fog is; beyond it nothing is.
    for (const CloudId cell : {CloudId::None, CloudId::Special, CloudId{1}, CloudId{2}, CloudId{3}}) {
        EXPECT_TRUE(progress.CanAccessGroup(cell)) << static_cast<int>(cell);
    }
    // Only cell 2 is unlocked, and its left and right links put cells 1 and 3 in reach. Cell 0 is
    // two steps away, so it stays closed until cell 1 opens.
    EXPECT_FALSE(progress.CanAccessGroup(CloudId{0}));
    EXPECT_TRUE(progress.CanAccessObject({SceneId{1}, CloudId{1}}));
    EXPECT_FALSE(progress.CanAccessObject({SceneId{1}, CloudId::None}));  // outside the grid
    // Cell 3 itself is within reach, but its list holds only object 5. Reaching a cell is not
    // enough; the object must belong to it.
    EXPECT_FALSE(progress.CanAccessObject({SceneId{1}, CloudId{3}}));     // not listed there
    // The opposite case: object 7 is listed in cell 0, but that cell is beyond the first ring.
    EXPECT_FALSE(progress.CanAccessObject({SceneId{7}, CloudId{0}}));
    // An avatar cell below 1 reads as the spawn cell.
    world.progress().avatarPos = CloudId{0};
    EXPECT_EQ(world.scenes().avatarPosition().index(), CloudId{2});
    world.progress().avatarPos = CloudId{3};
    EXPECT_EQ(world.scenes().avatarPosition().index(), CloudId{3});
}

TEST(Scenes, ASceneCheckNamesTheCurrentScene) {
    ScenesWorld world;
    auto other = MakeItem<configs::RegularSceneData>(101, "elsewhere");
    EXPECT_EQ(FailureOf([&] { world.scenes().EnsureSceneAccess(other.get()); }), "Character is not on this scene");
    // Object 1 does lie in cell 1 of the home, so the request is consistent except for the scene
    // swapped in next. It also offers 1 energy for an obstacle costing 10, yet the failure
    // reported is the one about the scene.
    auto clear = world.ClearOf(1, 1, 1);
    clear->scene = other;
    EXPECT_EQ(FailureOf([&] { world.Answer<Inventory::RewardsResponse>(*clear); }), "Character is not on this scene");
    EXPECT_EQ(FailureOf([&] { world.scenes().EnsureSceneAccess(world.home.get()); }), "");
}

TEST(Scenes, WarpWithoutAGrantLandsOnTheActiveHome) {
    ScenesWorld world;
    // Clearing the scene first proves that the warp itself sets it, as a new profile already
    // stands on the home.
    world.scenes().scene = nullptr;
    Scenes::Warp warp;
    world.Run(warp);
    EXPECT_EQ(world.scenes().scene, world.home);
}

TEST(Scenes, WarpThroughAnAccessNodeVisitsItsScene) {
    ScenesWorld world;
    ExpeditionScene trip(world);
    Scenes::Warp warp;
    warp.sceneAccess = trip.access;
    // The node is the root of an expedition that has not started, so it is still closed. Starting
    // the expedition is all that changes before the same request succeeds.
    EXPECT_EQ(FailureOf([&] { world.Run(warp); }), "Scene is not accessible");

    world.expeditions().Start(*trip.expedition);
    world.Run(warp);
    Scenes& scenes = world.scenes();
    EXPECT_EQ(scenes.scene, trip.cave);
    EXPECT_TRUE(trip.access->completed()) << "the first visit completes the node";
    configs::SceneProgress& progress = scenes.RequireProgress(trip.cave.get());
    EXPECT_EQ(progress.access, trip.access);
    EXPECT_EQ(scenes.GetCurrentSceneExpedition(), trip.expedition);
    // The token is an output: besides the yes or no, CanAccessScene hands back the node that
    // grants the entry.
    configs::ISceneAccessToken* token = nullptr;
    EXPECT_TRUE(scenes.CanAccessScene(*trip.cave, token));
    EXPECT_EQ(token, trip.access.get());
    EXPECT_TRUE(progress.CanAccessScene());

    // Travelling again keeps what was cleared there.
    progress.cleared.Set(SceneId{2}, true);
    // With no access node set, this warp leads back to the home, so the next one is a real return
    // to the cave rather than a warp in place.
    Scenes::Warp home;
    world.Run(home);
    EXPECT_EQ(scenes.scene, world.home);
    world.Run(warp);
    EXPECT_TRUE(scenes.RequireProgress(trip.cave.get()).cleared[SceneId{2}]);
}

TEST(Scenes, ValidationDropsASceneWhoseAccessNodeIsClosed) {
    ScenesWorld world;
    ExpeditionScene trip(world);
    world.expeditions().Start(*trip.expedition);
    Scenes::Warp warp;
    warp.sceneAccess = trip.access;
    world.Run(warp);
    world.scenes().Validate();
    EXPECT_NE(world.scenes().FindProgress(trip.cave.get()), nullptr) << "kept while the node is open";

    // Removing the expedition closes the node while the character still stands in the cave, so
    // validation has to drop the record and also move the character home.
    world.expeditions().Remove(*trip.expedition);
    auto logger = std::make_shared<korv::MemoryLogger>();
    korv::Logger::SetCurrent(logger);
    world.scenes().Validate();
    korv::Logger::SetCurrent(nullptr);
    EXPECT_EQ(world.scenes().FindProgress(trip.cave.get()), nullptr);
    EXPECT_TRUE(logger->Contains("Removing scene " + trip.cave->itemIdAsString() + " from profile"));
    EXPECT_EQ(world.scenes().scene, world.home);
}

TEST(Scenes, ValidationResetsTheCloudsOfAChangedGridButKeepsClearedObjects) {
    ScenesWorld world;
    configs::SceneProgress& progress = world.progress();
    progress.groups.Set(CloudId{1}, true);
    progress.cleared.Set(SceneId{2}, true);
    progress.avatarPos = CloudId{1};
    // Only the hash changes, from 1 to 7; the cells stay as they were. The reset therefore hangs
    // on the hash, not on a comparison of the grids.
    world.home->cloudsHash = 7;
    world.scenes().Validate();

    EXPECT_EQ(progress.groupHash, 7);
    EXPECT_FALSE(progress.groups[CloudId{1}]);
    EXPECT_TRUE(progress.groups[CloudId{2}]);
    EXPECT_EQ(progress.avatarPos, CloudId{2});
    // Cleared objects are keyed by object id, not by cell, so they outlive a reset of the clouds.
    EXPECT_TRUE(progress.cleared[SceneId{2}]);

    // With the hash unchanged the unlocked cells stay, and the initial ones come back.
    progress.groups.Set(CloudId{1}, true);
    // Locking the initial cell by hand shows that validation adds the initial cells to the
    // unlocked ones even when it resets nothing.
    progress.groups.Set(CloudId{2}, false);
    world.scenes().Validate();
    EXPECT_TRUE(progress.groups[CloudId{1}]);
    EXPECT_TRUE(progress.groups[CloudId{2}]);
}

TEST(Scenes, ValidationKeepsADiscountOnlyWhileItsOfferIsActive) {
    for (const configs::OfferState state : {configs::OfferState::Active, configs::OfferState::Ended, configs::OfferState::None}) {
        SCOPED_TRACE(static_cast<int>(state));
        ScenesWorld world;
        // For None no record is written at all, which covers an offer the profile has never seen.
        // Active is the only one of the three states that keeps the discount.
        if (state != configs::OfferState::None) world.offers().RecordOf(*world.offer).state = state;
        auto discount = std::make_shared<configs::ActiveObstacleDiscount>();
        discount->owner = world.offer;
        discount->energyBonus = 2;
        world.scenes().obstacleDiscount = discount;
        world.scenes().Validate();
        EXPECT_EQ(world.scenes().obstacleDiscount != nullptr, state == configs::OfferState::Active);
    }
}

TEST(Scenes, ValidationDropsAnOldHomeSceneAndLogsIt) {
    ScenesWorld world;
    auto old = MakeItem<configs::HomeSceneData>(102, "oldHome");
    world.extraItems = {old};
    world.Load();
    world.scenes().InitScene(old, nullptr);
    ASSERT_NE(world.scenes().FindProgress(old.get()), nullptr);
    // While an experience runs, or while the profile's home version differs, the record stays.
    world.scenes().npeActive = true;
    world.scenes().currentNpe = nullptr;
    ProfileExtra::Instance().homeVersion = 3;
    auto logger = std::make_shared<korv::MemoryLogger>();
    korv::Logger::SetCurrent(logger);
    // The flag is off again before Validate runs, so what keeps the record here is the home
    // version alone: the profile says 3, and setting it back to 0 below lets the same record go.
    world.scenes().npeActive = false;
    world.scenes().Validate();
    EXPECT_NE(world.scenes().FindProgress(old.get()), nullptr);

    ProfileExtra::Instance().homeVersion = 0;
    world.scenes().Validate();
    korv::Logger::SetCurrent(nullptr);
    EXPECT_EQ(world.scenes().FindProgress(old.get()), nullptr);
    EXPECT_NE(world.scenes().FindProgress(world.home.get()), nullptr);
    EXPECT_TRUE(logger->Contains("Removing scene " + old->itemIdAsString() + " from profile"));
}

TEST(Scenes, ResetMovesTheCharacterHome) {
    ScenesWorld world;
    auto other = MakeItem<configs::RegularSceneData>(101, "elsewhere");
    world.extraItems = {other};
    world.Load();
    world.scenes().InitScene(other, nullptr);
    // The character must stand on the scene being reset, otherwise the move home could not be
    // observed.
    world.scenes().scene = other;
    const auto removed = world.scenes().ResetSceneProgress(*other);
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(removed->config, other);
    EXPECT_EQ(world.scenes().FindProgress(other.get()), nullptr);
    EXPECT_EQ(world.scenes().scene, world.home);
    // Resetting a scene that has no record is not a failure; it answers null, while the first call
    // handed the removed record to the caller.
    EXPECT_EQ(world.scenes().ResetSceneProgress(*other), nullptr);
}

// The names of the stored document's elements at `path`, in stored order.
std::vector<std::string> StoredNames(const StoredDocument& stored, std::initializer_list<const char*> path = {}) {
    // The default empty path lists the root document itself.
    std::vector<std::string> names;
    for (const StoredElement& element : stored.Elements(path)) names.push_back(element.name);
    return names;
}

TEST(Scenes, StoredModuleHoldsItsFieldsInDeclaredOrder) {
    ScenesWorld world;
    Scenes& scenes = world.scenes();
    configs::SceneProgress& progress = world.progress();
    progress.odata.Set(SceneId{3}, 2);
    progress.respawnObjects.Set(SceneId{4}, ScenesWorld::kStart);
    progress.energySpent = 4;
    progress.lastRespawn = ScenesWorld::kStart;
    progress.fuelProduction = std::make_shared<configs::FuelProductionBuilding>();
    progress.fuelProduction->fuel = 1;
    scenes.obstacleDiscount = std::make_shared<configs::ActiveObstacleDiscount>();
    scenes.obstacleDiscount->owner = world.offer;
    scenes.obstacleDiscount->energyBonus = 3;
    scenes.npeActive = true;
    const auto bytes = korv::Serialization::Serialize(scenes);
    const StoredDocument stored(bytes);
    const std::string key = world.home->itemIdAsString();
    // Comparing vectors checks the order as well as the names, so reordering, renaming or adding a
    // stored field breaks this test.
    EXPECT_EQ(StoredNames(stored), (std::vector<std::string>{"scenes", "scene", "obstacleDiscount", "npeActive"}));
    EXPECT_EQ(StoredNames(stored, {"scenes"}), std::vector<std::string>{key});
    // The scene itself (the key) and the cached grid are not stored.
    EXPECT_EQ(StoredNames(stored, {"scenes", key.c_str()}),
              (std::vector<std::string>{"cleared", "groups", "groupHash", "odata", "respawnObjects", "avatarPos", "lastRespawn",
                                        "energySpent", "fuelProduction"}));
    EXPECT_EQ(StoredNames(stored, {"scenes", key.c_str(), "odata"}), std::vector<std::string>{"3"});
    EXPECT_EQ(stored.Int32({"scenes", key.c_str(), "odata"}, "3"), 2);
    EXPECT_EQ(stored.Int32({"scenes", key.c_str()}, "energySpent"), 4);
    // The test never sets this value; 2 is the spawn cell given when the record was created.
    EXPECT_EQ(stored.Int32({"scenes", key.c_str()}, "avatarPos"), 2);
    EXPECT_EQ(stored.Int32({"obstacleDiscount"}, "energyBonus"), 3);

    // Reading it back gives each record its scene again.
    Scenes copy;
    // The copy is a bare module outside the profile, so what it holds comes from the bytes and the
    // loaded configs.
    korv::Serialization::Deserialize(std::span<const std::uint8_t>(bytes), copy);
    const configs::SceneProgress* read = copy.FindProgress(world.home.get());
    ASSERT_NE(read, nullptr);
    // The record stores no scene of its own, so this pointer has to be restored from the key it
    // was stored under.
    EXPECT_EQ(read->config, world.home);
    EXPECT_EQ(read->odata[SceneId{3}], 2);
    EXPECT_EQ(read->fuelProduction->fuel, 1);
    EXPECT_EQ(copy.scene, world.home);
    ASSERT_NE(copy.obstacleDiscount, nullptr);
    EXPECT_EQ(copy.obstacleDiscount->owner, world.offer);
    EXPECT_TRUE(copy.npeActive);
}

TEST(Scenes, LoginStartsTheExperienceAtLevelOne) {
    ScenesWorld world;
    const auto [npeHome, npe, global] = world.AddNewPlayerExperience();
    // The version is set before Load and differs from the profile's initial one, so the check
    // after login shows that starting the experience copies it to the profile.
    npeHome->homeSceneVersion = 2;
    world.Load();

    world.inventory().level = 1;
    world.RunNewPlayerLoginStep();
    Scenes& scenes = world.scenes();
    EXPECT_TRUE(scenes.npeActive);
    EXPECT_EQ(scenes.currentNpe, npe);
    EXPECT_EQ(ProfileExtra::InstanceReadonly().homeVersion, 2);
    const configs::SceneProgress* progress = scenes.FindProgress(npeHome.get());
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(progress->groups[CloudId{2}]);

    // Starting again changes nothing; the experience ends by the request once the level is met.
    world.RunNewPlayerLoginStep();
    // The same address means that the second login step kept the record instead of building a new
    // one, which would lose the player's progress.
    EXPECT_EQ(scenes.FindProgress(npeHome.get()), progress);
    Scenes::CompleteNewPlayerExperience complete;
    // At level 1 the request is accepted but leaves the experience running.
    world.Run(complete);
    EXPECT_TRUE(scenes.npeActive);
    // The experience is configured to end at level 5, and exactly 5 is enough: the bound is
    // inclusive.
    world.inventory().level = 5;
    world.Run(complete);
    EXPECT_FALSE(scenes.npeActive);
    EXPECT_EQ(scenes.currentNpe, nullptr);
}

}  // namespace
}  // namespace tamrows::modules::testing
