/*
 * Checks that conditional scene objects do nothing when the scene loads and act on each later
 * expedition change. A replaced node-pair check answers with the fixture's flag, so a test flips
 * the flag, raises a change and looks at the effect on objects, the weather slot or the avatar's
 * clothing. The replacement and the world services are global, so the fixture restores both when
 * it ends.
 */
#include "client/world/scenery/game_scene_conditional.h"

#include <gtest/gtest.h>

#include "client/world/scenery/detail/node_pair_condition.h"
#include "client/world/scenery/tests/support/preset_world.h"
#include "client/world/game_scene.h"
#include "client/world/world_controller.h"
#include "client/world/world_services.h"
#include "shared/modules/expeditions/expedition.h"

namespace tamrows::client {
namespace {

using testing::Preset;

// A loaded scene and a node pair whose answer the test sets.
struct ConditionalFixture {
    ConditionalFixture() {
        // The flag is read through the captured fixture at each evaluation, so a test can change
        // the answer at any time without installing a new function.
        detail::NodePairReplacement() = [this](const configs::ExpeditionNode*, const configs::ExpeditionNode*, bool& canChange) {
            canChange = true;
            return holds;
        };
        scene = w.world.Run(w.world.controller->LoadScene(*w.world.lagoon, nullptr, "")).first;
    }
    ~ConditionalFixture() {
        // The installed function points into this fixture and must not outlive it.
        detail::NodePairReplacement() = {};
        WorldServices::Reset();
    }
    // A short-lived module is enough to raise the change; the conditionals need no link to this
    // instance.
    static void ExpeditionChanged() {
        modules::Expedition module;
        module.NotifyChanges();
    }
    template <class T>
    T& Add(const char* name) {
        return w.world.table().Create(name).Add<T>();
    }

    testing::PresetWorld w;
    GameScene* scene = nullptr;
    bool holds = true;
};

TEST(GameSceneConditionalTest, ActivationObjectsAreOffFromTheLoadUntilTheNextExpeditionChange) {
    ConditionalFixture f;
    engine::core::SceneObject& bridge = f.w.world.table().Create("Bridge");
    auto& activation = f.Add<ConditionalActivation>("Bridge switch");
    activation.objects = {&bridge};
    activation.SceneLoaded(*f.scene);
    // The pair holds already, yet nothing is applied at load time.
    EXPECT_FALSE(bridge.ActiveSelf());
    EXPECT_FALSE(activation.started());
    ConditionalFixture::ExpeditionChanged();
    EXPECT_TRUE(bridge.ActiveSelf());
    // The second change shows that the condition is evaluated again and can switch the object back
    // off.
    f.holds = false;
    ConditionalFixture::ExpeditionChanged();
    EXPECT_FALSE(bridge.ActiveSelf());
}

TEST(GameSceneConditionalTest, AStartedConditionalWeatherSetsTheTemporarySlotAndClearsItWhenDestroyed) {
    ConditionalFixture f;
    auto& storm = f.Add<ConditionalWeather>("Storm");
    storm.weather = Preset("Storm");
    storm.SceneLoaded(*f.scene);
    EXPECT_EQ(f.w.manager.slot(Locality::Temporary), nullptr);
    ConditionalFixture::ExpeditionChanged();
    EXPECT_EQ(f.w.manager.slot(Locality::Temporary), storm.weather);
    // The pair still holds here, so it is the destruction that empties the slot, not a changed
    // answer.
    f.w.world.table().DestroyNow(&storm.Owner());
    EXPECT_EQ(f.w.manager.slot(Locality::Temporary), nullptr);
}

TEST(GameSceneConditionalTest, ClothingGoesOnTheAvatarOnlyWithThePlayerIncludedAndAnAvatarThere) {
    struct Case {
        bool includePlayer, avatar;
        int calls;
    };
    // Each case raises two changes, one with the pair holding and one without. With player and
    // avatar both present each change makes one call, hence 2; if either is missing the count
    // stays 0.
    for (const Case c : {Case{true, true, 2}, Case{false, true, 0}, Case{true, false, 0}}) {
        ConditionalFixture f;
        int calls = 0;
        WorldServices::Current().avatarExists = [&] { return c.avatar; };
        WorldServices::Current().avatarExtraClothing = [&](const std::shared_ptr<configs::ClothingData>&, bool) { ++calls; };
        auto& hat = f.Add<ConditionalCloting>("Hat");
        hat.includePlayer = c.includePlayer;
        hat.SceneLoaded(*f.scene);
        ConditionalFixture::ExpeditionChanged();
        f.holds = false;
        ConditionalFixture::ExpeditionChanged();
        EXPECT_EQ(calls, c.calls) << c.includePlayer << c.avatar;
    }
}

}  // namespace
}  // namespace tamrows::client
