/*
 * These tests cover how an entity's visible part changes from one view to another, and the
 * components that influence this. EntityPart can show an existing object, which it switches on and
 * off, or an instance of a loaded template, which it owns and destroys. Loads finish late, changes
 * may wait for the player, and animated changes overlap, so most checks concern which request wins
 * and when the old view goes. The others cover transparent cloud areas, linked outside objects and
 * spawn conditions.
 */
#include "client/world/entity/entity_part.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "client/gui/core/bundler_image_utils.h"
#include "client/visuals/content/state_animation.h"
#include "client/world/entity/entity_views.h"
#include "client/world/entity/tests/support/entity_world.h"
#include "client/world/world_services.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/framework/core/guid.h"
#include "engine/anim/clip.h"
#include "shared/profile/asset_reference.h"

namespace tamrows::client {
namespace {

using testing::EntityWorld;

// A template loader whose loads finish when the test says so.
class PendingLoads {
public:
    // Replaces the global template loader. Each request gets a task that stays pending, and its
    // source is stored under the guid so that Finish can complete it later, in whatever order a
    // test needs. The tests give each template its own guid, because emplace keeps the first entry
    // for a key.
    PendingLoads() {
        AssetLoading::SetLoader([this](const korv::Guid& guid, std::type_index, bool) {
            korv::TaskCompletionSource<std::shared_ptr<void>> source;
            sources.emplace(guid.ToString(), source);
            return source.GetTask();
        });
    }
    // The installed loader captures this object, so it has to be removed before the object goes
    // away.
    ~PendingLoads() { AssetLoading::SetLoader({}); }
    // Completes the load for this reference. The part must have requested it first, otherwise the
    // assertion fails and no result is set.
    void Finish(const ObjectTemplateReference& reference, engine::core::SceneObject& templ) {
        auto found = sources.find(reference.guid());
        ASSERT_NE(found, sources.end());
        // The table owns the template: the loaded pointer does not.
        found->second.SetResult(std::shared_ptr<void>(std::shared_ptr<void>(), &templ));
    }
    std::map<std::string, korv::TaskCompletionSource<std::shared_ptr<void>>> sources;
};

ObjectTemplateReference Reference(const char* guid) {
    ObjectTemplateReference reference;
    reference.assetGuid = korv::Guid::Parse(guid);
    return reference;
}

// Makes an inactive object to serve as a loaded template. The instance shown by a part carries the
// same name, which is how the tests tell which template won.
engine::core::SceneObject& Template(EntityWorld& w, const std::string& name) {
    engine::core::SceneObject& object = w.world.table().Create(name);
    object.SetActive(false);
    return object;
}

// The loads finish in the opposite order to the requests. "Second" arrives first and is shown;
// "First" arrives late and must be dropped, since its request was already replaced. One change
// notification confirms that the late result was not shown even briefly.
TEST(EntityPart, OfTwoQuickTemplateRequestsOnlyTheSecondIsShown) {
    EntityWorld w;
    PendingLoads loads;
    engine::core::SceneObject& holder = w.world.table().Create("Holder", w.root);
    EntityPart part(holder, nullptr, {});
    int changes = 0;
    korv::Subscription watching = part.AddViewChanged([&] { ++changes; });
    const ObjectTemplateReference first = Reference("6b1f0e2a9c4d4e8f8a7b3c2d1e0f9b01");
    const ObjectTemplateReference second = Reference("6b1f0e2a9c4d4e8f8a7b3c2d1e0f9b02");
    part.SetView(first, false, false);
    part.SetView(second, false, false);
    loads.Finish(second, Template(w, "Second"));
    loads.Finish(first, Template(w, "First"));
    ASSERT_NE(part.asset(), nullptr);
    EXPECT_EQ(part.asset()->name, "Second");
    EXPECT_TRUE(part.temporaryAsset());
    EXPECT_EQ(changes, 1);

    // The shown template again while another load is pending: the pending one is dropped.
    const ObjectTemplateReference third = Reference("6b1f0e2a9c4d4e8f8a7b3c2d1e0f9b03");
    part.SetView(third, false, false);
    part.SetView(second, false, false);
    loads.Finish(third, Template(w, "Third"));
    EXPECT_EQ(part.asset()->name, "Second");
}

// Ownership decides what happens to a replaced view. Objects passed in belong to the caller and
// may be shown again, as viewA is at the end, while a template instance belongs to the part and
// would otherwise pile up.
TEST(EntityPart, AReplacedTemplateInstanceIsDestroyedAndAReplacedViewObjectOnlyDeactivated) {
    EntityWorld w;
    PendingLoads loads;
    engine::core::SceneObject& holder = w.world.table().Create("Holder", w.root);
    engine::core::SceneObject& viewA = w.world.table().Create("A", &holder);
    engine::core::SceneObject& viewB = w.world.table().Create("B", &holder);
    EntityPart part(holder, nullptr, {});
    part.SetView(&viewA, false, false);
    part.SetView(&viewB, false, false);
    EXPECT_FALSE(viewA.ActiveSelf());
    EXPECT_TRUE(viewA.IsAlive()) << "a view object is only deactivated";
    EXPECT_TRUE(viewB.ActiveSelf());

    const ObjectTemplateReference reference = Reference("6b1f0e2a9c4d4e8f8a7b3c2d1e0f9b04");
    part.SetView(reference, false, false);
    loads.Finish(reference, Template(w, "Copy"));
    // This reference gives null once its object is destroyed, so it can be asked after the
    // instance is gone, when a plain pointer could not.
    engine::core::ObjectRef<engine::core::SceneObject> instance(part.asset());
    ASSERT_NE(instance.Get(), nullptr);
    part.SetView(&viewA, false, false);
    // The destruction is complete by the end of the next frame, so one frame has to run before the
    // check.
    w.world.Frames(1);
    EXPECT_EQ(instance.Get(), nullptr) << "a template instance is destroyed";
    EXPECT_TRUE(viewA.ActiveSelf());
}

// A change is held back when three things meet: the mode is Animate, the new view waits for the
// player, and the popup queue is busy. The other modes or a view without the flag apply it at
// once.
TEST(EntityPart, AChangeToAViewThatWaitsForThePlayerWaitsWhileThePopupQueueIsBusy) {
    struct Case {
        UpdateViewMode mode;
        bool waitForPlayer;
        bool appliedAtOnce;
    };
    const Case cases[] = {
        {UpdateViewMode::Animate, true, false},
        {UpdateViewMode::AnimateAsPlayer, true, true},
        {UpdateViewMode::Instant, true, true},
        {UpdateViewMode::Animate, false, true},
    };
    for (const Case& c : cases) {
        EntityWorld w;
        // The deferral depends on this precondition. With a free queue the first row would have no
        // reason to wait.
        ASSERT_FALSE(AutoScreens::free()) << "no main screen: the queue is busy";
        EntityController& entity = w.Entity("Statue", SceneId{2});
        EntityViewBase& before = w.View(entity, "Before");
        EntityViewBase& after = w.View(entity, "After");
        after.waitForPlayerToActivate = c.waitForPlayer;
        entity.defaultView = &before;
        w.Attach(entity);
        entity.UpdateMainView("After", c.mode);
        EXPECT_EQ(after.Owner().ActiveSelf(), c.appliedAtOnce);
        EXPECT_EQ(entity.mainPart().hasDeferredChange(), !c.appliedAtOnce);
        // Releases a held change. In the rows where the change was already applied, the result
        // must stay the same.
        entity.RefreshAsPlayerActive();
        EXPECT_TRUE(after.Owner().ActiveSelf());
        EXPECT_FALSE(before.Owner().ActiveSelf());
    }
}

TEST(EntityPart, ATransparentCloudsAreaNeedsThreeBorderPoints) {
    EntityWorld w;
    engine::core::SceneObject& object = w.world.table().Create("Area", w.root);
    TransparentCloudsArea& area = object.Add<TransparentCloudsArea>();
    struct Case {
        std::vector<engine::math::Vector2> border;
        engine::math::Vector3 position;
        bool inside;
    };
    // Two points enclose nothing, so even (-1, -1), which is itself a border point, is outside. In
    // the raised row, y = 2 moves the flat position to 0 − 1.73·2 ≈ −3.46, below the border's −2.
    // In the last row x = 3 lies beyond 2.
    const Case cases[] = {
        {{{-1, -1}, {1, 1}}, {0, 0, 0}, false},
        {{{-1, -1}, {1, 1}}, {-1, 0, -1}, false},
        {{{-2, -2}, {-2, 2}, {2, 2}, {2, -2}}, {0, 0, 0}, true},
        // Raised points sit lower on the flat map: (x, z − √3·y).
        {{{-2, -2}, {-2, 2}, {2, 2}, {2, -2}}, {0, 2, 0}, false},
        {{{-2, -2}, {-2, 2}, {2, 2}, {2, -2}}, {3, 0, 0}, false},
    };
    for (const Case& c : cases) {
        // The same area is reused with a new border for each row, so IsInside has to work from the
        // current points.
        area.border = c.border;
        EXPECT_EQ(area.IsInside(c.position), c.inside) << c.border.size() << " points";
    }
    EXPECT_EQ(w.clouds.areas, (std::vector<TransparentCloudsArea*>{&area})) << "registered with the scene's clouds when created";
}

// Migration rewrites the border from world to local coordinates. The answers for fixed world
// points must not change, or existing areas would cover different ground afterwards.
TEST(EntityPart, MigratingATransparentCloudsAreaKeepsWhichGroundPointsAreInside) {
    EntityWorld w;
    engine::core::SceneObject& object = w.world.table().Create("Area", w.root);
    // The object stands on the border's first corner (5, 3), so that corner becomes the local
    // origin. Together with the turn below, this makes the migration account for both position and
    // rotation.
    object.SetPosition({5, 0, 3});
    object.SetRotation(engine::math::Quaternion::FromEuler(0, 90, 0));
    TransparentCloudsArea& area = object.Add<TransparentCloudsArea>();
    area.border = {{5, 3}, {9, 3}, {9, 5}, {5, 5}};
    // The border covers x from 5 to 9 and z from 3 to 5. Two probes lie inside; the others miss by
    // x = 4, x = 10, z = 6 and z = 2.9, one on each side.
    const engine::math::Vector3 probes[] = {{6, 0, 4}, {8.5f, 0, 4.5f}, {4, 0, 4}, {10, 0, 4}, {6, 0, 6}, {7, 0, 2.9f}};
    std::vector<bool> before;
    for (const engine::math::Vector3& p : probes) before.push_back(area.IsInside(p));
    EXPECT_EQ(before, (std::vector<bool>{true, true, false, false, false, false}));

    area.Migrate();
    ASSERT_TRUE(area.localArea);
    std::vector<bool> after;
    for (const engine::math::Vector3& p : probes) after.push_back(area.IsInside(p));
    EXPECT_EQ(after, before);
    // The world point (9, 0, 3) lies 4 along world x from the area; the area's 90° turn carries
    // its local +z to world +x, so the point becomes the flat local point (0, 4).
    EXPECT_NEAR(area.border[1].x, 0, 1e-4f);
    EXPECT_NEAR(area.border[1].y, 4, 1e-4f);

    const std::vector<engine::math::Vector2> migrated = area.border;
    // Running it again must change nothing. Converting points that are already local would shift
    // and turn them a second time.
    area.Migrate();
    EXPECT_EQ(area.border, migrated) << "a local border is left alone";
}

TEST(EntityPart, ActivateExternalObjectsSwitchesWithItsObject) {
    EntityWorld w;
    engine::core::SceneObject& outside = w.world.table().Create("Outside");
    engine::core::SceneObject& view = w.world.table().Create("View");
    // Switched off before the link is added, so the list is filled in by the time the first
    // activation runs.
    view.SetActive(false);
    ActivateExternalObjects& link = view.Add<ActivateExternalObjects>();
    link.objects = {&outside};
    view.SetActive(true);
    EXPECT_TRUE(outside.ActiveSelf());
    view.SetActive(false);
    EXPECT_FALSE(outside.ActiveSelf());
}

// The condition leaves spawning alone until its last node is completed, then keeps the entity down
// for good. Neither a cloud change nor another update brings it back.
TEST(EntityPart, AVisibleConditionWhoseLastNodeIsCompletedKeepsTheObjectDespawned) {
    EntityWorld w;
    const auto after = std::make_shared<configs::ExpeditionNode>();
    bool completed = false;
    // Captures the flag by reference, so setting it to true later changes the answer at the next
    // query.
    WorldServices::Current().expeditionNodeCompleted = [&](const configs::ExpeditionNode& node) {
        return &node == after.get() && completed;
    };
    EntityController& entity = w.Entity("Tent", SceneId{3});
    EntityVisibleCondition& condition = entity.Owner().Add<EntityVisibleCondition>();
    condition.deactivateAfter = after;
    w.clouds.visibility[SceneId{3}] = 0;
    w.Attach(entity);
    w.clouds.Set(SceneId{3}, 2);
    EXPECT_TRUE(entity.spawned()) << "within its window the condition does not handle spawning";
    completed = true;
    // Completing the node sends no notification in this set-up, so the entity has to be told to
    // look again.
    entity.UpdateState();
    EXPECT_EQ(entity.spawnType(), ObjectSpawnState::Despawned);
    w.clouds.Set(SceneId{3}, 2);
    entity.UpdateState();
    EXPECT_EQ(entity.spawnType(), ObjectSpawnState::Despawned) << "never again";

    bool stateCanChange = true;
    // The last argument is an output: false tells the caller that the answer can no longer change,
    // so there is no need to keep watching.
    EXPECT_FALSE(EntityViewCondition::CheckConditionPair(nullptr, after.get(), &entity, stateCanChange));
    EXPECT_FALSE(stateCanChange) << "a completed last node is final";
    // Without a first or last node there is no limit, so the condition holds and is just as final.
    EXPECT_TRUE(EntityViewCondition::CheckConditionPair(nullptr, nullptr, &entity, stateCanChange));
    EXPECT_FALSE(stateCanChange);
}

}  // namespace
}  // namespace tamrows::client

