/*
 * These tests cover what happens when the player taps an entity: whether it is a target, who
 * receives the tap and what blocks it. The spawn state decides first, then a tap handler, and then
 * the tap text of the active view. Locks are counted, stop taps while held and can also disable
 * the entity's world UI. The fake world collects floated messages as "name: text" strings, so the
 * tests compare text instead of anything drawn.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "client/world/entity/entity_controller.h"
#include "client/world/entity/tap_text_behaviour.h"
#include "client/world/entity/tests/support/entity_world.h"
#include "client/world/entity/world_ui.h"
#include "client/world/world_services.h"
#include "engine/physics/shapes.h"

namespace tamrows::client {
namespace {

using testing::EntityWorld;
using testing::TapRecorder;

constexpr SceneId kId{3};
// The lowest value the type can hold, so it stays distinct from -1000, which still marks an entity
// that answers a tap.
constexpr std::int32_t kUntappable = std::numeric_limits<std::int32_t>::min();

TEST(EntityInput, TapPriorityFollowsSpawnStateHandlerAndTapText) {
    struct Case {
        const char* what;
        std::int32_t visibility;
        bool handler;
        const char* tapText;
        std::int32_t priority;
    };
    // The first row has a handler and still gives -1000, so the spawn state outranks it. Once
    // spawned, the handler's own 5 is used. Tap text alone falls back to -1000, and with neither
    // the entity is untappable.
    const Case cases[] = {
        {"unspawned", 0, true, "", -1000},
        {"a tap handler", 2, true, "", 5},
        {"tap text only", 2, false, "Hello", -1000},
        {"neither", 2, false, "", kUntappable},
    };
    for (const Case& c : cases) {
        EntityWorld w;
        EntityController& entity = w.Entity("Stone", kId);
        EntityViewBase& view = w.View(entity, "Look");
        view.tapText = c.tapText;
        entity.defaultView = &view;
        if (c.handler) entity.Owner().Add<TapRecorder>();
        entity.Owner().Add<engine::physics::SolidBox>();
        w.clouds.visibility[kId] = c.visibility;
        w.Attach(entity);
        EXPECT_EQ(entity.tapPriority(), c.priority) << c.what;
    }
}

TEST(EntityInput, AnUnspawnedTargetFloatsCantInteractAndASpawnedOneWithoutTapsIsNoTarget) {
    EntityWorld w;
    EntityController& hidden = w.Entity("Hidden", kId);
    w.clouds.visibility[kId] = 0;
    w.Attach(hidden);
    hidden.TapInactive(nullptr);
    // The message says that the entity can't be reached because something is in the way.
    EXPECT_EQ(w.floated, (std::vector<std::string>{"Hidden: Не могу подобраться, что-то мешает..."}));

    // Uses another id, because visibility 0 was stored for kId and would keep this entity covered
    // too.
    EntityController& plain = w.Entity("Plain", SceneId{4});
    plain.Owner().Add<engine::physics::SolidBox>();
    w.Attach(plain);
    w.world.Frames(1);
    // The ray starts at z = -5 and points along +z towards the origin. The entity has a collider
    // but nothing that answers a tap, so the raycast must not return it.
    EXPECT_EQ(w.scene->RaycastTap(engine::math::Ray({0, 0, -5}, {0, 0, 1})), nullptr);
}

// The same entity is tapped in three situations: with text alone, with a handler under a lock, and
// with the handler after the lock is gone.
TEST(EntityInput, TapsGoToTheHandlerOrFloatTheTapTextAndLocksStopThem) {
    EntityWorld w;
    EntityController& entity = w.Entity("Sign", kId);
    EntityViewBase& view = w.View(entity, "Look");
    view.tapText = "Keep out";
    entity.defaultView = &view;
    w.Attach(entity);
    entity.Tap(nullptr);
    EXPECT_EQ(w.floated, (std::vector<std::string>{"Sign: Keep out"}));

    TapRecorder& recorder = entity.AddBehaviour<TapRecorder>();
    // Adding the recorder to a spawned entity has already logged its hooks; they are cleared so
    // that an empty log proves the tap was blocked.
    recorder.log->clear();
    std::shared_ptr<LockInstance> lock = entity.Lock(false);
    entity.Tap(nullptr);
    EXPECT_TRUE(recorder.log->empty()) << "locked";
    lock->Dispose();
    // The second Dispose must do nothing. The count goes from 1 to 0 and stays there; a repeated
    // release would take it to -1 and upset later locks.
    lock->Dispose();
    EXPECT_EQ(entity.locks(), 0) << "a lock instance unlocks once";
    entity.Tap(nullptr);
    EXPECT_EQ(*recorder.log, (std::vector<std::string>{"Sign:tap"}));
}

// Two locks that both disable the UI overlap here. The count runs 2, 1, 0, and the container has
// to stay non-interactable at 1, since the other holder still needs it.
TEST(EntityInput, AfterTwoTooltipLocksTheWorldUiTakesInputAgainOnlyWhenTheSecondGoes) {
    EntityWorld w;
    EntityController& entity = w.Entity("Forge", kId);
    w.Attach(entity);
    ASSERT_NE(entity.ui().GetContainer(false), nullptr);
    std::shared_ptr<LockInstance> first = entity.Lock(true);
    std::shared_ptr<LockInstance> second = entity.Lock(true);
    ASSERT_NE(entity.ui().containerGroup(), nullptr);
    EXPECT_FALSE(entity.ui().containerGroup()->interactable);
    first->Dispose();
    EXPECT_FALSE(entity.ui().containerGroup()->interactable);
    EXPECT_TRUE(entity.locked());
    second->Dispose();
    EXPECT_TRUE(entity.ui().containerGroup()->interactable);
    EXPECT_FLOAT_EQ(entity.ui().containerGroup()->alpha, 1);
    EXPECT_FALSE(entity.locked());
}

// The reactions are exclusive and ranked: cutscene, then icon, then message. The first row has all
// three configured and shows just the cutscene; the second drops the cutscene and shows just the
// icon.
TEST(EntityInput, TapTextBehaviourPlaysACutsceneInsteadOfIconAndMessage) {
    struct Case {
        const char* what;
        bool cutscene;
        bool icon;
        const char* message;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"cutscene", true, true, "Hi", {"cutscene Well"}},
        {"icon", false, true, "Hi", {"icon Well"}},
        {"message", false, false, "Hi", {"Well: Hi"}},
        {"nothing", false, false, "", {}},
    };
    for (const Case& c : cases) {
        EntityWorld w;
        std::vector<std::string> shown;
        WorldServices::Current().showCutscene = [&](const configs::Cutscene&, EntityController* entity, bool) {
            shown.push_back("cutscene " + entity->Owner().name);
        };
        WorldServices::Current().floatingIcon = [&](EntityController& entity, const std::shared_ptr<engine::render::Sprite>&,
                                                    const std::string&) { shown.push_back("icon " + entity.Owner().name); };
        EntityController& entity = w.Entity("Well", kId);
        TapTextBehaviour& text = entity.Owner().Add<TapTextBehaviour>();
        if (c.cutscene) text.cutscene.assetGuid = korv::Guid::Parse("6b1f0e2a9c4d4e8f8a7b3c2d1e0f9a99");
        if (c.icon) text.icon.sprite = std::make_shared<engine::render::Sprite>();
        text.message = c.message;
        w.Attach(entity);
        entity.Tap(nullptr);
        // Messages arrive in the world's own list. Appending them makes an unwanted message beside
        // a cutscene or icon show up as an extra entry.
        for (const std::string& floated : w.floated) shown.push_back(floated);
        EXPECT_EQ(shown, c.shown) << c.what;
        // Holds even for the row with nothing configured: the behaviour counts as a tap handler by
        // being present, whatever it has to show.
        EXPECT_EQ(entity.tapPriority(), 0) << c.what;
    }
}

TEST(EntityInput, TapTextBehaviourDecidesTheViewOnlyWithAnActiveState) {
    EntityWorld w;
    EntityController& entity = w.Entity("Tower", kId);
    EntityViewBase& plain = w.View(entity, "Plain");
    w.View(entity, "Lit");
    entity.defaultView = &plain;
    TapTextBehaviour& text = entity.Owner().Add<TapTextBehaviour>();
    w.Attach(entity);
    EXPECT_EQ(entity.GetActiveView(), &plain);
    // Names the view to show. The field has no effect until UpdateState asks the behaviours again.
    text.activeState = "Lit";
    entity.UpdateState(UpdateViewMode::Instant);
    EXPECT_EQ(entity.GetActiveView()->Owner().name, "Lit");
}

}  // namespace
}  // namespace tamrows::client
