/*
 * Checks the icon that floats over an entity, from its spawn to its automatic closing. The fixture
 * installs a global content that names a template and a loader that hands out the fixture's own
 * object for it. SpawnFloatingIcon can then be called directly, and the tests look at the icon it
 * returns and at the entity's current UI content.
 */
#include "client/widgets/tooltips/floating_icon.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/widgets/tests/support/read_component.h"
#include "client/visuals/content/global_content.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/entity/tests/support/entity_world.h"
#include "client/world/entity/world_ui.h"

namespace tamrows::client::testing {
namespace {

// An entity world whose global content has a floating-icon template, loaded at once.
class FloatingIconTest : public ::testing::Test {
protected:
    FloatingIconTest() {
        templ.SetActive(false);
        templIcon = &AddRead<FloatingIcon>(templ);
        templIcon->icon = &w.world.table().Create("Image", &templ).Add<engine::ui::SpriteImage>();
        auto content = std::make_shared<GlobalContent>();
        content->floatingIcon = ObjectTemplateReference(korv::Guid::Parse("00000000-0000-0000-0000-000000000f10"));
        AssetLoading::SetLoader([this](const korv::Guid&, std::type_index, bool) {
            // The inner pointer owns nothing, so the result points at templ without ever deleting
            // it; the object stays with the world. FromResult makes the task complete from the
            // start, which lets a spawn return its icon in the same call.
            return korv::Task<std::shared_ptr<void>>::FromResult(std::shared_ptr<void>(std::shared_ptr<void>(), &templ));
        });
        GlobalContent::Install(content);
    }
    // All three are static and would reach into the next test: the loader captures this fixture,
    // and a test's animation callback may capture its locals.
    ~FloatingIconTest() override {
        GlobalContent::Install(nullptr);
        AssetLoading::SetLoader({});
        FloatingIcon::playCharacterAnimation = {};
    }

    EntityWorld w;
    engine::core::SceneObject& templ = w.world.table().Create("Floating icon template");
    FloatingIcon* templIcon = nullptr;
};

TEST_F(FloatingIconTest, ASpawnReplacesTheEntitysContentAndClosesAfterFiveSeconds) {
    std::vector<std::int32_t> animations;
    FloatingIcon::playCharacterAnimation = [&](EntityController&, std::int32_t animation) { animations.push_back(animation); };
    EntityController& entity = w.Entity("Farm", SceneId{7});
    w.Attach(entity);
    w.world.Frames();
    // The sprites are compared by address alone, so two default ones are enough to tell the first
    // spawn from the second.
    const engine::render::Sprite first, second;
    FloatingIcon* shown = FloatingIcon::SpawnFloatingIcon(entity, &first, 0);
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown, templIcon);
    EXPECT_EQ(shown->icon->sprite, &first);
    EXPECT_NE(&shown->icon->Owner(), &templIcon->icon->Owner()) << "the copy shows its own image";
    EXPECT_EQ(entity.ui().content(), shown);
    FloatingIcon* replaced = FloatingIcon::SpawnFloatingIcon(entity, &second, 3);
    EXPECT_EQ(replaced, shown) << "the same template's instance is kept and shown again";
    EXPECT_EQ(replaced->icon->sprite, &second);
    EXPECT_EQ(animations, (std::vector<std::int32_t>{0, 3})) << "every spawn asks the character, animation 0 included";

    struct Step {
        float seconds;
        bool open;
    };
    // 18 steps of 0.25 s make 4.5 s, still short of five; 4 more make 5.5 s, past it. The time
    // runs from the second spawn.
    const Step steps[] = {{4.5f, true}, {1.0f, false}};
    engine::core::ObjectRef<FloatingIcon> held = replaced;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.seconds);
        for (float t = 0; t < s.seconds; t += 0.25f) w.world.Frames(1, 0.25f);
        w.world.Frames(3);
        EXPECT_EQ(held.Get() != nullptr && !held->closing, s.open);
    }
}

TEST_F(FloatingIconTest, NoTemplateGivesNone) {
    // Replaces the fixture's content with one whose floatingIcon was not set. The spawn has to
    // return null and leave the entity's content empty.
    GlobalContent::Install(std::make_shared<GlobalContent>());
    EntityController& entity = w.Entity("Farm", SceneId{7});
    w.Attach(entity);
    w.world.Frames();
    EXPECT_EQ(FloatingIcon::SpawnFloatingIcon(entity, nullptr, 0), nullptr);
    EXPECT_EQ(entity.ui().content(), nullptr);
}

}  // namespace
}  // namespace tamrows::client::testing
