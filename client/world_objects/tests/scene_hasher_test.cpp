/*
 * Pins down what SceneHasher reads from a scene: the entity table in its order, ids and positions,
 * an obstacle's config and the scene record a behaviour carries. One test rebuilds the expected
 * hash by hand with Hasher; the other changes one input at a time and expects the hash to move and
 * then return. Both fill the table through ListEntities, because the hash follows that table.
 */
#include "client/world_objects/scene_hasher.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/world_objects/tests/support/obstacle_world.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/profile/hasher.h"

namespace tamrows::client {
namespace {

using engine::math::Vector3;

// A behaviour that carries a dynamite record as its scene data.
class DynamiteData final : public EntityBehaviour, public IHasSceneData<configs::SceneDynamiteData> {
public:
    // Hands out the record itself, so an edit or reset by the test shows in the next hash. Null
    // stands for no scene data.
    std::shared_ptr<configs::SceneDynamiteData> GetSceneData() const override { return record; }
    std::shared_ptr<configs::SceneDynamiteData> record;
};

// The scene's entity table names the placed objects, in the order given.
void ListEntities(GameScene& scene, const std::vector<EntityController*>& controllers) {
    // Clearing first makes the table hold exactly the given list, whatever placing the objects may
    // have added.
    scene.entities.clear();
    for (EntityController* controller : controllers) scene.entities.push_back({controller->id, controller});
}

TEST(SceneHasher, AnEmptySceneHashesToOneAndOneObstacleAddsItsIdPositionAndConfig) {
    testing::ObstacleWorld w;
    ListEntities(*w.scene, {});
    // 1 is the hash's starting value, and with no entities nothing is mixed into it.
    EXPECT_EQ(SceneHasher::GetSceneHash(*w.scene), 1);

    ObstacleBehaviour& rock = w.Obstacle("Rock", 3, 5, {}, Vector3{1.5f, 0, -2});
    ListEntities(*w.scene, {rock.controller()});
    // Starts from the same 1 and adds id, position and config id in that order.
    Hasher expected(1);
    expected.Add(3).Add(Vector3{1.5f, 0, -2}).Add(static_cast<std::int32_t>(rock.data->itemId));
    EXPECT_EQ(SceneHasher::GetSceneHash(*w.scene), expected.hash);
}

TEST(SceneHasher, EqualScenesHashEquallyAndEveryChangeTheHashReadsMovesIt) {
    // Two worlds built alike: two obstacles and an object with a dynamite record.
    struct Scene {
        testing::ObstacleWorld world;
        ObstacleBehaviour* rock = nullptr;
        ObstacleBehaviour* stump = nullptr;
        DynamiteData* dynamite = nullptr;
        Scene() {
            rock = &world.Obstacle("Rock", 1, 5, {}, Vector3{2, 0, 2});
            stump = &world.Obstacle("Stump", 2, 7, {}, Vector3{-3, 0, 4});
            dynamite = &world.Place<DynamiteData>("Dynamite", 4, nullptr, Vector3{0, 0, 6});
            dynamite->record = std::make_shared<configs::SceneDynamiteData>();
            dynamite->record->radius = 2.5f;
            List({rock, stump, dynamite});
        }
        void List(const std::vector<EntityBehaviour*>& behaviours) {
            std::vector<EntityController*> controllers;
            for (EntityBehaviour* behaviour : behaviours) controllers.push_back(behaviour->controller());
            ListEntities(*world.scene, controllers);
        }
        std::int32_t Hash() const { return SceneHasher::GetSceneHash(*world.scene); }
    };
    Scene a, b;
    const std::int32_t base = a.Hash();
    // The two worlds hold separate objects, so equal hashes show that values count and not
    // addresses.
    EXPECT_EQ(base, b.Hash());
    EXPECT_NE(base, 1);

    // The changes run one after another on the same world, so each undo must restore the hashed
    // values exactly or the following case starts from a wrong base.
    struct Change {
        const char* what;
        std::function<void(Scene&)> apply;
        std::function<void(Scene&)> undo;
    };
    auto otherRock = configs::testing::MakeItem<configs::ObstacleData>(99, "Boulder");
    // Taken from b because the changes are applied to b; undo puts this same config back.
    std::shared_ptr<configs::ObstacleData> rockData = b.rock->data;
    const Change changes[] = {
        {"an object moved", [](Scene& s) { s.stump->Owner().localPosition.x += 0.5f; },
         [](Scene& s) { s.stump->Owner().localPosition.x -= 0.5f; }},
        {"another obstacle config", [&](Scene& s) { s.rock->data = otherRock; }, [&](Scene& s) { s.rock->data = rockData; }},
        {"a scene record changed", [](Scene& s) { s.dynamite->record->radius = 3; }, [](Scene& s) { s.dynamite->record->radius = 2.5f; }},
        {"the scene record cleared", [](Scene& s) { s.dynamite->record.reset(); },
         [](Scene& s) {
             // A new record with the old radius must bring the old hash back, though it is a
             // different object.
             s.dynamite->record = std::make_shared<configs::SceneDynamiteData>();
             s.dynamite->record->radius = 2.5f;
         }},
        {"the table in another order", [](Scene& s) { s.List({s.stump, s.rock, s.dynamite}); },
         [](Scene& s) { s.List({s.rock, s.stump, s.dynamite}); }},
        {"an entity left out", [](Scene& s) { s.List({s.rock, s.dynamite}); }, [](Scene& s) { s.List({s.rock, s.stump, s.dynamite}); }},
    };
    for (const Change& change : changes) {
        change.apply(b);
        EXPECT_NE(b.Hash(), base) << change.what;
        change.undo(b);
        EXPECT_EQ(b.Hash(), base) << change.what;
    }

    // An entry whose controller is gone is passed over.
    b.world.scene->entities.push_back({SceneId{7}, nullptr});
    // Without a controller not even the id 7 enters the hash.
    EXPECT_EQ(b.Hash(), base);
}

}  // namespace
}  // namespace tamrows::client
