/*
 * Checks a world object that hands out its stack when tapped, and that removes itself where soft
 * cheats are off. SourceWorld sets the static SoftCheats flag before it makes an object, and its
 * setUp hook gives the behaviour a stack of 3 money. The tests then tap through the node world and
 * read the award requests left in its sender, or answer one with a failure.
 */
#include "client/world_objects/features/cheat_item_source_behaviour.h"

#include <gtest/gtest.h>

#include "client/world_objects/features/tests/support/node_world.h"
#include "engine/host/input_script.h"
#include "shared/cheats/cheat_award.h"
#include "shared/runtime/build_version.h"

namespace tamrows::client::testing {
namespace {

// The node world in a build with or without soft cheats, with a source of 3 money.
struct SourceWorld {
    explicit SourceWorld(bool softCheats) {
        korv::BuildVersion::SoftCheats = softCheats;
        w.setUp = [](engine::core::Component& behaviour) {
            static_cast<CheatItemSourceBehaviour&>(behaviour).result = configs::ItemStack::Money(3);
        };
    }
    // The flag is static and outlives this world, so without the reset soft cheats would stay on
    // for the tests that run after it.
    ~SourceWorld() { korv::BuildVersion::SoftCheats = false; }
    // The pointers are borrowed from the sender's requests and must not be used once those are
    // gone.
    std::vector<Cheat::Award*> Awards() const {
        std::vector<Cheat::Award*> found;
        for (const auto& request : w.sender->sent) {
            if (auto* award = dynamic_cast<Cheat::Award*>(request.get())) found.push_back(award);
        }
        return found;
    }

    NodeWorld w;
};

TEST(CheatItemSourceBehaviour, WithoutSoftCheatsItRemovesItselfWhenCreated) {
    for (const bool softCheats : {false, true}) {
        SourceWorld s(softCheats);
        engine::core::SceneObject& object = s.w.entities.world.table().Create("Source");
        object.Add<CheatItemSourceBehaviour>();
        // The mark is read straight after Add with no frame run between, so the removal has to be
        // asked for while the component is being added.
        EXPECT_EQ(object.IsMarkedForDestroy(), !softCheats) << softCheats;
    }
}

TEST(CheatItemSourceBehaviour, ATapAwardsItsStackAndTenTimesItWithTheLeftControlKeyHeld) {
    for (const bool control : {false, true}) {
        SCOPED_TRACE(control);
        SourceWorld s(true);
        s.w.Object<CheatItemSourceBehaviour>("Source");
        if (control) {
            engine::host::testing::InputScript hold(s.w.entities.world.host());
            // No release is scripted, so the key is still down when the tap comes after the script
            // has run.
            hold.Key(engine::platform::Key::LeftControl, true).Then(1);
            hold.Run();
        }
        s.w.TapCentre();
        const auto awards = s.Awards();
        ASSERT_EQ(awards.size(), 1u);
        ASSERT_EQ(awards[0]->awards.size(), 1u);
        // The held key multiplies the amount inside the one stack, 3 * 10 = 30; it does not send
        // ten awards.
        EXPECT_EQ(awards[0]->awards[0], configs::ItemStack::Money(control ? 30 : 3));
        EXPECT_TRUE(awards[0]->spend.empty());
    }
}

TEST(CheatItemSourceBehaviour, ARefusedAwardIsLoggedAndDropsNothing) {
    SourceWorld s(true);
    s.w.Object<CheatItemSourceBehaviour>("Source");
    s.w.TapCentre();
    s.w.AnswerNext(true);
    s.w.Frames(2);
    EXPECT_TRUE(s.w.entities.world.Logged("[CheatItemSourceBehaviour] The award failed"));
    EXPECT_EQ(s.w.profile.inventory.money(), 0);
}

}  // namespace
}  // namespace tamrows::client::testing
