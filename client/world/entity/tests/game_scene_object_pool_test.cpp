/*
 * Checks how a scene's object pool hands out instances of a template, takes them back and copes
 * with ones destroyed while free, then how a pooled entity visual and a timed-life component react
 * to visibility, disabling and frame time. An instance moves between its user's parent and the
 * pool's holder, so the tests read its parent, its active flag and the free count to tell which
 * side it is on. Table cases each run in a fresh world, so no free instance carries over from one
 * to the next.
 */
#include "client/world/entity/game_scene_object_pool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/world/entity/tests/support/entity_world.h"
#include "client/world/game_scene.h"
#include "engine/core/object_table.h"
#include "engine/particles/particle_emitter.h"

namespace tamrows::client {
namespace {

using engine::core::ObjectRef;
using engine::core::SceneObject;
using testing::EntityWorld;

// An entity world with a template ("Sparkle", placed at (1, 2, 3)) and a parent to allocate under.
struct PoolWorld {
    // Declared before the two objects because their initializers call Make, which needs the world,
    // and members are built in declaration order.
    EntityWorld w;
    SceneObject& source = Make("Sparkle");
    SceneObject& parent = Make("Parent");

    // The position is off the origin, so an instance that took over the template's position can be
    // told from one that was left at zero.
    SceneObject& Make(const char* name) {
        SceneObject& object = w.world.table().Create(name);
        object.localPosition = {1, 2, 3};
        return object;
    }
    GameSceneObjectPool& pool() { return *w.scene->objectPool(); }
    SceneObject& holder() { return *pool().unallocatedTransform(); }
};

TEST(GameSceneObjectPool, TheSceneMakesItsPoolUnderAnObjectPoolHolder) {
    PoolWorld p;
    ASSERT_NE(p.w.scene->objectPool(), nullptr);
    EXPECT_EQ(p.holder().name, "Object Pool");
    EXPECT_EQ(p.holder().Parent(), &p.w.scene->Owner());
    EXPECT_EQ(p.pool().Allocate(nullptr, &p.parent), nullptr) << "no template, no instance";
}

TEST(GameSceneObjectPool, AllocationReusesTheLastReturnedLiveInstanceOrMakesANewOne) {
    struct Case {
        std::string name;
        // Of two allocated and returned instances (first, then second), which are destroyed while free.
        bool destroyFirst, destroySecond;
        // 0: a new instance, 1 or 2: that one reused.
        int expected;
    };
    const std::vector<Case> cases = {
        {"the last returned comes first", false, false, 2},
        {"Allocating after an instance was destroyed while it was free skips it and reuses the next free one",
         false, true, 1},
        {"or instantiates a new one", true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PoolWorld p;
        // Nothing is free yet, so both calls have to make an instance, and the two must differ.
        SceneObject* first = p.pool().Allocate(&p.source, &p.parent);
        SceneObject* second = p.pool().Allocate(&p.source, &p.parent);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(first, second);
        EXPECT_EQ(first->Parent(), &p.parent);
        EXPECT_EQ(first->localPosition, (engine::math::Vector3{1, 2, 3}));
        // Taken while both instances live, so the comparisons further down go through references
        // that follow an object's life.
        const ObjectRef<SceneObject> firstRef(first), secondRef(second);
        p.pool().Return(&p.source, first);
        p.pool().Return(&p.source, second);
        EXPECT_EQ(second->Parent(), &p.holder());
        EXPECT_FALSE(second->ActiveSelf());
        // Free instances are counted per template: Find gives the entry for this template, and
        // both returns have landed in it.
        EXPECT_EQ(p.pool().Find(&p.source)->freeCount(), 2u);
        if (c.destroyFirst) p.w.world.table().DestroyNow(first);
        if (c.destroySecond) p.w.world.table().DestroyNow(second);

        second->localPosition = {5, 5, 5};
        SceneObject* got = p.pool().Allocate(&p.source, &p.parent);
        ASSERT_NE(got, nullptr);
        EXPECT_TRUE(got->ActiveSelf());
        EXPECT_EQ(got->Parent(), &p.parent);
        if (c.expected == 0) {
            EXPECT_NE(got, firstRef.Get());
            EXPECT_NE(got, secondRef.Get());
            // A newly made instance starts from the template's position, whatever happened to the
            // earlier ones.
            EXPECT_EQ(got->localPosition, (engine::math::Vector3{1, 2, 3}));
        } else {
            EXPECT_EQ(got, (c.expected == 1 ? firstRef : secondRef).Get());
        }
        // Two instances were free before the allocation. Taking the live second one leaves 1. With
        // the second dead, it is dropped and the first is taken, which leaves 0. With both dead,
        // both are dropped and the new instance never was in the free list, which also gives 0.
        EXPECT_EQ(p.pool().Find(&p.source)->freeCount(), c.expected == 2 ? 1u : 0u) << "dead instances are dropped";
    }
}

TEST(GameSceneObjectPool, ReturnsThePoolDoesNotTakeLeaveTheInstanceUntouched) {
    struct Case {
        std::string name;
        bool allocateFirst;
        bool closing;
    };
    const std::vector<Case> cases = {
        {"Returning an instance of a template that was never allocated through the pool leaves the instance untouched.",
         false, false},
        {"during scene closing nothing is returned", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PoolWorld p;
        // The pool knows the template only in the case that allocates through it. The other case
        // instantiates straight from the object table, so the pool has had no call for this
        // template when the return comes.
        SceneObject* instance = c.allocateFirst ? p.pool().Allocate(&p.source, &p.parent)
                                                : &p.w.world.table().Instantiate(p.source, &p.parent);
        // Closing starts after the allocation and before the return, so the refusal can only come
        // from the closing state and not from an unknown template.
        if (c.closing) p.w.scene->StartClosing();
        p.pool().Return(&p.source, instance);
        EXPECT_EQ(instance->Parent(), &p.parent);
        EXPECT_TRUE(instance->ActiveSelf());
        const auto* pool = p.pool().Find(&p.source);
        // Both outcomes are fine: no entry for the template at all, or an entry with nothing free.
        // The null test comes first because freeCount needs an entry.
        EXPECT_TRUE(pool == nullptr || pool->freeCount() == 0);
    }
}

TEST(EntityVisualPooledObject, HoldsAnInstanceOnlyWhileItsEntityIsSeen) {
    PoolWorld p;
    EntityController& entity = p.w.Entity("Chest", SceneId{3});
    EntityVisualPooledObject& visual = entity.Owner().Add<EntityVisualPooledObject>();
    visual.visual = &p.source;
    p.w.Attach(entity);
    // Attaching alone takes nothing from the pool; the instance comes with the first visible
    // change.
    EXPECT_EQ(visual.instance(), nullptr);
    entity.OnVisibleChanged(true);
    // The plain pointer stays usable after the entity is hidden, because a returned instance is
    // moved under the holder and not destroyed. That is what allows the comparison for reuse
    // below.
    SceneObject* instance = visual.instance();
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->Parent(), &entity.Owner());
    entity.OnVisibleChanged(false);
    EXPECT_EQ(visual.instance(), nullptr);
    EXPECT_EQ(instance->Parent(), &p.holder()) << "back in the pool";

    entity.OnVisibleChanged(true);
    EXPECT_EQ(visual.instance(), instance) << "reused";
    // A pooled visual on an entity that is deactivated while visible returns its instance at once.
    entity.Owner().SetActive(false);
    // No frame runs between the deactivation and these checks, so the return has to happen inside
    // the SetActive call.
    EXPECT_EQ(visual.instance(), nullptr);
    EXPECT_EQ(instance->Parent(), &p.holder());
    EXPECT_FALSE(instance->ActiveSelf());
}

TEST(SceneNodeTimedLife, LivesItsTimeOrUntilItsParticlesEndAndDiesWhenDisabled) {
    struct Case {
        std::string name;
        float time;
        bool afterParticleSystems;
        float seconds;
    };
    const std::vector<Case> cases = {
        {"a start delay of 1 and a lifetime of 3 lives max(time, 4) seconds: 4", 2, true, 4},
        {"a start delay of 1 and a lifetime of 3 lives max(time, 4) seconds: 6", 6, true, 6},
        {"without particles counted: its time", 2, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EntityWorld w;
        SceneObject& object = w.world.table().Create("Puff");
        // Kept inactive while the emitter and the times are set, so that activation starts the
        // life with all its values in place.
        object.SetActive(false);
        SceneObject& effect = w.world.table().Create("Particles", &object);
        auto& emitter = effect.Add<engine::particles::ParticleEmitter>();
        emitter.start.delay = 1;
        emitter.start.lifetime = 3;
        SceneNodeTimedLife& life = object.Add<SceneNodeTimedLife>();
        life.time = c.time;
        life.afterParticleSystems = c.afterParticleSystems;
        const ObjectRef<SceneObject> ref(&object);
        object.SetActive(true);
        // The emitter needs 1 + 3 = 4 seconds. With particles counted, a time of 2 gives 4 and a
        // time of 6 stays 6; without them a time of 2 stays 2, although the effect would run
        // longer.
        EXPECT_FLOAT_EQ(life.Lifetime(), c.seconds);
        // The wait starts in the first frame; the object goes in the frame the wait ends.
        w.world.Frames(static_cast<int>(c.seconds * 4), 0.25f);
        EXPECT_TRUE(ref) << "alive at its end";
        // For 4 seconds, 16 quarter-second frames have run and the object still lives, as the
        // first frame only begins the wait. Two more frames take it past the end.
        w.world.Frames(2, 0.25f);
        EXPECT_FALSE(ref) << "gone after it";
    }

    EntityWorld w;
    SceneObject& object = w.world.table().Create("Puff");
    // The time is far longer than the three frames run here, so only the disabling can explain the
    // object's end.
    object.Add<SceneNodeTimedLife>().time = 100;
    const ObjectRef<SceneObject> ref(&object);
    w.world.Frames(2, 0.25f);
    object.SetActive(false);
    w.world.Frames(1, 0.25f);
    EXPECT_FALSE(ref) << "disabling destroys it at once";
}

}  // namespace
}  // namespace tamrows::client
