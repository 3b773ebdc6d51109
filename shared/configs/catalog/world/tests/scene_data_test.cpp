/*
 * Checks how scene configs resolve entity positions, hash as references, pick the active home
 * scene, find the player's access token and work out playable objects. Item builds configs in
 * memory, and tests whose lookups go through the loaded configs pass them to Load first. Where the
 * answer depends on the player, a ScenesProfile on the stack is the current profile for as long as
 * it lives, so its scope decides what the lookups see.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "shared/configs/catalog/world/clearables.h"
#include "shared/configs/catalog/world/new_player_experience.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/catalog/world/tests/support/config_model_test.h"
#include "shared/configs/catalog/world/tests/support/scenes_double.h"
#include "shared/configs/live/expeditions/scene_nodes.h"
#include "shared/framework/core/system_errors.h"
#include "shared/runtime/build_version.h"

namespace tamrows::configs {
namespace {

class SceneDataTest : public testing::ConfigModelTest {};

TEST_F(SceneDataTest, EntitiesAreFoundByIdAndByConfig) {
    auto scene = Item<RegularSceneData>(1);
    auto obstacle = Item<ObstacleData>(2);
    auto otherObstacle = Item<ObstacleData>(3);
    auto sameIdAsObstacle = Item<ObstacleData>(2);
    scene->entities = {nullptr, obstacle, otherObstacle, nullptr, sameIdAsObstacle};
    // The second item with id 2 is not loaded; the scene still reaches it through its own entity
    // list.
    Load({scene, obstacle, otherObstacle});

    // The argument is a position in entities, not an item id: position 1 holds item 2 and position
    // 2 holds item 3.
    EXPECT_EQ((*scene)[1], obstacle);
    EXPECT_EQ(scene->GetEntityData<ObstacleData>(2), otherObstacle);
    // Five entities make 0 to 4 the valid positions. 0 and 3 are in range but empty, 5 is the
    // first past the end, and all of them must give null instead of throwing.
    for (const std::int32_t id : {-1, 0, 3, 5, INT_MAX, INT_MIN}) EXPECT_EQ((*scene)[id], nullptr) << id;
    // An entry of another class is none.
    EXPECT_EQ(scene->GetEntityData<SceneData>(1), nullptr);

    const auto ids = [&](const GameItem* ofType) {
        std::vector<std::int32_t> found;
        for (const SceneIdRef& ref : scene->FindEntities(ofType)) {
            EXPECT_EQ(ref.scene, scene);
            found.push_back(static_cast<std::int32_t>(ref.id));
        }
        return found;
    };
    EXPECT_EQ(ids(obstacle.get()), (std::vector<std::int32_t>{1, 4}));  // config equality is by id
    EXPECT_EQ(ids(otherObstacle.get()), (std::vector<std::int32_t>{2}));
    EXPECT_EQ(ids(scene.get()), (std::vector<std::int32_t>{}));
    // A null type matches the empty positions rather than nothing.
    EXPECT_EQ(ids(nullptr), (std::vector<std::int32_t>{0, 3}));

    // References reach their object's config and its icon.
    obstacle->icon = std::make_shared<Icon>();
    EXPECT_EQ(SceneIdRef(scene, 1).TryGetEntityData(), obstacle);
    EXPECT_EQ(SceneIdRef(scene, 1).TryGetIcon(), obstacle->icon);
    // Each broken link gives null: an entity without an icon, a position past the end, and a
    // reference without a scene.
    EXPECT_EQ(SceneIdRef(scene, 2).TryGetIcon(), nullptr);
    EXPECT_EQ(SceneIdRef(scene, 9).TryGetEntityData(), nullptr);
    EXPECT_EQ(SceneIdRef(nullptr, 1).TryGetEntityData(), nullptr);
}

TEST_F(SceneDataTest, TheSceneLoaderReadsTheSceneAssetAndItsLoadingPack) {
    auto scene = Item<RegularSceneData>(1);
    scene->scene = AssetReferenceScene(korv::Guid::NewGuid());
    scene->loadingPack = std::make_shared<BundlerLoadingPack>();
    const ISceneLoader& loader = *scene;
    EXPECT_EQ(loader.sceneAsset().assetGuid, scene->scene.assetGuid);
    EXPECT_EQ(loader.sceneLoadingPack(), scene->loadingPack);
}

TEST_F(SceneDataTest, SceneIdRefHashesWrapAndKeyUnorderedSets) {
    struct Case {
        std::int32_t itemId;  // 0: no scene
        std::int32_t id;
        std::int32_t hash;
    };
    // The hash is item id * 437 + id, wrapped to 32 bits: 2 and 5 give 879, while 0x7fffffff and 1
    // wrap to 2147483212. The expected values are computed unsigned because signed overflow is
    // undefined in C++.
    const Case cases[] = {
        {0, 7, 7},
        {0, -3, -3},
        {2, 5, 2 * 437 + 5},
        {0x7fffffff, 1, static_cast<std::int32_t>(0x7fffffffu * 437u + 1u)},
        {-5000000, INT_MIN, static_cast<std::int32_t>(static_cast<std::uint32_t>(-5000000) * 437u + 0x80000000u)},
    };
    for (const Case& c : cases) {
        const SceneIdRef ref(c.itemId == 0 ? nullptr : Item<RegularSceneData>(c.itemId), c.id);
        EXPECT_EQ(ref.GetHashCode(), c.hash) << c.itemId << " " << c.id;
    }

    auto scene = Item<RegularSceneData>(4);
    // Two separate scene objects with id 4 form the same key, so four entries collapse to three;
    // the reference without a scene stays distinct.
    const std::unordered_set<SceneIdRef> refs{{scene, 1}, {Item<RegularSceneData>(4), 1}, {scene, 2}, {nullptr, 1}};
    EXPECT_EQ(refs.size(), 3u);
    EXPECT_TRUE(refs.count({scene, 2}));
}

TEST_F(SceneDataTest, ActiveHomeSceneFollowsTheExperienceInEffect) {
    auto normalHome = Item<HomeSceneData>(1);
    normalHome->isDefault = true;
    auto npeHome = Item<HomeSceneData>(2);
    auto npe = Item<NewPlayerExperienceConfig>(3);
    npe->homeScene = npeHome;
    Load({normalHome, npeHome, npe});

    enum class Profile { None, WithoutFacts, Double };
    struct Case {
        Profile profile;
        bool npeSet;
        bool returnDefaultOnError;
        std::shared_ptr<HomeSceneData> expected;  // null: fails
    };
    // The error flag matters only without a profile, where it chooses between the default home and
    // an exception. A profile whose module lacks the facts still gets the default home. npeSet
    // needs Double, since scenes() dereferences the double.
    const Case cases[] = {
        {Profile::None, false, true, normalHome},
        {Profile::None, false, false, nullptr},
        {Profile::WithoutFacts, false, false, normalHome},
        {Profile::Double, false, false, normalHome},
        {Profile::Double, true, false, npeHome},
        {Profile::Double, true, true, npeHome},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that each case's profile is gone before the next case
        // starts.
        std::optional<testing::ScenesProfile> profile;
        if (c.profile != Profile::None) profile.emplace(c.profile == Profile::Double);
        if (c.npeSet) profile->scenes().npe = npe;
        if (c.expected) {
            EXPECT_EQ(HomeSceneData::GetActiveHomeScene(c.returnDefaultOnError), c.expected);
            continue;
        }
        try {
            HomeSceneData::GetActiveHomeScene(c.returnDefaultOnError);
            ADD_FAILURE() << "no profile and no default: expected a failure";
        } catch (const korv::InvalidOperationException& error) {
            EXPECT_EQ(std::string(error.what()), "Active home scene must be attached to a profile");
        }
    }
}

TEST_F(SceneDataTest, AccessTokenComesFromThePlayersProgressOfTheScene) {
    auto scene = Item<RegularSceneData>(1);
    auto otherScene = Item<RegularSceneData>(2);
    auto thirdScene = Item<RegularSceneData>(3);
    Load({scene, otherScene, thirdScene});
    EXPECT_EQ(scene->GetAccessToken(), nullptr);  // no profile

    testing::ScenesProfile profile;
    auto access = std::make_shared<ENodeSceneAccess>();
    profile.scenes().progress[scene->itemId].access = access;
    // Indexing the map creates a record with a null token. This differs from thirdScene, which has
    // no record at all, yet both must give null.
    profile.scenes().progress[otherScene->itemId];  // entered without a token
    EXPECT_EQ(scene->GetAccessToken(), static_cast<ISceneAccessToken*>(access.get()));
    EXPECT_EQ(otherScene->GetAccessToken(), nullptr);
    EXPECT_EQ(thirdScene->GetAccessToken(), nullptr);
}

TEST_F(SceneDataTest, PlayableObjectsAreComputedOnceAlsoWhenFirstAskedByManyThreads) {
    korv::BuildVersion::Server = false;
    RegularSceneData scene;
    scene.entities.resize(40);
    scene.fixedClouds.clouds = {
        {.flags = BasicCloudFlags::Playable, .objects = {SceneId{1}, SceneId{30}}},
        {.flags = BasicCloudFlags::Golden, .objects = {SceneId{2}, SceneId{30}}},  // not playable
    };
    scene.Init();
    std::vector<std::thread> threads;
    // Each thread writes only its own four elements, t * 4 to t * 4 + 3, so no lock is needed. A
    // vector<bool> would not do here, because its packed bits share memory between threads.
    std::vector<int> answers(8 * 4, -1);
    for (int t = 0; t < 8; ++t) {
        // t is captured by value because the loop changes it while earlier threads may still be
        // running.
        threads.emplace_back([&, t] {
            const std::int32_t ids[] = {1, 2, 30, 39};
            for (int i = 0; i < 4; ++i) answers[static_cast<std::size_t>(t * 4 + i)] = scene.ObjectHasGroups(ids[i]) ? 1 : 0;
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < 8; ++t) {
        // Object 30 lies in both clouds, and one playable cloud is enough. Object 2 is only in the
        // golden one, and 39, the last of the 40 positions, is in none.
        EXPECT_EQ((std::vector<int>(answers.begin() + t * 4, answers.begin() + t * 4 + 4)), (std::vector<int>{1, 0, 1, 0}));
    }
}

}  // namespace
}  // namespace tamrows::configs
