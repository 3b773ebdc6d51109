#include "client/features/expeditions/minigames/minigame_hud_resource_progress.h"

#include <gtest/gtest.h>

#include "client/features/expeditions/minigames/tests/support/kit_level.h"
#include "client/gui/text/ltext.h"
#include "client/widgets/tests/support/read_component.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/ui_rect.h"

namespace tamrows::client {
namespace {

using testing::KitLevel;
using testing::Resource;

// A level whose HUD has one goal counter of 3 coins, built from an entry template with an icon,
// a text, a check mark and a bar.
class KitHud : public KitLevel {
protected:
    KitHud() {
        engine::core::SceneObject& panel = world.table().Create("Hud");
        engine::core::SceneObject& entryObject = world.table().Create("Entry", &panel);
        // Read as a scene file adds it, so the copies' references point at their own parts.
        auto& entry = testing::AddRead<MinigameHudResourceProgress>(entryObject);
        entry.icon = &world.table().Create("Icon", &entryObject).Add<engine::ui::SpriteImage>();
        entry.text = &world.table().Create("Text", &entryObject).Add<LText>();
        entry.check = &world.table().Create("Check", &entryObject);
        engine::core::SceneObject& barObject = world.table().Create("Bar", &entryObject);
        auto& bar = testing::AddRead<MinigameProgressBar>(barObject);
        bar.bar = &world.table().Create("Fill", &barObject).Add<engine::ui::UiRect>();
        entry.bar = &bar;
        level->awards.view = &entry;
        level->hudResources = {{coin, 3}};
        (void)level->StartInternal(bridge, "A");
        hud = level->awards.Elements().at(0);
    }

    std::shared_ptr<MinigameResource> coin = Resource(false);
    MinigameHudResourceProgress* hud = nullptr;
};

TEST_F(KitHud, AwardsFlyToTheCounterWhichShowsProgressUntilTheGoalThenTheCheckMark) {
    struct Step {
        std::int32_t award;
        std::int32_t current;
        bool textShown, checkShown;
    };
    // Later increases past the goal only refresh: the text stays hidden.
    const Step steps[] = {{0, 0, true, false}, {2, 2, true, false}, {1, 3, false, true}, {4, 7, false, true}};
    int pops = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.current);
        if (step.award > 0) {
            level->Award({coin, step.award}, &level->Owner());
            ++pops;
            EXPECT_EQ(bridge->flyTargets.back(), &hud->icon->Owner());
        }
        world.Frames(30);
        EXPECT_EQ(hud->current(), step.current);
        EXPECT_EQ(hud->max(), 3);
        EXPECT_EQ(hud->text->Owner().ActiveSelf(), step.textShown);
        EXPECT_EQ(hud->check->ActiveSelf(), step.checkShown);
        EXPECT_EQ(bridge->pops, pops);
    }
    // The bar's smoothing ends exactly on the goal fraction.
    world.Frames(120);
    EXPECT_FLOAT_EQ(hud->bar->floatProgress(), 7.0f / 3.0f);
}

}  // namespace
}  // namespace tamrows::client
