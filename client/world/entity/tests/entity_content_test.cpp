#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "client/characters_base/motion/character_animation_services.h"
#include "client/samples/sample_timed_entity.h"
#include "client/visuals/rendering/renderer_group.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/entity/tap_text_behaviour.h"
#include "client/world/game_scene.h"
#include "client/world/tests/support/world_object_stand_ins.h"
#include "client/world/world_types.h"
#include "engine/anim/anim_assets.h"
#include "engine/content/tree_reader.h"
#include "engine/core/tests/support/source_tree.h"
#include "engine/physics/shapes.h"
#include "engine/render/render_assets.h"

namespace tamrows::client {
namespace {

TEST(EntityContent, ObjectsOneToFiveOfTheHomeConfigAreEntitiesOfTheHomeScene) {
    const std::filesystem::path source = engine::testing::SourceTree();
    engine::content::ContentTypes types;
    // The Home scene's character is a skinned display with an animation player.
    engine::render::RegisterComponentTypes(types);
    engine::anim::RegisterComponentTypes(types);
    RegisterWorldTypes(types);
    // The Home scene's navigation.
    RegisterCharacterTypes(types);
    // The sample home's stand-in timed fields.
    RegisterSampleWorldTypes(types);
    testing::RegisterHomeWorldObjectStandIns(types);
    engine::core::ObjectTable table;
    const std::filesystem::path folder = std::filesystem::path(source) / "content" / "bundles" / "world_home";
    int scenes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".scene") continue;
        ++scenes;
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        const auto read = engine::content::ReadTree(types, text.str(), entry.path().filename().string(), table);
        EXPECT_TRUE(read.warnings.empty()) << (read.warnings.empty() ? "" : read.warnings[0]);
        ASSERT_EQ(read.roots.size(), 1u);
        const GameScene* root = read.roots[0]->Get<GameScene>();
        ASSERT_NE(root, nullptr);
        // The five clearables first, then the expansion block, the buildings on the grid with the
        // farm row (four more fields and the flower bed), the fox, the trader, the animals, the
        // trough, the plane, the mailbox, the order board, the cat bed, the cat and the tailor, then
        // the second workshop, the hearth, the mansion, the roulette, the expedition's bridge, the
        // ad chest and the partner promotion (an entity left out of the list is never attached).
        ASSERT_EQ(root->entities.size(), 34u);
        int tapTexts = 0;
        for (std::size_t i = 0; i < 5; ++i) {
            const EntityController* entity = root->entities[i].target.Get();
            ASSERT_NE(entity, nullptr);
            EXPECT_EQ(static_cast<std::int32_t>(root->entities[i].id), static_cast<std::int32_t>(i + 1));
            EXPECT_EQ(entity->id, root->entities[i].id);
            EXPECT_NE(entity->Owner().Get<engine::physics::FlatBox>(), nullptr);
            EXPECT_NE(entity->Owner().Get<RendererGroup>(), nullptr);
            EXPECT_EQ(entity->Owner().FindAllInChildren<EntityViewBase>(true).size(), 2u);
            EXPECT_NE(entity->defaultView.Get(), nullptr);
            if (entity->Owner().Get<TapTextBehaviour>() != nullptr) ++tapTexts;
        }
        EXPECT_EQ(tapTexts, 1);
        for (std::size_t i = 5; i < root->entities.size(); ++i) {
            const EntityController* entity = root->entities[i].target.Get();
            ASSERT_NE(entity, nullptr) << "entry " << i;
            EXPECT_EQ(entity->id, root->entities[i].id);
            EXPECT_NE(entity->Owner().Get<engine::physics::FlatBox>(), nullptr) << entity->Owner().name;
            EXPECT_NE(entity->Owner().Get<RendererGroup>(), nullptr) << entity->Owner().name;
            EXPECT_NE(entity->defaultView.Get(), nullptr) << entity->Owner().name;
        }
    }
    EXPECT_EQ(scenes, 1);
}

}  // namespace
}  // namespace tamrows::client
