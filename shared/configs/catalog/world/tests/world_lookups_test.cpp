/*
 * Checks lookups that depend on more than one config or on earlier calls: the clip a collection
 * plays next, the node behind a new player step, and whether a scene object is unlocked. The audio
 * tests work on collections built on the spot, while the others load their items into WorldRules
 * and change its state between queries. That state carries over from one query to the next, so the
 * order of the steps matters.
 */
#include <gtest/gtest.h>

#include <array>

#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/catalog/world/audio_collections.h"
#include "shared/configs/catalog/world/new_player_experience.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/catalog/world/tests/support/world_rules.h"
#include "shared/configs/live/abtests/ab_test_actions.h"
#include "shared/configs/live/abtests/ab_test_kinds.h"
#include "shared/configs/live/expeditions/timer_nodes.h"

namespace tamrows::configs::testing {
namespace {

// The Guids differ only in their first byte, so two clips are equal exactly when their ids are.
AssetReference<AudioClip> Clip(std::uint8_t id) {
    std::array<std::uint8_t, 16> bytes{};
    bytes[0] = id;
    return AssetReference<AudioClip>(korv::Guid(bytes));
}

TEST(AudioCollectionTest, ClipsAvoidTheOnePlayedLast) {
    struct Case {
        std::vector<AudioCollection::Entry> entries;
        bool dontRepeat;
        // Six plays either alternate or always give the clip `always`.
        bool alternates;
        std::uint8_t always;
    };
    const Case cases[] = {
        {{{Clip(1), 1.0f}, {Clip(2), 1.0f}}, true, true, 0},
        // One clip: the walk skips it after the first play, and the fallback gives it again.
        {{{Clip(3), 1.0f}}, true, false, 3},
        // All weights 0: the first entry that is not skipped.
        {{{Clip(4), 0.0f}, {Clip(5), 0.0f}}, false, false, 4},
    };
    for (const Case& c : cases) {
        // A new collection for each row, because GetClip remembers the clip it gave last and that
        // memory must not pass from one row to another.
        AudioCollection collection;
        collection.entries = c.entries;
        collection.dontPickSameSoundTwice = c.dontRepeat;
        InRequest(5, [&] {
            AssetReference<AudioClip> last;
            for (int play = 0; play < 6; ++play) {
                const AssetReference<AudioClip> clip = collection.GetClip();
                if (c.alternates) {
                    // The first play has no predecessor, so the comparison starts with the second.
                    // With two clips, never repeating the last one means that they alternate.
                    if (play > 0) {
                        EXPECT_FALSE(clip == last) << play;
                    }
                } else {
                    EXPECT_TRUE(clip == Clip(c.always)) << play;
                }
                last = clip;
            }
        });
    }
    EXPECT_EQ(AudioCollection().sumWeight(), 0.0f);
    EXPECT_TRUE(AudioCollection().GetClip() == nullptr);
}

// The male voice has a collection of its own, and the female one uses the base collection.
// Footsteps are looked up by material tag.
TEST(AudioCollectionTest, SoundsPickByGenderAndGround) {
    SoundCollectionWithGender voice;
    voice.collection.entries = {{Clip(1), 1.0f}};
    voice.collectionMale.entries = {{Clip(2), 1.0f}};
    EXPECT_TRUE(voice.GetClip(AvatarBody::Gender::Male) == Clip(2));
    EXPECT_TRUE(voice.GetClip(AvatarBody::Gender::Female) == Clip(1));

    SoundCollectionFootstep steps;
    // `grass` is listed twice with different footprints, so the lookup has to return the first
    // match.
    steps.variants = {{"grass", true, {}}, {"sand", false, {}}, {"grass", false, {}}};
    struct Case {
        const char* tag;
        bool footprint;
        // -1: the base collection.
        int variant;
    };
    // `sand` is asked for twice, so a repeated query must give the same variant. `mud` matches
    // none and gets the base collection, yet the result still carries the requested tag.
    for (const Case& c : {Case{"grass", true, 0}, Case{"sand", false, 1}, Case{"sand", false, 1}, Case{"mud", false, -1},
                          Case{"", false, -1}}) {
        const auto sound = steps.GetVariantFromTag(c.tag);
        EXPECT_EQ(sound.materialTag, c.tag);
        EXPECT_EQ(sound.footprint, c.footprint) << c.tag;
        // The collection is compared by address: the result points into `steps`, so it is valid
        // only while `steps` lives and its variants are not moved.
        EXPECT_EQ(sound.collection, c.variant < 0 ? &steps.collection : &steps.variants[static_cast<std::size_t>(c.variant)].collection)
            << c.tag;
    }
}

TEST(NewPlayerLookupsTest, StepNodesAndValidExpeditions) {
    WorldRules world;
    auto first = MakeComponent<ENodeTimer>(1, "first");
    auto push = MakeComponent<ENodeTimer>(2, "push");
    auto replaced = MakeComponent<ENodeTimer>(3, "replaced");
    auto npe = MakeItem<NewPlayerExperienceConfig>(10, "npe");
    npe->progressionNodes = {first};
    // The array is indexed by the step's value. Resizing keeps `first` at 0 and fills the rest
    // with null; position 8 belongs to PushNotificationsRequest.
    npe->progressionNodes.resize(9);
    npe->progressionNodes[8] = push;
    auto expedition = MakeItem<ExpeditionData>(11, "trip");
    npe->validExpeditions = {{expedition, first}};
    world.Load({npe, expedition});
    // GlobalConfigs finds the nodes through this current config, and gives null once it is cleared
    // at the end of the test.
    world.scenes().npe = npe;

    // Step None reads entry 0, while its requirement is met whatever that node's state.
    EXPECT_EQ(npe->GetProgressionNode(NewPlayerExperienceProgression::None), first);
    EXPECT_TRUE(Requirement::NpeRequirement(NewPlayerExperienceProgression::None).met());
    EXPECT_EQ(npe->GetProgressionNode(NewPlayerExperienceProgression::Orderboard), nullptr) << "past the array";
    EXPECT_EQ(GlobalConfigs::pushNotificationsRequesting(), push.get());
    std::shared_ptr<ExpeditionNode> after;
    EXPECT_TRUE(npe->IsValidExpedition(*expedition, after));
    EXPECT_EQ(after, first);
    // `after` still holds `first` from the successful call, so this also checks that a failed
    // lookup resets it.
    EXPECT_FALSE(npe->IsValidExpedition(*MakeItem<ExpeditionData>(12, "other"), after));
    EXPECT_EQ(after, nullptr);

    // An A/B action replaces the step's node for players of group 1 or more.
    for (const std::int32_t group : {0, 1}) {
        auto action = MakeComponent<ABTestActionNPEProgressionNode>(1, "action");
        action->replacements = {{nullptr, NewPlayerExperienceProgression::PushNotificationsRequest, replaced}};
        auto test = MakeItem<ABTestDummy>(20, "test");
        // With this algorithm the group is the fixed one, so it does not depend on the player.
        test->selector.algorithm = ABTestGroupSelector::Algorithm::FinalFixedGroup;
        test->selector.fixedGroup = group;
        test->elements = {action};
        world.Load({npe, expedition, test});
        EXPECT_EQ(npe->GetProgressionNode(NewPlayerExperienceProgression::PushNotificationsRequest), group > 0 ? replaced : push)
            << group;
    }
    world.scenes().npe = nullptr;
    EXPECT_EQ(GlobalConfigs::pushNotificationsRequesting(), nullptr);
}

TEST(NewPlayerLookupsTest, ObjectsUnlockWithTheirPrerequisite) {
    WorldRules world;
    auto node = MakeComponent<ENodeTimer>(1, "gate");
    auto expedition = MakeItem<ExpeditionData>(6, "trip");
    // Ties the node to the expedition, so that the expedition's state decides whether the gate
    // counts as completed.
    expedition->elements = {node};
    auto scene = MakeItem<RegularSceneData>(5, "scene");
    scene->obstacleExtras.resize(2);
    scene->obstacleExtras[0].id = static_cast<SceneId>(2);
    scene->obstacleExtras[1].id = static_cast<SceneId>(4);
    scene->obstacleExtras[1].prerequisite = node;
    world.Load({scene, expedition});
    struct Case {
        std::int32_t id;
        bool withScene, completed, unlocked;
    };
    // Object 1 has no record and object 2 has one without a prerequisite, so both are unlocked.
    // Object 4 waits for the gate, but not when the reference has no scene.
    for (const Case& c : {Case{1, true, false, true}, Case{2, true, false, true}, Case{4, true, false, false},
                          Case{4, false, false, true}, Case{4, true, true, true}}) {
        // The removal stays in effect for later rows, so the completed case has to come last.
        if (c.completed) world.expeditions().Remove(*expedition);
        EXPECT_EQ(SceneIdRef(c.withScene ? scene : nullptr, c.id).IsUnlocked(), c.unlocked) << c.id;
    }
}

}  // namespace
}  // namespace tamrows::configs::testing
