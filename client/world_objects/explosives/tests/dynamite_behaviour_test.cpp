/*
 * Takes the placed dynamite from purchase to blast, with the player's steps replaced by calls on
 * ExplosionWorld. PlaceRegularDynamiteFlow runs as a task that waits on the stubbed position tool;
 * Confirm or Cancel answers it, and frames are pumped by hand so that marks, locks and active
 * objects can be read between stages. Requests gather in the sender until PlayNext lets the rules
 * answer, so a case can change the profile between sending and answering. A flow has to end before
 * its world goes.
 */
#include "client/world_objects/explosives/dynamite_behaviour.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/visuals/content/obstacle_effect.h"
#include "client/visuals/rendering/renderer_group.h"
#include "client/world/world_services.h"
#include "client/world_objects/explosives/detail/blast_steps.h"
#include "client/world_objects/explosives/tests/support/explosion_world.h"
#include "engine/particles/particle_emitter.h"
#include "shared/modules/home/scenes.h"

namespace tamrows::client::testing {
namespace {

// Picks one request type out of what was sent, in sending order. The pointers are borrowed from
// the sender, so they hold only as long as it keeps the requests.
std::vector<modules::Scenes::DynamiteClear*> Blasts(const ExplosionWorld& w) {
    std::vector<modules::Scenes::DynamiteClear*> found;
    for (const auto& request : w.sender->sent) {
        if (auto* blast = dynamic_cast<modules::Scenes::DynamiteClear*>(request.get())) found.push_back(blast);
    }
    return found;
}

// A missing effect, an effect without an emitter and a stopped emitter all give false, so a false
// result says only that nothing plays, not whether the effect object is still there.
bool EmitterPlaying(const ObstacleEffect* effect) {
    if (effect == nullptr) return false;
    const auto* emitter = effect->Owner().FindInChildren<engine::particles::ParticleEmitter>(true);
    return emitter != nullptr && emitter->playing();
}

// The purchase stub counts the call and returns the preset answer but adds no item. The bought row
// therefore still owns none when the tool opens: the flow goes by the answer, not by a second look
// at the inventory.
TEST(DynamiteBehaviour, ThePurchaseOpensOnlyWithNoneOwnedAndADeclinedOneCreatesNoObject) {
    struct Case {
        const char* name;
        std::int32_t owned;
        bool bought;
        int purchases;
        int toolOpened;
    };
    const std::vector<Case> cases = {
        {"none owned, declined", 0, false, 1, 0},
        {"none owned, bought", 0, true, 1, 1},
        {"one owned", 1, false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExplosionWorld w(3, {0});
        w.SetDynamites(c.owned);
        w.purchaseAnswer = c.bought;
        auto flow = DynamiteBehaviour::PlaceRegularDynamiteFlow();
        w.Frames(2);
        EXPECT_EQ(w.purchases, c.purchases);
        EXPECT_EQ(w.toolOpened, c.toolOpened);
        EXPECT_EQ(w.DynamiteObjects().size(), static_cast<std::size_t>(c.toolOpened));
        if (c.toolOpened > 0) {
            // A cancelled tool destroys the object and sends nothing.
            w.Cancel();
            w.Frames(2);
        }
        EXPECT_TRUE(flow.IsCompleted());
        EXPECT_TRUE(w.DynamiteObjects().empty());
        EXPECT_TRUE(w.sender->sent.empty());
    }
}

// Walks the preview along x past rocks at 3 and 8. From the origin they are 3 and 8 away and only
// the first is marked; from 5 they are 2 and 3 away and both are; from 11 they are 8 and 3 away
// and only the second is.
TEST(DynamiteBehaviour, MovingThePreviewMarksAndUnmarksObstaclesAndAnInvalidSpotTintsTheDynamite) {
    ExplosionWorld w(5, {0, 1, 2});
    auto& near = w.Rock(1, 3, 1, {3, 0, 0});
    auto& far = w.Rock(2, 3, 2, {8, 0, 0});
    w.SetDynamites(1);
    auto flow = DynamiteBehaviour::PlaceRegularDynamiteFlow();
    w.Frames(2);
    ASSERT_NE(w.editing, nullptr);
    auto* dynamite = dynamic_cast<DynamiteBehaviour*>(w.editing);
    ASSERT_NE(dynamite, nullptr);
    const RendererGroupEffectTemplate* selected = &w.parameters->obstacleSelected;

    // The tool placed it at the origin: only the near rock is within reach.
    EXPECT_EQ(w.TintOf(near), selected);
    EXPECT_EQ(w.TintOf(far), nullptr);
    // Kept for the pointer comparison after the next move, which tells a reused effect from a
    // fresh copy.
    ObstacleEffect* nearEffect = ExplosionWorld::EffectOf(near);
    ASSERT_NE(nearEffect, nullptr);
    EXPECT_TRUE(EmitterPlaying(nearEffect));
    EXPECT_EQ(ExplosionWorld::EffectOf(far), nullptr);

    // Both within reach: the near rock keeps its running effect, the far one gets its own.
    dynamite->UpdatePosition({5, 0, 0}, nullptr);
    w.Frames();
    EXPECT_EQ(ExplosionWorld::EffectOf(near), nearEffect) << "no new effect for a rock that stays marked";
    EXPECT_TRUE(EmitterPlaying(nearEffect));
    EXPECT_EQ(w.TintOf(far), selected);
    EXPECT_TRUE(EmitterPlaying(ExplosionWorld::EffectOf(far)));
    EXPECT_EQ(dynamite->markedCandidates.size(), 2u);

    // The near rock leaves the preview: its tint goes and its effect stops.
    dynamite->UpdatePosition({11, 0, 0}, nullptr);
    w.Frames();
    EXPECT_EQ(w.TintOf(near), nullptr);
    EXPECT_FALSE(EmitterPlaying(ExplosionWorld::EffectOf(near)));
    EXPECT_EQ(w.TintOf(far), selected);
    ASSERT_EQ(dynamite->markedCandidates.size(), 1u);
    EXPECT_EQ(dynamite->markedCandidates[0].Get(), &far);

    // On a rock the spot is not clear: the dynamite is tinted and the tool may not confirm.
    RendererGroup* own = dynamite->rendererGroup.Get();
    ASSERT_NE(own, nullptr);
    EXPECT_FALSE(dynamite->UpdatePosition({8, 0, 0}, nullptr));
    EXPECT_EQ(own->currentEffect(), &w.parameters->cantPlace);
    ClientCloud* cloud = nullptr;
    const engine::math::Vector3 open = w.scene->clouds().clientClouds.at(0).cloudPosition;
    // Checked apart from the dynamite first, so that a failure below points at the tint or the
    // returned value and not at a badly chosen spot.
    ASSERT_TRUE(w.scene->PositionClear(open, nullptr, 0.3f, cloud)) << "the open cell's centre is a clear spot";
    EXPECT_TRUE(dynamite->UpdatePosition(open, nullptr));
    EXPECT_EQ(own->currentEffect(), nullptr);
    w.Cancel();
    w.entities.world.Run(std::move(flow));
}

// Cell 3 borders only cells 2 and 4, both closed, so the rock is not next to an open cell and the
// blast list comes out empty. That is found on confirming, before an item is spent or a request
// sent.
TEST(DynamiteBehaviour, AimingAtObstaclesBehindClosedFogHighlightsThemButConfirmingShowsTheMessageBox) {
    ExplosionWorld w(5, {0});
    auto& hidden = w.Rock(3, 2, 3, {2, 0, 0});
    w.SetDynamites(1);
    auto flow = DynamiteBehaviour::PlaceRegularDynamiteFlow();
    w.Frames(2);
    EXPECT_EQ(w.TintOf(hidden), &w.parameters->obstacleSelected) << "the preview ignores the fog";
    w.Confirm({});
    w.Frames(3);
    w.entities.world.Run(std::move(flow));
    EXPECT_EQ(w.MessageShown(), std::optional<std::string>("Warning: Нечего взрывать"));
    EXPECT_TRUE(Blasts(w).empty());
    EXPECT_EQ(w.Dynamites(), 1) << "the item is not spent";
    EXPECT_TRUE(w.DynamiteObjects().empty());
    EXPECT_EQ(w.TintOf(hidden), nullptr);
    EXPECT_FALSE(w.ScreenLocked());
}

TEST(DynamiteBehaviour, AConfirmedBlastSendsTheListAfterTheDelayAndTheRulesClearWhatItReaches) {
    ExplosionWorld w(5, {0});
    int halts = 0;
    WorldServices::Current().haltAvatar = [&] { ++halts; };
    auto& first = w.Rock<HookedObstacle>(1, 3, 1, {2, 0, 0});
    auto& second = w.Rock<HookedObstacle>(2, 3, 2, {3.5f, 0, 0});
    w.SetDynamites(1);
    auto flow = DynamiteBehaviour::PlaceRegularDynamiteFlow();
    w.Frames(2);
    w.Confirm({});
    // The world does not reset editing when the tool closes, so it still names the object. That
    // holds here because the flow is waiting out the delay; once the object is destroyed the
    // pointer must not be used.
    auto* dynamite = dynamic_cast<DynamiteBehaviour*>(w.editing);
    ASSERT_NE(dynamite, nullptr);

    EXPECT_EQ(halts, 1) << "the excavation queue is emptied";
    EXPECT_TRUE(dynamite->explosion.Get()->ActiveSelf());
    EXPECT_FALSE(dynamite->unexploded.Get()->ActiveSelf());
    EXPECT_TRUE(w.ScreenLocked());
    EXPECT_EQ(first.controller()->locks(), 1);
    EXPECT_EQ(second.controller()->locks(), 1);
    // Confirm has already run two frames, so the request is expected after frame 172 and no later
    // than frame 187.
    w.entities.world.Frames(170);
    EXPECT_TRUE(Blasts(w).empty()) << "not before the delay";
    w.entities.world.Frames(15);
    const auto blasts = Blasts(w);
    ASSERT_EQ(blasts.size(), 1u);
    // The second rock is reached only once the first one's cell is open.
    const std::vector<ObjectWithGroup> expected = {{SceneId{1}, CloudId{1}}, {SceneId::None, CloudId{1}}, {SceneId{2}, CloudId{2}},
                                                   {SceneId::None, CloudId{2}}, {SceneId::None, CloudId{3}}, {SceneId::None, CloudId{4}}};
    // Order counts as well as content. Rock 1 clears and cell 1 opens, which brings rock 2 within
    // reach; it clears, cell 2 opens, and cells 3 and 4, where no rock was placed, follow one
    // after the other.
    EXPECT_EQ(blasts[0]->obstacles, expected);

    w.PlayNext();
    w.entities.world.Run(std::move(flow));
    EXPECT_TRUE(w.record->cleared[SceneId{1}]);
    EXPECT_TRUE(w.record->cleared[SceneId{2}]);
    EXPECT_TRUE(w.record->groups[CloudId{4}]);
    EXPECT_EQ(w.Dynamites(), 0);
    EXPECT_EQ(first.hooks, std::vector<std::string>{"cleared auto"});
    EXPECT_EQ(second.hooks, std::vector<std::string>{"cleared auto"});
    EXPECT_EQ(first.controller()->locks(), 0);
    EXPECT_EQ(second.controller()->locks(), 0);
    EXPECT_FALSE(w.ScreenLocked());
    ASSERT_EQ(w.DynamiteObjects().size(), 1u) << "the explosion stays on show";
    // The flow is over, so the timed life is what is left to remove the object; 70 frames outlast
    // its time of 1.
    w.entities.world.Frames(70);
    EXPECT_TRUE(w.DynamiteObjects().empty()) << "the template's timed life removes it";
}

TEST(DynamiteBehaviour, ARefusedBlastReleasesEveryLockAndDestroysTheDynamite) {
    ExplosionWorld w(3, {0});
    auto& rock = w.Rock(1, 3, 1, {2, 0, 0});
    w.SetDynamites(1);
    auto flow = DynamiteBehaviour::PlaceRegularDynamiteFlow();
    w.Frames(2);
    w.Confirm({});
    w.entities.world.Frames(190);
    ASSERT_EQ(Blasts(w).size(), 1u);
    EXPECT_EQ(rock.controller()->locks(), 1);
    // The item went meanwhile: the rules refuse to spend it.
    w.SetDynamites(0);
    w.PlayNext();
    // Run passes the flow's exception on to the caller. The checks after it show that locks,
    // screen and object are released on this path too.
    EXPECT_ANY_THROW(w.entities.world.Run(std::move(flow))) << "the refusal ends the flow";
    w.Frames(2);
    EXPECT_EQ(rock.controller()->locks(), 0);
    EXPECT_FALSE(w.ScreenLocked());
    EXPECT_TRUE(w.DynamiteObjects().empty());
    EXPECT_FALSE(w.record->cleared[SceneId{1}]);
}

TEST(DynamiteBehaviour, AMarkedObstacleDestroyedBeforeTheBlastIsSkippedWhenLockingAndUnlocking) {
    ExplosionWorld w(3, {0});
    auto& kept = w.Rock(1, 3, 1, {2, 0, 0});
    auto& gone = w.Rock(2, 3, 1, {3, 0, 0});
    w.SetDynamites(1);
    auto flow = DynamiteBehaviour::PlaceRegularDynamiteFlow();
    w.Frames(2);
    auto* dynamite = dynamic_cast<DynamiteBehaviour*>(w.editing);
    ASSERT_NE(dynamite, nullptr);
    ASSERT_EQ(dynamite->markedCandidates.size(), 2u);
    // From here on gone is a dangling reference, and only kept may be read.
    w.entities.world.table().Destroy(&gone.controller()->Owner());
    w.Frames(2);
    // Confirmed where it stands: the last preview still names the destroyed rock.
    w.Confirm({}, false);
    EXPECT_EQ(kept.controller()->locks(), 1);
    w.entities.world.Frames(190);
    ASSERT_EQ(Blasts(w).size(), 1u);
    w.PlayNext();
    w.entities.world.Run(std::move(flow));
    EXPECT_EQ(kept.controller()->locks(), 0);
    EXPECT_TRUE(w.record->cleared[SceneId{1}]);
}

// Id 7 has rewards but no entity in the scene. Rock 1 is not cleared in the record, and its hook
// reports "partial" where a full clear reports "cleared auto".
TEST(DynamiteBehaviour, RewardsOfAnIdWithoutAnEntityAreSkippedAndTheOthersReact) {
    ExplosionWorld w(3, {0, 1});
    auto& rock = w.Rock<HookedObstacle>(1, 3, 1, {2, 0, 0});
    modules::Scenes::RewardsPerObjectResponse answer;
    answer.entityRewards.Set(SceneId{7}, {});
    answer.entityRewards.Set(SceneId{1}, {});
    detail::DropEntityRewards(w.scene, answer);
    EXPECT_EQ(rock.hooks, std::vector<std::string>{"partial"});
}

}  // namespace
}  // namespace tamrows::client::testing
