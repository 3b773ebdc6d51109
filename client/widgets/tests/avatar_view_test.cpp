/*
 * Drives one avatar view through a table of steps and checks after each one which sprite it shows
 * and how many pictures have been generated. Both sprite sources are hooks, replaced here by
 * lambdas that return local sprites, so comparing pointers tells the player's picture from a
 * generated one. The steps share a single view, so each starts from the state the last one left.
 */
#include "client/widgets/avatar_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/widgets/tests/support/widget_world.h"
#include "shared/configs/catalog/progression/clothing.h"

namespace tamrows::client::testing {
namespace {

class AvatarViewTest : public WidgetTest {
protected:
    // The hooks are static and hold lambdas that refer to locals of the test body, so they must be
    // emptied before another test could call them.
    ~AvatarViewTest() override { AvatarView::sprites = {}; }
};

TEST_F(AvatarViewTest, AvatarShowsTheGivenAvatarOrThePlayerAndWaitsWhileCulled) {
    const engine::render::Sprite player, generated;
    std::vector<const configs::AvatarBody*> generatedFor;
    AvatarView::sprites.playerAvatarSprite = [&] { return &player; };
    AvatarView::sprites.generateSpriteForAvatar = [&](const configs::AvatarBody& body) {
        generatedFor.push_back(&body);
        return &generated;
    };
    auto body = std::make_shared<const configs::AvatarBody>();
    auto& view = world.gui.Object("Avatar", &canvas).Add<AvatarView>();
    struct Step {
        const char* name;
        int action;  // 0 set none, 1 set the body, 2 cull, 3 uncull
        const engine::render::Sprite* shown;
        std::size_t generations;
    };
    // `generations` is a running total, not a count per step: it stays 1 through the cull and the
    // set while culled, then reaches 2 when the view is uncovered.
    const Step steps[] = {
        {"no avatar shows the player", 0, &player, 0},
        {"an avatar shows its picture", 1, &generated, 1},
        {"culling changes nothing", 2, &generated, 1},
        {"setting while culled shows the player, generating nothing", 1, &player, 1},
        {"visible again generates the avatar's picture", 3, &generated, 2},
        {"the current player", 0, &player, 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        switch (s.action) {
            case 0: view.SetCurrentPlayer(); break;
            case 1: view.setAvatar(body); break;
            case 2: view.OnCullStateChanged(true); break;
            default: view.OnCullStateChanged(false); break;
        }
        EXPECT_EQ(view.sprite, s.shown);
        EXPECT_EQ(generatedFor.size(), s.generations);
    }
    EXPECT_EQ(generatedFor.front(), body.get());
}

}  // namespace
}  // namespace tamrows::client::testing
