/*
 * Taps a dynamite that stands in the scene and checks what its flow leaves behind when it is
 * armed, blown, declined or refused. Tap starts the flow without handing back a task, so the cases
 * pump frames and read the object, the locks and the sender; an error in the flow does not reach
 * the test. A blast takes two taps with frames between them, then enough frames for the delay of 3
 * seconds, then PlayNext for the answer of the rules.
 */
#include "client/world_objects/explosives/fixed_dynamite_behaviour.h"

#include <gtest/gtest.h>

#include <vector>

#include "client/kernel/user_global.h"
#include "client/visuals/content/obstacle_effect.h"
#include "client/world/entity/world_ui.h"
#include "client/world/world_controller.h"
#include "client/world/world_services.h"
#include "client/world_objects/explosives/tests/support/explosion_world.h"
#include "client/world_objects/tooltips/fixed_dynamite_confirm_tooltip.h"
#include "engine/particles/particle_emitter.h"
#include "shared/modules/home/scenes.h"

namespace tamrows::client::testing {
namespace {

// Ids index the scene's entity list, which Fixed extends to at least seven entries for this one;
// the rocks use 1 and 2.
constexpr std::int32_t kFixedId = 6;

std::vector<modules::Scenes::FixedDynamiteClear*> Blasts(const ExplosionWorld& w) {
    std::vector<modules::Scenes::FixedDynamiteClear*> found;
    for (const auto& request : w.sender->sent) {
        if (auto* blast = dynamic_cast<modules::Scenes::FixedDynamiteClear*>(request.get())) found.push_back(blast);
    }
    return found;
}

// A rock that never had an effect counts as not running, the same as one whose effect was stopped.
bool EffectRunning(const ObstacleBehaviour& obstacle) {
    const ObstacleEffect* effect = ExplosionWorld::EffectOf(obstacle);
    const auto* emitter = effect != nullptr ? effect->Owner().FindInChildren<engine::particles::ParticleEmitter>(true) : nullptr;
    return emitter != nullptr && emitter->playing();
}

// Matches on the dynamite the tooltip was opened for, so a tooltip of another object in the same
// container does not count. Null when there is no container or the tooltip has closed.
FixedDynamiteConfirmTooltip* OpenTooltip(const FixedDynamiteBehaviour& fixed) {
    WorldUIRoot* container = fixed.GetTooltipContainer();
    if (container == nullptr) return nullptr;
    for (auto* tooltip : container->Owner().FindAllInChildren<FixedDynamiteConfirmTooltip>(false)) {
        if (tooltip->dynamite.Get() == &fixed) return tooltip;
    }
    return nullptr;
}

// Two taps in a row: arming, then the blast.
void TapTwice(ExplosionWorld& w, FixedDynamiteBehaviour& fixed) {
    // The frames after the first tap let its flow arm the object and open the tooltip before the
    // second tap looks at Charged.
    for (int tap = 0; tap < 2; ++tap) {
        fixed.Tap(nullptr);
        w.Frames(3);
    }
}

void CloseWorldTooltips(ExplosionWorld& w) {
    WorldController::Instance()->CloseTooltips();
    w.Frames(3);
}

TEST(FixedDynamiteBehaviour, ASingleTapArmsAndHighlightsAndClosingTheTooltipDisarmsAndUnmarks) {
    ExplosionWorld w(5, {0});
    int halts = 0;
    WorldServices::Current().haltAvatar = [&] { ++halts; };
    auto& rock = w.Rock(1, 3, 1, {2, 0, 0});
    auto& fixed = w.Fixed(kFixedId, 0, {}, 5, 100, 10);
    EXPECT_TRUE(fixed.showTooltip) << "the price shows once spawned";

    fixed.Tap(nullptr);
    w.Frames(3);
    EXPECT_TRUE(fixed.Charged);
    EXPECT_EQ(halts, 1);
    EXPECT_EQ(w.TintOf(rock), &w.parameters->obstacleSelected);
    EXPECT_TRUE(EffectRunning(rock));
    ASSERT_NE(OpenTooltip(fixed), nullptr);

    CloseWorldTooltips(w);
    EXPECT_FALSE(fixed.Charged);
    EXPECT_EQ(OpenTooltip(fixed), nullptr);
    EXPECT_EQ(w.TintOf(rock), nullptr);
    EXPECT_FALSE(EffectRunning(rock));
    EXPECT_TRUE(Blasts(w).empty());
}

TEST(FixedDynamiteBehaviour, TheSecondTapBuysTheBlastWithTheLatestPreviewAndTheObjectIsGoneForGood) {
    struct Case {
        const char* name;
        bool rocks;
        std::vector<ObjectWithGroup> blast;
    };
    // Both rocks stand in cell 1, next to the open cell 0, and cost 3 each, well within the energy
    // of 100. Both are listed before cell 1 opens, since a cell with an uncleared obstacle stays
    // closed, and cell 2 follows.
    const std::vector<Case> cases = {
        {"obstacles around it", true, {{SceneId{1}, CloudId{1}}, {SceneId{2}, CloudId{1}}, {SceneId::None, CloudId{1}}, {SceneId::None, CloudId{2}}}},
        {"nothing left to clear", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExplosionWorld w(3, {0});
        w.SetCash(50);
        ObstacleBehaviour* first = c.rocks ? &w.Rock(1, 3, 1, {2, 0, 0}) : nullptr;
        auto& fixed = w.Fixed(kFixedId, 0, {}, 5, 100, 10);
        fixed.Tap(nullptr);
        w.Frames(3);
        // A rock that comes within reach between the taps is in the second preview.
        ObstacleBehaviour* second = c.rocks ? &w.Rock(2, 3, 1, {3, 0, 0}) : nullptr;
        fixed.Tap(nullptr);
        w.Frames(3);
        EXPECT_FALSE(fixed.Charged);
        EXPECT_FALSE(fixed.showTooltip) << "the price goes with the blast";
        EXPECT_TRUE(w.ScreenLocked());
        EXPECT_TRUE(fixed.explosionAnim.Get()->ActiveSelf());
        EXPECT_FALSE(fixed.unexplode.Get()->ActiveSelf());
        if (c.rocks) {
            EXPECT_EQ(first->controller()->locks(), 1);
            EXPECT_EQ(second->controller()->locks(), 1) << "the locks follow the latest preview";
        }
        EXPECT_TRUE(Blasts(w).empty()) << "not before the delay";
        // Three frames have gone by since the tap; these 185 carry the flow past its delay of 3
        // seconds.
        w.entities.world.Frames(185);
        const auto blasts = Blasts(w);
        ASSERT_EQ(blasts.size(), 1u);
        EXPECT_EQ(blasts[0]->dynamiteId, SceneId{kFixedId});
        EXPECT_EQ(blasts[0]->obstacles, c.blast);

        w.PlayNext();
        w.Frames(5);
        EXPECT_EQ(w.Cash(), 40) << "the price is paid whatever the blast reaches";
        EXPECT_TRUE(w.record->cleared[SceneId{kFixedId}]);
        // The behaviour can still be read here because the entity is unspawned, not destroyed.
        EXPECT_FALSE(fixed.controller()->spawned());
        EXPECT_FALSE(w.ScreenLocked());
        if (c.rocks) {
            EXPECT_TRUE(w.record->cleared[SceneId{2}]);
            EXPECT_EQ(first->controller()->locks(), 0);
            EXPECT_EQ(second->controller()->locks(), 0);
        }
        // A reload of the scene's clouds does not bring it back.
        w.ReloadClouds();
        // Asks for the state again on fresh clouds. The record has id 6 as cleared, so shouldSpawn
        // stays false.
        fixed.controller()->UpdateState();
        w.Frames(2);
        EXPECT_FALSE(fixed.controller()->spawned());
    }
}

TEST(FixedDynamiteBehaviour, DecliningTheCashLeavesThePriceAndTheObjectUnarmed) {
    ExplosionWorld w(3, {0});
    w.SetCash(50);
    int asked = 0;
    UserGlobal::Screens().cashSpendConfirmEnabled = [] { return true; };
    // Answers no at once and notes the amount asked for, which must be the object's own price of
    // 10.
    UserGlobal::Screens().confirmCash = [&](std::int32_t cash) {
        asked = cash;
        return korv::Task<bool>::FromResult(false);
    };
    auto& rock = w.Rock(1, 3, 1, {2, 0, 0});
    auto& fixed = w.Fixed(kFixedId, 0, {}, 5, 100, 10);
    TapTwice(w, fixed);
    EXPECT_EQ(asked, 10);
    EXPECT_FALSE(fixed.Charged);
    EXPECT_TRUE(fixed.showTooltip);
    EXPECT_TRUE(fixed.controller()->spawned());
    EXPECT_FALSE(w.ScreenLocked());
    EXPECT_EQ(rock.controller()->locks(), 0);
    // Long enough for the delay of 3 seconds to run out, so a request that was merely late would
    // show here.
    w.entities.world.Frames(200);
    EXPECT_TRUE(Blasts(w).empty());
    EXPECT_EQ(w.Cash(), 50);
}

TEST(FixedDynamiteBehaviour, ARefusedBlastLeavesEveryObstacleUnlocked) {
    ExplosionWorld w(3, {0});
    w.SetCash(50);
    auto& rock = w.Rock(1, 3, 1, {2, 0, 0});
    auto& fixed = w.Fixed(kFixedId, 0, {}, 5, 100, 10);
    TapTwice(w, fixed);
    EXPECT_EQ(rock.controller()->locks(), 1);
    w.entities.world.Frames(185);
    ASSERT_EQ(Blasts(w).size(), 1u);
    // Meanwhile the dynamite went off elsewhere: the rules refuse ("Dynamite already cleared").
    w.record->cleared.Set(SceneId{kFixedId}, true);
    w.PlayNext();
    w.Frames(5);
    EXPECT_EQ(rock.controller()->locks(), 0);
    EXPECT_FALSE(w.ScreenLocked());
    EXPECT_FALSE(w.record->cleared[SceneId{1}]);
    // The refused request takes nothing: the 50 stay whole, where an accepted blast leaves 40.
    EXPECT_EQ(w.Cash(), 50);
    // The arming tap's confirmation is closed, so its flow ends before the world goes.
    if (FixedDynamiteConfirmTooltip* tooltip = OpenTooltip(fixed)) tooltip->Close();
    w.entities.world.Frames(40, 0.1f);
}

}  // namespace
}  // namespace tamrows::client::testing