namespace tamrows::client {
namespace {

// The old view's own clip decides how long it stays. The two lengths differ, 0.5 for leaving and
// 0.25 for arriving, so using the wrong clip would change the moment when viewA is switched off.
TEST(EntityPart, AnAnimatedChangeFadesTheOldViewOutForItsClipAndTheNewOneIn) {
    testing::EntityWorld w;
    engine::core::SceneObject& holder = w.world.table().Create("Holder", w.root);
    engine::core::SceneObject& viewA = w.world.table().Create("A", &holder);
    engine::core::SceneObject& viewB = w.world.table().Create("B", &holder);
    auto vanish = std::make_shared<engine::anim::Clip>();
    vanish->length = 0.5f;
    auto appear = std::make_shared<engine::anim::Clip>();
    appear->length = 0.25f;
    viewA.Add<StateAnimation>().deactivateAnimation = vanish;
    StateAnimation& fadeIn = viewB.Add<StateAnimation>();
    fadeIn.activateAnimation = appear;
    EntityPart part(holder, nullptr, {});
    // Puts A in place without animation, so the fade that follows is the first one to run.
    part.SetView(&viewA, false, false);
    part.SetView(&viewB, true, false);
    // Checked before a frame has run: the new view's animation starts, and its cleanup is
    // arranged, within SetView itself.
    EXPECT_TRUE(fadeIn.cleanupScheduled());
    // The old view stays visible for its fade-out's half second.
    w.world.Frames(20);
    EXPECT_TRUE(viewA.ActiveSelf());
    // The half second ends somewhere between frame 20 and frame 40, so the old view must be off by
    // now.
    w.world.Frames(20);
    EXPECT_FALSE(viewA.ActiveSelf());
    EXPECT_TRUE(viewB.ActiveSelf());
    // Without animation the change is instant.
    part.SetView(&viewA, false, false);
    // No frame has run since the call, so the switch has to happen inside it.
    EXPECT_FALSE(viewB.ActiveSelf());
}

}  // namespace
}  // namespace tamrows::client
